#pragma once

#include "platform/Twips.h"

#include <QFont>
#include <QString>

class QKeyEvent;
class QLabel;
class QWidget;

// Pieces both print panels are made of.
namespace PanelParts {

using Twips::px;

QFont panelFont(double points);
// The dark title band across the top of a panel.
QLabel *titleBand(const QString &objectName, const QString &text, int widthTwips, QWidget *parent);
QLabel *label(const QString &objectName, const QString &text, int leftTwips, int topTwips, QWidget *parent);
// Tab and Shift+Tab inside a panel go round its own controls: the grid and the panes hidden under it are out of reach.
bool cycleFocus(QWidget *panel, bool next);
// Escape on a panel closes it; the window puts the keyboard back where the panel was opened from.
bool closesOnEscape(QWidget *panel, QKeyEvent *event);

} // namespace PanelParts
