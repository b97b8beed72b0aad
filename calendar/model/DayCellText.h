#pragma once

#include "calendar/model/MonthGrid.h"

#include <QString>

// What a screen reader says for one day of the month grid.
namespace DayCellText {

// "2026年12月23日 水曜日", then the holiday, the day setting and which notes the day has, each after a blank.
QString name(const MonthPicture::Cell &cell);
// The cell's role in one phrase: "前月の日", "翌月の日" or empty for a day of the month shown.
QString description(const MonthPicture::Cell &cell, const QDate &shownMonth);

} // namespace DayCellText
