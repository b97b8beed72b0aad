#pragma once

#include <QColor>
#include <QPalette>

// Text colours that go with the fixed grounds of our windows. The grounds are ours whatever the desktop's theme, so
// the text on them must be ours too: a dark theme's light text on our pale green cannot be read.
namespace Look {

// The grounds both programs' windows share.
inline const QColor kGround{192, 255, 192}; // the windows' pale green
inline const QColor kFocus{128, 255, 128};  // what has the focus or is chosen: the day, the editor's title
inline const QColor kBand{64, 64, 64};      // the tool bars' band
// Where the keyboard is, on pictures and on the month grid: black, with white inside it where the ground may be
// dark, so that one of the two stands out at 4.5:1 or more on any ground.
inline const QColor kKeyRing{0, 0, 0};
inline const QColor kKeyRingInside{255, 255, 255};

// WCAG 2 relative luminance (0 black to 1 white) and contrast ratio (1 to 21) of two colours.
double luminance(const QColor &colour);
double contrast(const QColor &a, const QColor &b);

// Black or white, whichever reads better on the ground.
QColor textOn(const QColor &ground);

// The ground as the palette's window colour, with the text drawn on it (labels, check-box captions, buttons'
// texts outside the button) in the colour that goes with it, for every colour group.
void setGround(QPalette &palette, const QColor &ground);

} // namespace Look
