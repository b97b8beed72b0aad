#pragma once

#include <QRect>
#include <QSize>

// Where the editor's stretching controls go for a given client area; no widgets involved.
namespace SubPageLayout {

// The client area the editor opens with.
inline constexpr QSize kOpeningClient{730, 516};

// The controls follow the window from the client area it opens with on. The rule is about what the window's
// content gets: the outer size it was first written for (746 × 554) holds that area inside a thick frame, which
// the thin frames of Linux desktops never reach.
bool stretches(const QSize &client);

// The page text, 16 pixels short of the right and bottom edges.
QRect text(const QSize &client, const QPoint &topLeft);

// The persons list keeps its width and reaches down to 16 pixels short of the bottom edge.
QRect persons(const QSize &client, const QRect &current);

} // namespace SubPageLayout
