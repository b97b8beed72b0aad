/*
 * Turns one day's note into a stored CalDAV calendar object and works out the note a phone's
 * edited copy stands for. publish builds the event through NoteFeed::dayEvent, wraps it in a
 * VCALENDAR, then reads that object back through read, so the content it keeps is unescaped
 * exactly as a phone's copy will be when read later. phoneStored compares the phone's summary and
 * description with that kept content to choose the new note, converted to the stored form. isOurs
 * recognises our events by the form of their UIDs.
 */
#include "calendar/caldav/DayEvent.h"

#include "calendar/feed/IcalComponent.h"
#include "calendar/model/FieldEscape.h"
#include "common/LineEnds.h"

#include <QRegularExpression>

#include <libical/ical.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Kinds other than summary and categories are read as a description. Line ends become '\n':
// "a\r\nb\rc" gives "a\nb\nc".
QString textOf(icalcomponent *event, icalproperty_kind kind)
{
    icalproperty *property = icalcomponent_get_first_property(event, kind);
    // libical gives the value unescaped, as the phone shows it.
    const char *value = !property                          ? nullptr
                        : kind == ICAL_SUMMARY_PROPERTY    ? icalproperty_get_summary(property)
                        : kind == ICAL_CATEGORIES_PROPERTY ? icalproperty_get_categories(property)
                                                           : icalproperty_get_description(property);
    if (!value)
        return QString();
    return QString::fromUtf8(value).replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
}

// Replaces the first line with visible text and keeps the rest: "\nOld\nmore" with "New" gives
// "\nNew\nmore". With no such line the title stands alone.
QString titleLineReplaced(const QString &text, const QString &title)
{
    QStringList lines = text.split(u'\n');
    for (QString &line : lines) {
        if (!line.trimmed().isEmpty()) {
            line = title;
            return lines.join(u'\n');
        }
    }
    return title;
}

} // namespace

namespace DayEvent {

Published publish(NoteFeed::Kind kind, const QDate &day, const MonthTables &tables)
{
    Published published;
    const QByteArray event = NoteFeed::dayEvent(kind, day, tables);
    if (event.isEmpty())
        return published;
    // A stored calendar object names no method (a feed file does).
    published.object =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Ombrel//Mirelo//JA\r\n" + event + NoteFeed::footer();
    // The raw field, still in the stored form, kept as the base of the next merge.
    published.stored = kind == NoteFeed::Kind::Schedule ? tables.scheduleText[day.day()] : tables.diaryText[day.day()];
    const Read back = read(published.object);
    published.content = back.content;
    return published;
}

Read read(const QByteArray &object)
{
    Read result;
    // A parse failure leaves root empty and the result unreadable.
    IcalComponent root(icalparser_parse_string(object.constData()));
    if (!root)
        return result;
    // The object may be a VEVENT itself or hold one; only the first VEVENT is read.
    icalcomponent *event = icalcomponent_isa(root.get()) == ICAL_VEVENT_COMPONENT
                               ? root.get()
                               : icalcomponent_get_first_component(root.get(), ICAL_VEVENT_COMPONENT);
    if (!event)
        return result;
    result.readable = true;
    if (const char *uid = icalcomponent_get_uid(event))
        result.uid = QString::fromUtf8(uid);
    const icaltimetype start = icalcomponent_get_dtstart(event);
    // Without DTSTART the day stays invalid.
    if (!icaltime_is_null_time(start))
        result.day = QDate(start.year, start.month, start.day);
    result.content.summary = textOf(event, ICAL_SUMMARY_PROPERTY);
    result.content.description = textOf(event, ICAL_DESCRIPTION_PROPERTY);
    result.content.categories = textOf(event, ICAL_CATEGORIES_PROPERTY);
    return result;
}

QString phoneStored(const Content &phone, const Published &last)
{
    // A phone that only dropped the day setting changed no words.
    if (phone.summary == last.content.summary && phone.description == last.content.description)
        return last.stored;
    QString text;
    // Blank description: the title alone is the note. A title left as it was, or matching the
    // description's first line with text, keeps the description whole. Otherwise the new title
    // replaces that line: last title "Dentist", phone title "Doctor", description "Dentist\n10:00"
    // gives "Doctor\n10:00".
    if (phone.description.trimmed().isEmpty())
        text = phone.summary;
    else if (phone.summary == last.content.summary ||
             LineEnds::firstLineWithText(phone.description) == phone.summary.trimmed())
        text = phone.description;
    else
        text = titleLineReplaced(phone.description, phone.summary);
    return FieldEscape::paneToStored(text);
}

bool isOurs(const QString &uid, NoteFeed::Kind *kind, QDate *day)
{
    // The kind, then eight digits read as yyyyMMdd, then the fixed suffix; anything else is not
    // ours.
    static const QRegularExpression pattern(u"^(schedule|diary)-(\\d{8})@mirelo$"_s);
    const QRegularExpressionMatch match = pattern.match(uid);
    if (!match.hasMatch())
        return false;
    const QDate date = QDate::fromString(match.captured(2), u"yyyyMMdd"_s);
    // Digits forming no date, such as 20261340, are refused.
    if (!date.isValid())
        return false;
    // Either out-parameter may be null when the caller needs only the answer.
    if (kind)
        *kind = match.captured(1) == u"schedule"_s ? NoteFeed::Kind::Schedule : NoteFeed::Kind::Diary;
    if (day)
        *day = date;
    return true;
}

} // namespace DayEvent
