/*
 * Builds the texts that the sheets print for one day from the loaded month's tables. These are the
 * weekday mark, the full-width year and month heading, the note with its stored line breaks recast
 * for the given sheet, and the day head made from the holiday name and the day mark.
 */
#include "calendar/print/SheetText.h"

#include "calendar/model/FieldEscape.h"
#include "calendar/model/MonthTables.h"
#include "common/DateText.h"
#include "common/FullWidth.h"

using namespace Qt::StringLiterals;

namespace {

// The day mark text ends in this many characters, which the printed head leaves off.
constexpr int kColourSuffixLength = 3;

} // namespace

namespace SheetText {

QString weekdayMark(const QDate &date)
{
    return u"（"_s + DateText::weekdayChar(date) + u"）"_s;
}

QString heading(const QDate &date)
{
    return FullWidth::number(u"%1 %2"_s.arg(date.year()).arg(date.month()));
}

QString noteText(const MonthTables &tables, int day, NoteKind kind, Sheet sheet)
{
    // Each sheet shows the line breaks its own way.
    QString text =
        FieldEscape::storedToPane(kind == NoteKind::Schedule ? tables.scheduleText[day] : tables.diaryText[day]);
    // A schedule prints as one line: stored "a\nb" becomes "□a □b", and an empty schedule a lone
    // "□".
    if (kind == NoteKind::Schedule)
        return u"□"_s + text.replace(u'\n', u" □"_s);
    return text.replace(u'\n', sheet == Sheet::Day ? QString(kBreakMark) : u"\u3000"_s);
}

QString dayHead(const MonthTables &tables, int day)
{
    QString head;
    if (!tables.holidayText[day].isEmpty())
        head = tables.holidayText[day] + u' ';
    const QString &mark = tables.dayMarkText[day];
    // qMin keeps a mark shorter than the suffix from being chopped past its start; such a mark
    // then adds nothing.
    if (!mark.isEmpty())
        head += mark.chopped(qMin(qsizetype(kColourSuffixLength), mark.size()));
    return head;
}

} // namespace SheetText
