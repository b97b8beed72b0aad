/*
 * Tests that IcsImport::parse turns iCalendar bytes into per-day note lines in Japan time, for a
 * given date range. The tests cover time zones, repeats, exclusions, overrides, cancellations and
 * multi-day events. They also check that addLines merges those lines into a day's stored text
 * without duplicates. NoteImport::preview and apply are exercised against a temporary data folder
 * and a MonthStore showing unsaved typing, to show that importing the same events again writes
 * nothing.
 */
#include "calendar/feed/IcsImport.h"
#include "calendar/feed/NoteImport.h"
#include "calendar/model/FieldEscape.h"
#include "calendar/model/MonthStore.h"
#include "common/FileIo.h"
#include "common/TextFile.h"
#include "support/TestDoubles.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// New York as Google Calendar exports it.
const QByteArray kNewYork = "BEGIN:VTIMEZONE\r\nTZID:America/New_York\r\nX-LIC-LOCATION:America/New_York\r\n"
                            "BEGIN:DAYLIGHT\r\nTZOFFSETFROM:-0500\r\nTZOFFSETTO:-0400\r\nTZNAME:EDT\r\n"
                            "DTSTART:19700308T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU\r\nEND:DAYLIGHT\r\n"
                            "BEGIN:STANDARD\r\nTZOFFSETFROM:-0400\r\nTZOFFSETTO:-0500\r\nTZNAME:EST\r\n"
                            "DTSTART:19701101T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU\r\nEND:STANDARD\r\n"
                            "END:VTIMEZONE\r\n";

// Wraps property lines in a VEVENT with a fixed DTSTAMP. Events placed in one calendar need
// distinct uids, except an override, which keeps the default "e1" so that it matches the repeating
// event it replaces.
QByteArray vevent(const QByteArray &lines, const QByteArray &uid = "e1")
{
    return "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTAMP:20260101T000000Z\r\n" + lines + "END:VEVENT\r\n";
}

// Wraps components in the VCALENDAR header and footer that parse expects.
QByteArray calendar(const QByteArray &components)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\n" + components + "END:VCALENDAR\r\n";
}

// "yyyy-MM-dd|line" for each line, in the order the days show them.
QStringList flat(const IcsImport::Parsed &parsed)
{
    // it.key() is a QDate and it.value() is that day's list, so the result follows the container's
    // key order; the expected lists are written in date order.
    QStringList lines;
    for (auto it = parsed.lines.cbegin(); it != parsed.lines.cend(); ++it) {
        for (const QString &line : it.value())
            lines << it.key().toString(Qt::ISODate) + u'|' + line;
    }
    return lines;
}

} // namespace

class IcsImportTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void eventsBecomeLines_data();
    void eventsBecomeLines();
    void repeatsStayInTheRange();
    void notACalendar();
    void addLines_data();
    void addLines();
    void importingTwiceAddsNothing();
};

