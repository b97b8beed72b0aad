/*
 * Turns iCalendar bytes into per-day schedule lines in Japan time, and merges such lines into a
 * stored day note. parse owns the libical tree and hands each VCALENDAR to one Reader. The Reader
 * walks every VEVENT twice: first to record which occurrences a RECURRENCE-ID component takes
 * over, then to unroll each event's starts, drop excluded and taken-over ones, and collect one
 * Line per day in the range. result sorts those lines and folds them into a map of days. addLines
 * then appends to a note only the lines it does not hold yet.
 */
#include "calendar/feed/IcsImport.h"

#include "calendar/feed/IcalComponent.h"
#include "calendar/model/FieldEscape.h"

#include <QDateTime>
#include <QSet>
#include <QTimeZone>

#include <libical/ical.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// A rule without end, unrolled over a century of days, stops here.
constexpr int kMaxInstances = 200000;
// An all-day event longer than a year is not copied onto every day.
constexpr int kMaxDays = 366;

// Built on the first call and then shared by every conversion; a function-local static is
// initialised once, even across threads.
const QTimeZone &japan()
{
    static const QTimeZone zone(QByteArrayLiteral("Asia/Tokyo"));
    return zone;
}

// Where a time without a zone libical knows belongs: a named zone Qt knows (also a Windows name), else nowhere.
QTimeZone namedZone(icalproperty *property)
{
    const char *tzid = property ? icalproperty_get_parameter_as_string(property, "TZID") : nullptr;
    // A null property, a missing TZID and an empty name all give an invalid zone, which inJapan
    // treats as floating.
    if (!tzid || !*tzid)
        return {};
    const QByteArray name(tzid);
    if (QTimeZone::isTimeZoneIdAvailable(name))
        return QTimeZone(name);
    // A name Qt does not know directly is tried as a Windows zone name; if that maps to no IANA id
    // the zone is invalid.
    const QByteArray iana = QTimeZone::windowsIdToDefaultIanaId(name);
    return iana.isEmpty() ? QTimeZone() : QTimeZone(iana);
}

// A Japan-time day plus minutes since midnight; it is both the sort key of a line and, through
// keyOf, the identity of an occurrence.
struct Moment
{
    QDate day;
    int minutes = -1; // -1: all day
    bool operator==(const Moment &) const = default;
};

// A time of the file as Japan time. A floating time (no zone at all) is taken as it stands.
Moment inJapan(const icaltimetype &time, const QTimeZone &named)
{
    const QDate date(time.year, time.month, time.day);
    // A DATE value has no time and no zone, so it stays on its own day as an all-day moment.
    if (time.is_date)
        return {date, -1};
    QDateTime moment;
    // When libical resolved the zone, or the time is UTC, the conversion goes through epoch
    // seconds: 2024-01-01T15:30Z becomes {2024-01-02, 30} at UTC+9.
    if (icaltime_is_utc(time) || time.zone) {
        const icaltimezone *zone = time.zone ? time.zone : icaltimezone_get_utc_timezone();
        moment = QDateTime::fromSecsSinceEpoch(qint64(icaltime_as_timet_with_zone(time, zone)), japan());
    } else if (named.isValid()) {
        // A TZID libical could not resolve but Qt can: the wall-clock time is placed in that zone
        // and converted to Japan time.
        moment = QDateTime(date, QTime(time.hour, time.minute, time.second), named).toTimeZone(japan());
    } else {
        // A floating time is kept as written: 09:05 gives 545 minutes.
        return {date, time.hour * 60 + time.minute};
    }
    return {moment.date(), moment.time().hour() * 60 + moment.time().minute()};
}

// What one occurrence is matched by: an EXDATE or a RECURRENCE-ID names it so.
QString keyOf(const Moment &moment)
{
    // Seconds are dropped, so the key is day and minute only, e.g. 20240102/30, or 20240102/-1 for
    // an all-day moment.
    return moment.day.toString(u"yyyyMMdd"_s) + u'/' + QString::number(moment.minutes);
}

// One output line before sorting; start holds the day it is shown on, which for a multi-day event
// differs from its first day.
struct Line
{
    Moment start;
    QString text;
};

QString titleOf(icalcomponent *event)
{
    QString title = QString::fromUtf8(icalcomponent_get_summary(event));
    // CRLF is replaced before the lone CR and LF so one break gives one space; simplified() then
    // collapses runs and trims the ends, keeping every event on a single line.
    title.replace(u"\r\n"_s, u" "_s);
    title.replace(u'\n', u' ');
    title.replace(u'\r', u' ');
    title = title.simplified();
    return title.isEmpty() ? u"（件名なし）"_s : title;
}

