#pragma once

class QWidget;

// The frames of the month view and the note panes show the focus in their background.
namespace FrameLight {

// Only the frame takes the colour. Passed on, each focus change would give every control in the frame a new
// palette, and the style would cache the controls' pictures once more under the new palette's key: the program
// would grow with every click until the toolkit's picture cache is full.
void setLit(QWidget *frame, bool lit);

} // namespace FrameLight
