#pragma once

#include <QColor>
#include <QDate>
#include <QString>

// Display colours of the month view.
inline const QColor kHolidayColour{255, 128, 128}; // Sundays and every holiday
inline const QColor kSaturdayColour{0, 255, 255};  // Saturdays that are not holidays
inline const QColor kWeekdayColour{0, 0, 0};

namespace Holidays {
// Gives the display colour of a date and sets name to its holiday name, or to the empty text for an ordinary day.
QColor dayColour(const QDate &date, QString &name);
} // namespace Holidays
