#pragma once

#include <QFont>

// The fonts the windows and sheets name, mapped to their metric-compatible free twins.
namespace Fonts {
inline constexpr const char *kGothic = "IPAGothic";
inline constexpr const char *kPGothic = "IPAPGothic";

// The proportional gothic most texts are set in, at a size in points.
QFont pGothic(qreal points, bool bold = false);
// The fixed-width gothic of the month's grid and dates.
QFont gothic(qreal points, bool bold = false);
// Sized in pixels: for words that must fit a drawn picture or a cell of fixed size.
QFont pGothicPixels(int pixels, bool bold = false);
QFont gothicPixels(int pixels, bool bold = false);
} // namespace Fonts