// Collects lines and an event count over one or more calendars for the inclusive range m_first to
// m_last; readCalendar may run several times before one call of result.
class Reader
{
public:
    Reader(const QDate &first, const QDate &last) : m_first(first), m_last(last) {}

    void readCalendar(icalcomponent *calendar)
    {
        // This pass must finish before any readEvent: a master event can come before its
        // overriding instance in the file, and readEvent checks m_replaced to skip what those
        // instances take over.
        for (icalcomponent *event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); event;
             event = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
            if (icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY))
                m_replaced.insert(uidOf(event) + u'|' + keyOf(recurrenceOf(event)));
        }
        for (icalcomponent *event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); event;
             event = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT))
            readEvent(event);
    }

    IcsImport::Parsed result()
    {
        IcsImport::Parsed parsed;
        parsed.readable = true;
        parsed.events = m_events;
        // Stable sorting keeps file order within the same minute, and all-day lines (minutes -1)
        // come before timed ones of the same day.
        std::stable_sort(m_lines.begin(), m_lines.end(), [](const Line &a, const Line &b) {
            return a.start.day != b.start.day ? a.start.day < b.start.day : a.start.minutes < b.start.minutes;
        });
        for (const Line &line : m_lines) {
            // The day's list is created on first use; a text already on that day, such as the same
            // event from two calendars, is kept once.
            QStringList &day = parsed.lines[line.start.day];
            if (!day.contains(line.text))
                day.append(line.text);
        }
        return parsed;
    }

private:
    static QString uidOf(icalcomponent *event) { return QString::fromUtf8(icalcomponent_get_uid(event)); }

    static Moment recurrenceOf(icalcomponent *event)
    {
        icalproperty *property = icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY);
        // Computed exactly as readEvent computes occurrence keys, so an override matches a master
        // occurrence only when both land on the same Japan day and minute.
        return inJapan(icalcomponent_get_recurrenceid(event), namedZone(property));
    }

    void readEvent(icalcomponent *event)
    {
        // Cancelled events give no lines and are not counted.
        if (icalcomponent_get_status(event) == ICAL_STATUS_CANCELLED)
            return;
        icalproperty *startProperty = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
        const icaltimetype start = icalcomponent_get_dtstart(event);
        if (!startProperty || icaltime_is_null_time(start))
            return;
        const QTimeZone named = namedZone(startProperty);
        int days = 1;
        // Only all-day events span several days; a timed event is listed on its start day, however
        // long it runs.
        if (start.is_date) {
            const icaltimetype end = icalcomponent_get_dtend(event);
            if (!icaltime_is_null_time(end) && end.is_date) {
                // DTEND of a date is exclusive: 1 March to 3 March gives 2, so 1 and 2 March; a
                // zero or negative span still shows one day, and anything above kMaxDays is cut.
                const auto span = QDate(start.year, start.month, start.day).daysTo(QDate(end.year, end.month, end.day));
                days = int(std::clamp<qint64>(span, 1, kMaxDays));
            }
        }
        const QString title = titleOf(event);
        const QString uid = uidOf(event);
        // A component with RECURRENCE-ID stands for one occurrence, so its own rules and RDATEs
        // are not unrolled.
        const bool replacement = icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY) != nullptr;

        std::vector<icaltimetype> starts{start};
        if (!replacement)
            addRepeats(event, start, starts);
        QSet<QString> excluded;
        for (icalproperty *p = icalcomponent_get_first_property(event, ICAL_EXDATE_PROPERTY); p;
             p = icalcomponent_get_next_property(event, ICAL_EXDATE_PROPERTY))
            excluded.insert(keyOf(inJapan(icalproperty_get_datetime_with_component(p, event), namedZone(p))));

        bool any = false;
        QSet<QString> seen;
        for (icaltimetype occurrence : starts) {
            // Every start is read in DTSTART's zone, as named is too, so repeats convert the same
            // way as the first occurrence.
            occurrence.zone = start.zone;
            const Moment moment = inJapan(occurrence, named);
            const QString key = keyOf(moment);
            // seen drops starts that coincide, such as an RDATE that repeats a date the rule
            // already gave.
            if (excluded.contains(key) || seen.contains(key))
                continue;
            seen.insert(key);
            // The master gives way where a RECURRENCE-ID component took the occurrence; that
            // component itself is never skipped here.
            if (!replacement && m_replaced.contains(uid + u'|' + key))
                continue;
            for (int d = 0; d < days; ++d) {
                const QDate day = moment.day.addDays(d);
                // Days outside the range are dropped one by one, so an event that began before
                // first still shows its days inside the range.
                if (day < m_first || day > m_last)
                    continue;
                any = true;
                // A timed line reads HH:MM then the title, e.g. 545 minutes gives 09:05; an
                // all-day line is the title alone.
                const QString text = moment.minutes < 0 ? title
                                                        : u"%1:%2 "_s.arg(moment.minutes / 60, 2, 10, QLatin1Char('0'))
                                                                  .arg(moment.minutes % 60, 2, 10, QLatin1Char('0')) +
                                                              title;
                m_lines.push_back({{day, moment.minutes}, text});
            }
        }
        // An event counts once, and only when at least one of its days fell in the range.
        if (any)
            ++m_events;
    }

    // The occurrences after the first that the event's rules and extra dates name, up to the end of the range.
    void addRepeats(icalcomponent *event, const icaltimetype &start, std::vector<icaltimetype> &starts) const
    {
        // A day past the range in the event's own zone is past it in Japan too.
        const QDate stop = m_last.addDays(2);
        for (icalproperty *p = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY); p;
             p = icalcomponent_get_next_property(event, ICAL_RRULE_PROPERTY)) {
            icalrecur_iterator *it = icalrecur_iterator_new(icalproperty_get_rrule(p), start);
            // A rule libical cannot iterate is skipped rather than ending the import.
            if (!it)
                continue;
            int count = 0;
            // The loop ends at the first null time, at the first date past stop, or after
            // kMaxInstances results, whichever comes first.
            for (icaltimetype next = icalrecur_iterator_next(it); !icaltime_is_null_time(next) && count < kMaxInstances;
                 next = icalrecur_iterator_next(it), ++count) {
                if (QDate(next.year, next.month, next.day) > stop)
                    break;
                starts.push_back(next);
            }
            icalrecur_iterator_free(it);
        }
        for (icalproperty *p = icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY); p;
             p = icalcomponent_get_next_property(event, ICAL_RDATE_PROPERTY)) {
            const icaldatetimeperiodtype rdate = icalproperty_get_rdate(p);
            // An RDATE holds either a date-time or a period; for a period only its start is used.
            // RDATEs are not cut at stop; the range check in readEvent drops them.
            icaltimetype time = icaltime_is_null_time(rdate.time) ? rdate.period.start : rdate.time;
            if (!icaltime_is_null_time(time))
                starts.push_back(time);
        }
    }

    QDate m_first;
    QDate m_last;
    QSet<QString> m_replaced; // uid|occurrence of the occurrences another component replaces
    std::vector<Line> m_lines;
    // Counts events that produced at least one line in the range.
    int m_events = 0;
};

} // namespace

