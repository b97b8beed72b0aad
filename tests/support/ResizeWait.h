#pragma once

#include <QSize>

class QWidget;

// Resizes a shown window and returns once the window has handled the resize event of that size (a top-level window
// hears of its new size from the platform later, not within resize()) and what it posted meanwhile; false when the
// event never came.
bool resizeAndWait(QWidget &window, QSize size);
