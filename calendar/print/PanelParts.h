#pragma once

#include <QFont>
#include <QString>

class QLabel;
class QWidget;

// Pieces both print panels are made of.
namespace PanelParts {

// Design positions are in twips, 15 to a pixel.
constexpr int px(int twips)
{
    return (twips + 7) / 15;
}

QFont panelFont(double points);
// The dark title band across the top of a panel.
QLabel *titleBand(const QString &objectName, const QString &text, int widthTwips, QWidget *parent);
QLabel *label(const QString &objectName, const QString &text, int leftTwips, int topTwips, QWidget *parent);

} // namespace PanelParts
