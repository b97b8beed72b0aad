#include "calendar/print/SheetText.h"

#include "calendar/core/MonthTables.h"
#include "common/DateText.h"
#include "common/FullWidth.h"

using namespace Qt::StringLiterals;

namespace {

// The stored forms of the month file (see FieldEscape); the line end is handled per sheet here.
const QString kStoredComma = u"#$%&"_s;
const QString kStoredWideComma = u"##$$%%&&"_s;
const QString kStoredLineEnd = u"&%$#"_s;
constexpr int kColourSuffixLength = 3;

} // namespace

namespace SheetText {

QString WeekdayMark(const QDate &date)
{
    return u"（"_s + DateText::weekdayChar(date) + u"）"_s;
}

QString Heading(const QDate &date)
{
    return FullWidth::number(u"%1 %2"_s.arg(date.year()).arg(date.month()));
}

QString PreparePrintText(const MonthTables &tables, int d, NoteKind kind, Sheet sheet)
{
    QString text = kind == NoteKind::Schedule ? tables.ScheduleText[d] : tables.DiaryText[d];
    text.replace(kStoredComma, u","_s);
    text.replace(kStoredWideComma, u"，"_s);
    if (kind == NoteKind::Schedule)
        return u"□"_s + text.replace(kStoredLineEnd, u" □"_s);
    return text.replace(kStoredLineEnd, sheet == Sheet::Day ? QString(kBreakMark) : u"\u3000"_s);
}

QString DayHeadText(const MonthTables &tables, int d)
{
    QString head;
    if (!tables.HolidayText[d].isEmpty())
        head = tables.HolidayText[d] + u' ';
    const QString &mark = tables.DayMarkText[d];
    if (!mark.isEmpty())
        head += mark.chopped(qMin(qsizetype(kColourSuffixLength), mark.size()));
    return head;
}

} // namespace SheetText