// Each row pairs an .ics text with flat()'s output. Times are in Japan time (UTC+9): for example,
// 20:00Z on the 24th becomes 05:00 on the 25th.
void IcsImportTest::eventsBecomeLines_data()
{
    QTest::addColumn<QByteArray>("ics");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("all day") << calendar(vevent("DTSTART;VALUE=DATE:20261224\r\nSUMMARY:クリスマス\r\n"))
                             << QStringList{u"2026-12-24|クリスマス"_s};
    QTest::newRow("UTC, next day in Japan")
        << calendar(vevent("DTSTART:20261224T200000Z\r\nSUMMARY:電話\r\n")) << QStringList{u"2026-12-25|05:00 電話"_s};
    // New York is UTC-4 in July, so 09:00 becomes 13:00Z and then 22:00; it is UTC-5 in January,
    // so it becomes 23:00. The January line is listed first because days come out in date order.
    QTest::newRow("zone of the file, summer and winter")
        << calendar(kNewYork + vevent("DTSTART;TZID=America/New_York:20260701T090000\r\nSUMMARY:夏\r\n") +
                    vevent("DTSTART;TZID=America/New_York:20260115T090000\r\nSUMMARY:冬\r\n", "e2"))
        << QStringList{u"2026-01-15|23:00 冬"_s, u"2026-07-01|22:00 夏"_s};
    // Without a VTIMEZONE block the zone is still found by its name: Berlin summer is UTC+2, so
    // 12:00 becomes 10:00Z and then 19:00.
    QTest::newRow("named zone without its definition")
        << calendar(vevent("DTSTART;TZID=Europe/Berlin:20260801T120000\r\nSUMMARY:ベルリン\r\n"))
        << QStringList{u"2026-08-01|19:00 ベルリン"_s};
    // A Windows zone name resolves too: UTC+1 in January, so 12:00 becomes 11:00Z and then 20:00.
    QTest::newRow("Windows zone name")
        << calendar(vevent("DTSTART;TZID=W. Europe Standard Time:20260115T120000\r\nSUMMARY:冬のベルリン\r\n"))
        << QStringList{u"2026-01-15|20:00 冬のベルリン"_s};
    QTest::newRow("floating time is Japan time")
        << calendar(vevent("DTSTART:20261224T090000\r\nSUMMARY:朝\r\n")) << QStringList{u"2026-12-24|09:00 朝"_s};
    // Summer time starts on Sunday, March 8, 2026. The March 5 occurrence uses EST and gives
    // 23:00; the March 12 one keeps 09:00 local time, now EDT, and gives 22:00.
    QTest::newRow("weekly across the change to summer time")
        << calendar(kNewYork + vevent("DTSTART;TZID=America/New_York:20260305T090000\r\n"
                                      "RRULE:FREQ=WEEKLY;COUNT=2\r\nSUMMARY:定例\r\n"))
        << QStringList{u"2026-03-05|23:00 定例"_s, u"2026-03-12|22:00 定例"_s};
    // Four daily occurrences at 10:00 Japan time: the EXDATE drops Dec 2, and the second event,
    // which has the same UID and a RECURRENCE-ID, moves Dec 3 to 06:00Z, which is 15:00.
    QTest::newRow("excluded and replaced occurrences")
        << calendar(vevent("DTSTART:20261201T010000Z\r\nRRULE:FREQ=DAILY;COUNT=4\r\n"
                           "EXDATE:20261202T010000Z\r\nSUMMARY:朝会\r\n") +
                    vevent("RECURRENCE-ID:20261203T010000Z\r\nDTSTART:20261203T060000Z\r\nSUMMARY:朝会（午後）\r\n"))
        << QStringList{u"2026-12-01|10:00 朝会"_s, u"2026-12-03|15:00 朝会（午後）"_s, u"2026-12-04|10:00 朝会"_s};
    QTest::newRow("cancelled") << calendar(
                                      vevent("DTSTART;VALUE=DATE:20261224\r\nSTATUS:CANCELLED\r\nSUMMARY:中止\r\n"))
                               << QStringList{};
    // DTEND is exclusive, so Dec 30 to Jan 2 yields three days.
    QTest::newRow("all day over several days")
        << calendar(vevent("DTSTART;VALUE=DATE:20261230\r\nDTEND;VALUE=DATE:20270102\r\nSUMMARY:帰省\r\n"))
        << QStringList{u"2026-12-30|帰省"_s, u"2026-12-31|帰省"_s, u"2027-01-01|帰省"_s};
    // The expectation puts all-day lines before timed ones, and timed ones by time. An escaped
    // newline in a summary becomes a space and "\," becomes a comma. The identical lines from e3
    // and e4 appear once, and an event without SUMMARY gets a placeholder title.
    QTest::newRow("a day's order, a title on one line, the same line once")
        << calendar(vevent("DTSTART:20261224T090000Z\r\nSUMMARY:夜の\\n会食\r\n") +
                    vevent("DTSTART:20261224T000000Z\r\nSUMMARY:打ち合わせ\\, 本社\r\n", "e2") +
                    vevent("DTSTART;VALUE=DATE:20261224\r\nSUMMARY:イブ\r\n", "e3") +
                    vevent("DTSTART;VALUE=DATE:20261224\r\nSUMMARY:イブ\r\n", "e4") +
                    vevent("DTSTART;VALUE=DATE:20261225\r\n", "e5"))
        << QStringList{u"2026-12-24|イブ"_s, u"2026-12-24|09:00 打ち合わせ, 本社"_s, u"2026-12-24|18:00 夜の 会食"_s,
                       u"2026-12-25|（件名なし）"_s};
}

