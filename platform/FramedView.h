#pragma once

class QAbstractScrollArea;

namespace FramedView {

// At a fractional scale factor a view's inside, rounded to whole screen pixels, can cover the last line of its
// frame. The view then paints its ground itself, under the frame, and its inside paints none.
void keepFrameDrawn(QAbstractScrollArea *view);

} // namespace FramedView
