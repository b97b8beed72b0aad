#pragma once

#include "platform/Twips.h"

#include <QFont>
#include <QString>

class QLabel;
class QWidget;

// Pieces both print panels are made of.
namespace PanelParts {

using Twips::px;

QFont panelFont(double points);
// The dark title band across the top of a panel.
QLabel *titleBand(const QString &objectName, const QString &text, int widthTwips, QWidget *parent);
QLabel *label(const QString &objectName, const QString &text, int leftTwips, int topTwips, QWidget *parent);

} // namespace PanelParts
