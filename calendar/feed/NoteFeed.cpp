/*
 * Builds the iCalendar text of the schedule and diary feeds from month tables, creating and
 * serialising each component with libical. header serialises an empty VCALENDAR with its closing
 * line cut off, monthPiece gives the components of a month's days in order, and footer gives the
 * closing line back, so a file is written as header, pieces, footer. Each day with text gives an
 * all-day VEVENT through dayEvent and, for the diary, also a VJOURNAL with the same text. Every
 * value comes from the day and its notes alone.
 */
#include "calendar/feed/NoteFeed.h"

#include "calendar/feed/IcalComponent.h"
#include "calendar/model/DayMark.h"
#include "calendar/model/FieldEscape.h"
#include "common/LineEnds.h"

#include <libical/ical.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// libical writes each component folded, escaped and in UTF-8; its text is ours to append.
QByteArray serialised(icalcomponent *component)
{
    // The reentrant form returns a buffer the caller owns; it is copied into the byte array and
    // then released with libical's own free.
    char *text = icalcomponent_as_ical_string_r(component);
    QByteArray bytes(text);
    icalmemory_free_buffer(text);
    return bytes;
}

icaltimetype dateOf(const QDate &day)
{
    // Starting from the null date makes the value a DATE without time, so DTSTART and DTEND are
    // written as all-day values.
    icaltimetype date = icaltime_null_date();
    date.year = day.year();
    date.month = day.month();
    date.day = day.day();
    return date;
}

// A calendar wants a stamp on every entry; the clock would make two computers write different files, so the stamp
// is the day itself.
icaltimetype dtStampOf(const QDate &day)
{
    // A null time given the UTC zone yields midnight UTC of the day, a date-time as a stamp must
    // be.
    icaltimetype stamp = icaltime_null_time();
    stamp.year = day.year();
    stamp.month = day.month();
    stamp.day = day.day();
    stamp.zone = icaltimezone_get_utc_timezone();
    return stamp;
}

void addText(icalcomponent *component, icalproperty *(*make)(const char *), const QString &text)
{
    // The UTF-8 bytes are temporary and last only for the call to make.
    icalcomponent_add_property(component, make(text.toUtf8().constData()));
}

IcalComponent dayComponent(icalcomponent_kind kind, const QString &uid, const QDate &day, const QString &title,
                           const QString &description, const QString &category)
{
    // Properties added below are owned by the component and freed with it unless the caller keeps
    // it.
    IcalComponent component(icalcomponent_new(kind));
    icalcomponent *c = component.get();
    addText(c, icalproperty_new_uid, uid);
    icalcomponent_add_property(c, icalproperty_new_dtstamp(dtStampOf(day)));
    icalcomponent_add_property(c, icalproperty_new_dtstart(dateOf(day)));
    if (kind == ICAL_VEVENT_COMPONENT) {
        // The end is the next day because an all-day end date is exclusive; a journal entry gets
        // no DTEND.
        icalcomponent_add_property(c, icalproperty_new_dtend(dateOf(day.addDays(1))));
        // A note of the day does not make the user busy all day.
        icalcomponent_add_property(c, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
    }
    addText(c, icalproperty_new_summary, title);
    // An empty description or category adds no property at all.
    if (!description.isEmpty())
        addText(c, icalproperty_new_description, description);
    if (!category.isEmpty())
        addText(c, icalproperty_new_categories, category);
    return component;
}

QString calendarName(NoteFeed::Kind kind)
{
    return kind == NoteFeed::Kind::Schedule ? u"Mirelo 予定"_s : u"Mirelo 日記"_s;
}

QByteArray emptyCalendar(NoteFeed::Kind kind)
{
    IcalComponent calendar(icalcomponent_new_vcalendar());
    icalcomponent *c = calendar.get();
    icalcomponent_add_property(c, icalproperty_new_version("2.0"));
    icalcomponent_add_property(c, icalproperty_new_prodid("-//Ombrel//Mirelo//JA"));
    icalcomponent_add_property(c, icalproperty_new_calscale("GREGORIAN"));
    icalcomponent_add_property(c, icalproperty_new_method(ICAL_METHOD_PUBLISH));
    // The calendar's name and zone are written as X properties and then renamed to X-WR-CALNAME
    // and X-WR-TIMEZONE.
    icalproperty *name = icalproperty_new_x(calendarName(kind).toUtf8().constData());
    icalproperty_set_x_name(name, "X-WR-CALNAME");
    icalcomponent_add_property(c, name);
    icalproperty *zone = icalproperty_new_x("Asia/Tokyo");
    icalproperty_set_x_name(zone, "X-WR-TIMEZONE");
    icalcomponent_add_property(c, zone);
    return serialised(c);
}

// The closing line in the exact form the serialised calendar ends with, CRLF included.
constexpr char kEnd[] = "END:VCALENDAR\r\n";

} // namespace

