#pragma once

#include "platform/Fonts.h"
#include "platform/Look.h"

#include <QColor>

// The calendar's colour scheme, beside the look both programs share: the window, its widgets, its print panels
// and its search window draw with it.
namespace Colours {
inline const QColor &kBackground = Look::kGround;
inline const QColor &kFocus = Look::kFocus;
inline const QColor kSchedule{255, 128, 128};
inline const QColor kDiary{128, 255, 255};
inline const QColor kSubPage{255, 255, 128};
inline const QColor kEarlierYears{200, 168, 255};
inline const QColor &kBand = Look::kBand;
inline const QColor &kKeyRing = Look::kKeyRing;
inline const QColor kBandText{192, 255, 192};
inline const QColor kGridLine{192, 255, 192};
inline const QColor kToday{255, 128, 128};
inline const QColor kUnlitCaption{80, 80, 80}; // a pane's caption while it has no focus
inline const QColor kRokuyo{96, 96, 96};       // quieter than the day's number it stands under
} // namespace Colours
