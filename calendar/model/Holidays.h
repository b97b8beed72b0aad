#pragma once

#include <QColor>
#include <QDate>
#include <QString>

// Display colours of the month view.
// Dark enough to read at 4.5:1 on white and on the selected day's green.
inline const QColor kHolidayColour{192, 0, 0};        // Sundays and every holiday
inline const QColor kSaturdayColour{0, 0, 255};       // Saturdays that are not holidays
inline const QColor kOtherMonthColour{110, 110, 110}; // the neighbour months' days, quieter than the month's own
inline const QColor kWeekdayColour{0, 0, 0};

namespace Holidays {
// Gives the display colour of a date and sets name to its holiday name, or to the empty text for an ordinary day.
QColor dayColour(const QDate &date, QString &name);
} // namespace Holidays
