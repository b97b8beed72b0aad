/*
 * Builds the texts that describe a day cell of the month grid: a name from the date and whichever
 * marks the cell carries, and a note saying whether a cell outside the shown month belongs to the
 * month before or after.
 */
#include "calendar/model/DayCellText.h"

#include "common/DateText.h"

using namespace Qt::StringLiterals;

namespace DayCellText {

QString name(const MonthPicture::Cell &cell)
{
    if (!cell.date.isValid())
        return QString();
    // The date always comes first; each further part is added only when its flag or text is set,
    // and parts are joined by single spaces.
    QStringList parts{u"%1年%2月%3日 %4曜日"_s.arg(cell.date.year())
                          .arg(cell.date.month())
                          .arg(cell.date.day())
                          .arg(DateText::weekdayChar(cell.date))};
    if (cell.today)
        parts << u"今日"_s;
    if (!cell.holidayName.isEmpty())
        parts << cell.holidayName;
    if (!cell.rokuyo.isEmpty())
        parts << cell.rokuyo;
    if (!cell.dayMark.isEmpty())
        parts << u"日の設定 %1"_s.arg(cell.dayMark);
    if (cell.scheduleMark)
        parts << u"予定あり"_s;
    if (cell.diaryMark)
        parts << u"日記あり"_s;
    if (cell.subPageMark)
        parts << u"サブページあり"_s;
    return parts.join(u' ');
}

QString description(const MonthPicture::Cell &cell, const QDate &shownMonth)
{
    // Cells of the shown month and cells without a date get no description.
    if (!cell.date.isValid() || cell.inMonth)
        return QString();
    return cell.date < shownMonth ? u"前月の日"_s : u"翌月の日"_s;
}

} // namespace DayCellText