namespace IcsImport {

Parsed parse(const QByteArray &bytes, const QDate &first, const QDate &last)
{
    // With errors not fatal, malformed input makes the parser return less or nothing instead of
    // stopping the program.
    icalerror_set_errors_are_fatal(0);
    // The tree is freed with all its children when parse returns, on every path; a null root
    // leaves readable false.
    IcalComponent root(icalparser_parse_string(bytes.constData()));
    if (!root)
        return {};
    Reader reader(first, last);
    if (icalcomponent_isa(root.get()) == ICAL_VCALENDAR_COMPONENT) {
        reader.readCalendar(root.get());
    } else if (icalcomponent_isa(root.get()) == ICAL_XROOT_COMPONENT) {
        // A file of several calendars one after the other.
        for (icalcomponent *c = icalcomponent_get_first_component(root.get(), ICAL_VCALENDAR_COMPONENT); c;
             c = icalcomponent_get_next_component(root.get(), ICAL_VCALENDAR_COMPONENT))
            reader.readCalendar(c);
    } else {
        // Any other root, such as a lone VEVENT, is refused and gives readable false.
        return {};
    }
    return reader.result();
}

QString addLines(const QString &stored, const QStringList &lines, int *added)
{
    // Comparison happens on the pane form with LF lines, and the result is converted back, so the
    // stored escaping is kept.
    QString pane = FieldEscape::storedToPane(stored);
    QSet<QString> held;
    for (QStringView line : QStringView(pane).split(u'\n'))
        held.insert(line.trimmed().toString());
    QStringList fresh;
    for (const QString &line : lines) {
        if (held.contains(line.trimmed()))
            continue;
        // Recording each fresh line also drops repeats within lines itself: [a, a] adds one line.
        held.insert(line.trimmed());
        fresh.append(line);
    }
    if (added)
        *added = int(fresh.size());
    // With nothing new the stored text comes back untouched, not re-encoded.
    if (fresh.isEmpty())
        return stored;
    // A newline goes between the old text and the first new line unless the pane is empty or
    // already ends with one.
    if (!pane.isEmpty() && !pane.endsWith(u'\n'))
        pane += u'\n';
    return FieldEscape::paneToStored(pane + fresh.join(u'\n'));
}

} // namespace IcsImport