namespace NoteFeed {

QByteArray header(Kind kind)
{
    QByteArray bytes = emptyCalendar(kind);
    // Only a text that really ends with the closing line is cut; sizeof counts the terminating
    // NUL, hence the minus one.
    if (bytes.endsWith(kEnd))
        bytes.chop(qsizetype(sizeof kEnd) - 1);
    return bytes;
}

QByteArray footer()
{
    return QByteArray(kEnd);
}

QString uid(Kind kind, const QDate &day)
{
    // e.g. the schedule on 5 March 2024 gives schedule-20240305 with a fixed suffix; the journal
    // uid uses another prefix, so a day's diary event and journal entry never share one.
    return (kind == Kind::Schedule ? u"schedule-"_s : u"diary-"_s) + day.toString(u"yyyyMMdd"_s) + u"@mirelo"_s;
}

QString journalUid(const QDate &day)
{
    return u"journal-"_s + day.toString(u"yyyyMMdd"_s) + u"@mirelo"_s;
}

QString noteText(const QString &stored)
{
    return FieldEscape::storedToPane(stored);
}

QByteArray dayEvent(Kind kind, const QDate &day, const MonthTables &tables)
{
    const int d = day.day();
    const QString text = noteText(kind == Kind::Schedule ? tables.scheduleText[d] : tables.diaryText[d]);
    const QString title = LineEnds::firstLineWithText(text);
    // A diary day without a line of text gives nothing; otherwise the first text line is the title
    // and the whole note the description.
    if (kind == Kind::Diary) {
        if (title.isEmpty())
            return {};
        return serialised(dayComponent(ICAL_VEVENT_COMPONENT, uid(kind, day), day, title, text, QString()).get());
    }
    // The schedule also looks at the day setting; a day with neither a schedule note nor a setting
    // gives nothing.
    const QString setting = DayMark::parse(tables.dayMarkText[d]).text.trimmed();
    if (title.isEmpty() && setting.isEmpty())
        return {};
    // A day that holds only its setting shows the setting as the event's name.
    return serialised(dayComponent(ICAL_VEVENT_COMPONENT, uid(kind, day), day, title.isEmpty() ? setting : title,
                                   title.isEmpty() ? QString() : text, setting)
                          .get());
}

QByteArray monthPiece(Kind kind, const QString &monthKey, const MonthTables &tables)
{
    // The key is read as yyyymm: 202402 gives 1 February 2024 and a loop over 29 days; a key that
    // forms no valid date gives an empty piece.
    const QDate first(monthKey.left(4).toInt(), monthKey.mid(4, 2).toInt(), 1);
    QByteArray piece;
    if (!first.isValid())
        return piece;
    for (int d = 1; d <= first.daysInMonth(); ++d) {
        const QDate day(first.year(), first.month(), d);
        const QByteArray event = dayEvent(kind, day, tables);
        if (event.isEmpty())
            continue;
        piece += event;
        // The journal entry follows only a day that produced a diary event, so both exist for
        // exactly the same days.
        if (kind == Kind::Diary) {
            const QString text = noteText(tables.diaryText[d]);
            piece += serialised(dayComponent(ICAL_VJOURNAL_COMPONENT, journalUid(day), day,
                                             LineEnds::firstLineWithText(text), text, QString())
                                    .get());
        }
    }
    return piece;
}

} // namespace NoteFeed