void IcsImportTest::eventsBecomeLines()
{
    QFETCH(QByteArray, ics);
    QFETCH(QStringList, expected);
    // The wide range keeps every row's dates inside it.
    const IcsImport::Parsed parsed = IcsImport::parse(ics, QDate(2000, 1, 1), QDate(2100, 12, 31));
    QVERIFY(parsed.readable);
    QCOMPARE(flat(parsed), expected);
}

void IcsImportTest::repeatsStayInTheRange()
{
    // A birthday since 1992 without end: only the calendar's years get it.
    const QByteArray ics = calendar(
        vevent("DTSTART;VALUE=DATE:19920229\r\nRRULE:FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=-1\r\nSUMMARY:誕生日\r\n"));
    // BYMONTHDAY=-1 means the last day of February: the 28th, except in the leap year 2024, when
    // it is the 29th.
    const IcsImport::Parsed parsed = IcsImport::parse(ics, QDate(2023, 1, 1), QDate(2025, 12, 31));
    QCOMPARE(flat(parsed), (QStringList{u"2023-02-28|誕生日"_s, u"2024-02-29|誕生日"_s, u"2025-02-28|誕生日"_s}));
    // events counts source events, not lines: one event here gives three lines.
    QCOMPARE(parsed.events, 1);
    const IcsImport::Parsed century = IcsImport::parse(ics, QDate(2000, 1, 1), QDate(2100, 12, 31));
    // lines is keyed by day: 2000 to 2100 inclusive is 101 years, so there are 101 birthday days.
    QCOMPARE(century.lines.size(), 101);
}

void IcsImportTest::notACalendar()
{
    // Both plain text and empty input are reported unreadable rather than as an empty calendar.
    QVERIFY(!IcsImport::parse("これはカレンダーではありません\r\n", QDate(2000, 1, 1), QDate(2100, 12, 31)).readable);
    QVERIFY(!IcsImport::parse(QByteArray(), QDate(2000, 1, 1), QDate(2100, 12, 31)).readable);
}

// Columns: the day's pane text, the lines to import, the pane text after merging, and how many
// lines were actually added.
void IcsImportTest::addLines_data()
{
    QTest::addColumn<QString>("pane");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("added");
    QTest::newRow("empty day") << QString() << QStringList{u"10:00 会議"_s} << u"10:00 会議"_s << 1;
    QTest::newRow("after the typed text")
        << u"歯医者, 3時"_s << QStringList{u"10:00 会議"_s, u"出張"_s} << u"歯医者, 3時\n10:00 会議\n出張"_s << 2;
    // A line matches even with surrounding spaces in the pane, so only 出張 is new; the pane's
    // trailing newline does not leave a blank line before it.
    QTest::newRow("a line already there")
        << u" 10:00 会議 \nメモ\n"_s << QStringList{u"10:00 会議"_s, u"出張"_s} << u" 10:00 会議 \nメモ\n出張"_s << 1;
    QTest::newRow("nothing new") << u"出張"_s << QStringList{u"出張"_s} << u"出張"_s << 0;
}

void IcsImportTest::addLines()
{
    QFETCH(QString, pane);
    QFETCH(QStringList, lines);
    QFETCH(QString, expected);
    QFETCH(int, added);
    // The count starts at -1 so that the test shows addLines writes it even when the count is 0.
    int count = -1;
    // addLines works on stored text, so the pane text is converted in and back out around it.
    const QString stored = IcsImport::addLines(FieldEscape::paneToStored(pane), lines, &count);
    QCOMPARE(FieldEscape::storedToPane(stored), expected);
    QCOMPARE(count, added);
}

