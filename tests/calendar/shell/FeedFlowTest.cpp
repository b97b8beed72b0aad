#include "calendar/feed/FeedFiles.h"
#include "calendar/shell/FeedDialog.h"
#include "calendar/shell/NoteSharing.h"
#include "calendar/support/CalendarFixture.h"
#include "common/FileIo.h"
#include "common/TextFile.h"
#include "support/ChildLookup.h"
#include "support/NamedLookup.h"

#include <QCheckBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QTest>

using namespace Qt::StringLiterals;

// The calendar file of the notes kept as the user types, the setting that ends it, and another calendar's events
// taken in from the window.
class FeedFlowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void feedFollowsTheNotes();
    void turnedOffItLeavesNoFeedAndStaysOff();
    void importShowsWhatItAddsBeforeWriting();

private:
    QString data(const QString &relative) const { return m_calendar->home(u"Mirelo_Data/"_s + relative); }
    QString feed(NoteFeed::Kind kind) const { return FeedFiles::path(m_calendar->home(u"Mirelo_Data"_s), kind); }
    void type(CalendarWindow &w, const QString &text);

    std::unique_ptr<CalendarFixture> m_calendar;
};

void FeedFlowTest::init()
{
    m_calendar = std::make_unique<CalendarFixture>(QDate(2026, 12, 13));
}

void FeedFlowTest::type(CalendarWindow &w, const QString &text)
{
    auto *pane = named<QPlainTextEdit>(w, u"予定"_s);
    pane->setFocus();
    ::type(pane, text);
}

void FeedFlowTest::feedFollowsTheNotes()
{
    // A month written while the calendar was closed is in the feed from the start.
    MonthTables november;
    november.diaryText[3] = u"文化の日"_s;
    QVERIFY(QDir().mkpath(data(QString())));
    QVERIFY(TextFile::writeLines(data(u"202611"_s), MonthFile::toLines(november)));
    auto w = m_calendar->start();
    QTRY_VERIFY(FileIo::readAll(feed(NoteFeed::Kind::Diary)).value_or(QByteArray()).contains("SUMMARY:文化の日"));

    type(*w, u"歯医者 15:00"_s);
    w->saveTyped();
    QTRY_VERIFY(
        FileIo::readAll(feed(NoteFeed::Kind::Schedule)).value_or(QByteArray()).contains("SUMMARY:歯医者 15:00"));
    // The last typing before the end reaches the feed too.
    type(*w, u"\n持ち物: 保険証"_s);
    QVERIFY(w->close());
    QVERIFY(FileIo::readAll(feed(NoteFeed::Kind::Schedule))->contains("持ち物: 保険証"));
    QVERIFY(m_calendar->prompt.shown.isEmpty());
}

void FeedFlowTest::turnedOffItLeavesNoFeedAndStaysOff()
{
    {
        auto w = m_calendar->start();
        QTRY_VERIFY(QFile::exists(feed(NoteFeed::Kind::Schedule)));
        w->sharing().openFeedDialog();
        auto *on = child<QCheckBox>(*w->sharing().feedDialog(), u"FeedOn"_s);
        QVERIFY(on->isChecked());
        on->click();
        QVERIFY(!w->controller().feedOn());
        QVERIFY(!QFile::exists(feed(NoteFeed::Kind::Schedule)));
        QVERIFY(!QFile::exists(feed(NoteFeed::Kind::Diary)));
        // Off, nothing is written: no worker is left to write.
        type(*w, u"歯医者"_s);
        w->saveTyped();
        QVERIFY(w->close());
        QVERIFY(!QFile::exists(feed(NoteFeed::Kind::Schedule)));
    }
    QCOMPARE(TextFile::readLines(m_calendar->appData(u"tavo.ini"_s))->value(24), u"0"_s);
    auto again = m_calendar->start();
    QVERIFY(!again->controller().feedOn());
    again->sharing().openFeedDialog();
    QVERIFY(!child<QCheckBox>(*again->sharing().feedDialog(), u"FeedOn"_s)->isChecked());
}

void FeedFlowTest::importShowsWhatItAddsBeforeWriting()
{
    const QString ics = m_calendar->home(u"export.ics"_s);
    QVERIFY(FileIo::writeAll(ics, "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\n"
                                  "BEGIN:VEVENT\r\nUID:a\r\nDTSTAMP:20261201T000000Z\r\nDTSTART:20261213T010000Z\r\n"
                                  "RRULE:FREQ=WEEKLY;COUNT=4\r\nSUMMARY:ヨガ\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"));
    auto w = m_calendar->start();
    type(*w, u"買い物"_s);

    // No: nothing changes.
    m_calendar->prompt.answers.enqueue(BoxAnswer::No);
    w->controller().importFile(ics);
    QCOMPARE(m_calendar->prompt.shown.size(), 1);
    QCOMPARE(
        m_calendar->prompt.shown[0].text,
        u"1件の予定を取り込みます。\n2026年12月〜2027年1月の4日の予定に、合わせて4行を加えます。\n\n取り込みますか？"_s);
    QCOMPARE(named<QPlainTextEdit>(*w, u"予定"_s)->toPlainText(), u"買い物"_s);
    QVERIFY(!QFile::exists(data(u"202701"_s)));

    // Yes: the lines come after what was typed, and into the month that is not shown.
    m_calendar->prompt.answers.enqueue(BoxAnswer::Yes);
    w->controller().importFile(ics);
    QCOMPARE(named<QPlainTextEdit>(*w, u"予定"_s)->toPlainText(), u"買い物\n10:00 ヨガ"_s);
    QCOMPARE(m_calendar->prompt.shown.last().text, u"4日の予定に、4行を加えました。"_s);
    MonthTables january;
    QVERIFY(MonthFile::fromLines(*TextFile::readLines(data(u"202701"_s)), january));
    QCOMPARE(january.scheduleText[3], u"10:00 ヨガ"_s);

    // The same file again adds nothing and says so.
    const qsizetype boxes = m_calendar->prompt.shown.size();
    w->controller().importFile(ics);
    QCOMPARE(m_calendar->prompt.shown.size(), boxes + 1);
    QCOMPARE(m_calendar->prompt.shown.last().text, u"このファイルの予定は、すべて取り込み済みです。"_s);

    // A file that is no calendar is said to be one.
    QVERIFY(FileIo::writeAll(ics, "hello"));
    w->controller().importFile(ics);
    QVERIFY(m_calendar->prompt.shown.last().text.contains(u"iCalendar形式"_s));
}

QTEST_MAIN(FeedFlowTest)
#include "FeedFlowTest.moc"
