#pragma once

#include <QString>

class QDialog;
class QMessageBox;

// The window manager draws a box's title and cuts what does not fit beside the frame's icon and buttons; a box is
// made wide enough to show its whole title.
namespace TitleRoom {

// The width a window needs for the title: the title in a bold title-bar font, and the frame's icon and buttons.
int widthFor(const QString &title);

// At least widthFor(title) wide, however short the text inside.
void widen(QMessageBox &box);
void widen(QDialog &dialog);

} // namespace TitleRoom