void IcsImportTest::importingTwiceAddsNothing()
{
    QTemporaryDir dir;
    const QString data = dir.path();
    // The data folder gets a Bak subfolder.
    QVERIFY(QDir().mkpath(data + u"/Bak"_s));
    // December is shown with typing not yet saved; January has a file with a note.
    MonthTables january;
    // scheduleText is indexed by day of month, so [2] is January 2.
    january.scheduleText[2] = FieldEscape::paneToStored(u"初詣"_s);
    QVERIFY(TextFile::writeLines(data + u"/202701"_s, MonthFile::toLines(january)));
    // The store shows Dec 24 with typed text that exists only in memory, with no 202612 file on
    // disk.
    MonthStore shown(data);
    shown.selectDay(QDate(2026, 12, 24), QString(), QString());
    shown.storePanes(u"ケーキを受け取る"_s, QString());

    // The second event gives Jan 2 and Jan 3 at 10:00 Japan time (01:00Z).
    const IcsImport::Parsed parsed = IcsImport::parse(
        calendar(vevent("DTSTART;VALUE=DATE:20261224\r\nSUMMARY:イブ\r\n") +
                 vevent("DTSTART:20270102T010000Z\r\nRRULE:FREQ=DAILY;COUNT=2\r\nSUMMARY:箱根駅伝\r\n", "e2")),
        QDate(2000, 1, 1), QDate(2100, 12, 31));
    const NoteImport::Preview preview = NoteImport::preview(parsed, data, shown);
    // Three days and three lines in two months: Dec 24, Jan 2 and Jan 3.
    QCOMPARE(preview.days, 3);
    QCOMPARE(preview.lines, 3);
    QCOMPARE(preview.months, (QStringList{u"202612"_s, u"202701"_s}));
    // The preview writes nothing.
    QVERIFY(!QFile::exists(data + u"/202612"_s));
    QCOMPARE(shown.schedulePane(), u"ケーキを受け取る"_s);

    QList<MonthNews> news;
    const auto keep = [&news](const QList<MonthNews> &more) { news += more; };
    // keep gathers every MonthNews list that apply reports, across both calls.
    const NoteImport::Outcome first = NoteImport::apply(parsed, data, shown, keep);
    QCOMPARE(first.days, 3);
    QCOMPARE(first.lines, 3);
    QVERIFY(first.failedMonths.isEmpty());
    // The shown day is updated in memory, and the import is appended after the unsaved typing.
    QCOMPARE(shown.schedulePane(), u"ケーキを受け取る\nイブ"_s);
    MonthTables read;
    QVERIFY(MonthFile::fromLines(*TextFile::readLines(data + u"/202701"_s), read));
    QCOMPARE(FieldEscape::storedToPane(read.scheduleText[2]), u"初詣\n10:00 箱根駅伝"_s);
    QCOMPARE(FieldEscape::storedToPane(read.scheduleText[3]), u"10:00 箱根駅伝"_s);
    MonthTables december;
    QVERIFY(MonthFile::fromLines(*TextFile::readLines(data + u"/202612"_s), december));
    // apply also saves the shown month, so the December file holds the typed text as well as the
    // import.
    QCOMPARE(FieldEscape::storedToPane(december.scheduleText[24]), u"ケーキを受け取る\nイブ"_s);

    // This snapshot lets the second apply be checked for rewriting the file even with unchanged
    // content.
    const QByteArray januaryBytes = *FileIo::readAll(data + u"/202701"_s);
    QCOMPARE(NoteImport::preview(parsed, data, shown).days, 0);
    const NoteImport::Outcome second = NoteImport::apply(parsed, data, shown, keep);
    QCOMPARE(second.lines, 0);
    QCOMPARE(*FileIo::readAll(data + u"/202701"_s), januaryBytes);
    // No MonthNews was reported by either apply in this scenario.
    QVERIFY(news.isEmpty());
}

// Q_OBJECT in a .cpp needs its moc output included here; the GUI-less main runs the slots without
// a GUI application.
QTEST_GUILESS_MAIN(IcsImportTest)
#include "IcsImportTest.moc"
