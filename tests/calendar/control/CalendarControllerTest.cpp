#include "calendar/control/CalendarController.h"
#include "calendar/control/DayView.h"
#include "calendar/model/FieldEscape.h"
#include "common/DataLocations.h"
#include "common/FileIo.h"
#include "common/TextFile.h"
#include "platform/TitledWindow.h"
#include "support/FileFault.h"
#include "support/TestDoubles.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// The panes as a window holds them: filled from the store when the controller shows a day.
class Panes : public DayView
{
public:
    CalendarController *control = nullptr;
    QString schedule;
    QString diary;
    int daysShown = 0;
    bool open = false; // a box is open

    QString schedulePane() const override { return schedule; }
    QString diaryPane() const override { return diary; }
    void showSelectedDay() override
    {
        ++daysShown;
        showStoredNotes();
    }
    void showStoredNotes() override
    {
        schedule = control->store().schedulePane();
        diary = control->store().diaryPane();
    }
    void redraw() override {}
    bool boxOpen() const override { return open; }
};

} // namespace

// What the calendar does with the notes, driven without a window: stepping days and months, saving, and the data
// folder changing under the typing.
class CalendarControllerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void stepSavesTheMonthBeingLeftFirst_data();
    void stepSavesTheMonthBeingLeftFirst();
    void monthThatCannotBeWrittenIsNotLeft();
    void unreadableMonthShowsNothingAndIsNeverWritten();
    void arrivalWhileTypingKeepsTheTypingAndMergesOnSave();
    void arrivalWithNothingTypedIsShown();
    void openingAPageWaitsInsideNoCall();

private:
    QString file(const QString &key) const { return m_dir->path() + u"/Mirelo_Data/"_s + key; }
    QString stored(const QString &key, int day) const
    {
        MonthTables tables;
        const auto lines = TextFile::readLines(file(key));
        if (!lines || !MonthFile::fromLines(*lines, tables))
            return u"(no month)"_s;
        return FieldEscape::storedToPane(tables.scheduleText[day]);
    }
    // The other computer's month arrives as a sync engine brings it: written beside, renamed over.
    bool arrive(const QString &key, int day, const QString &schedule) const
    {
        MonthTables tables;
        if (const auto lines = TextFile::readLines(file(key)))
            MonthFile::fromLines(*lines, tables);
        tables.scheduleText[day] = FieldEscape::paneToStored(schedule);
        const QString temporary = file(u".arriving"_s);
        return TextFile::writeLines(temporary, MonthFile::toLines(tables)) &&
               std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(file(key)).constData()) == 0;
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    ScriptedPrompt m_prompt;
    RecordingLauncher m_launcher;
    FixedClock m_clock{QDate(2026, 12, 12)};
    Panes m_panes;
    std::unique_ptr<CalendarController> m_control;
};

void CalendarControllerTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_prompt = ScriptedPrompt();
    m_panes = Panes();
    const DataLocations places = DataLocations::resolve(m_dir->path(), m_dir->path(), m_dir->path() + u"/config"_s);
    QVERIFY(places.createAppDataFolder());
    QVERIFY(places.createDataFolders());
    m_control = std::make_unique<CalendarController>(
        CalendarController::Services{m_prompt, m_launcher, m_clock, u"Mirelo"_s}, m_panes);
    m_panes.control = m_control.get();
    m_control->start(places);
    QVERIFY(m_control->locations().dataFolder == m_dir->path() + u"/Mirelo_Data"_s);
    m_control->selectDay(QDate(2026, 12, 12));
}

void CalendarControllerTest::stepSavesTheMonthBeingLeftFirst_data()
{
    QTest::addColumn<QDate>("to");
    QTest::addColumn<bool>("written");
    // Within the month the note stays in the tables; leaving the month writes it before the next is read.
    QTest::newRow("next day") << QDate(2026, 12, 13) << false;
    QTest::newRow("next month") << QDate(2027, 1, 12) << true;
    QTest::newRow("last year") << QDate(2025, 12, 12) << true;
}

void CalendarControllerTest::stepSavesTheMonthBeingLeftFirst()
{
    QFETCH(QDate, to);
    QFETCH(bool, written);
    m_panes.schedule = u"会議"_s;
    // What publishes the notes besides the feed (the server sync) hears of every month written.
    QSignalSpy told(m_control.get(), &CalendarController::monthsWritten);
    m_control->selectDay(to);
    QCOMPARE(m_control->currentDate(), to);
    QCOMPARE(QFile::exists(file(u"202612"_s)), written);
    QCOMPARE(!told.isEmpty(), written);
    if (written)
        QCOMPARE(stored(u"202612"_s, 12), u"会議"_s);
    QCOMPARE(m_panes.schedule, QString());
    // Back on the day, the note is there, from the tables or from the file.
    m_control->selectDay(QDate(2026, 12, 12));
    QCOMPARE(m_panes.schedule, u"会議"_s);
    QVERIFY(m_prompt.shown.isEmpty());
}

void CalendarControllerTest::monthThatCannotBeWrittenIsNotLeft()
{
    m_panes.schedule = u"会議"_s;
    {
        FileFault full(FileIo::Call::Write, u"Mirelo_Data/202612"_s, ENOSPC);
        m_control->selectDay(QDate(2027, 1, 5));
    }
    // Still December: its note exists nowhere but in the panes.
    QCOMPARE(m_control->currentDate(), QDate(2026, 12, 12));
    QCOMPARE(m_control->store().monthKey(), u"202612"_s);
    QCOMPARE(m_panes.schedule, u"会議"_s);
    QCOMPARE(m_prompt.shown.size(), 1);
    QVERIFY(m_prompt.shown[0].text.startsWith(u"データファイルを保存できませんでした"_s));
    // Once the disk takes it, the step goes on.
    m_control->selectDay(QDate(2027, 1, 5));
    QCOMPARE(m_control->currentDate(), QDate(2027, 1, 5));
    QCOMPARE(stored(u"202612"_s, 12), u"会議"_s);
}

void CalendarControllerTest::unreadableMonthShowsNothingAndIsNeverWritten()
{
    m_panes.schedule = u"12月の予定"_s;
    // January holds notes the calendar cannot read just now.
    QVERIFY(arrive(u"202701"_s, 5, u"1月の予定"_s));
    const QByteArray january = *FileIo::readAll(file(u"202701"_s));
    {
        FileFault failing(FileIo::Call::Open, u"Mirelo_Data/202701"_s, EIO);
        m_control->selectDay(QDate(2027, 1, 5));
    }
    QCOMPARE(m_control->currentDate(), QDate(2027, 1, 5));
    QVERIFY(!m_control->store().isEditable());
    // Nothing of December is shown for January.
    QCOMPARE(m_panes.schedule, QString());
    for (int d = 1; d <= 31; ++d)
        QVERIFY(m_control->store().tables().scheduleText[d].isEmpty());
    QCOMPARE(m_prompt.shown.size(), 1);
    QVERIFY(m_prompt.shown[0].text.startsWith(u"データファイルを読み込めませんでした"_s));
    // Whatever reaches the panes is refused, and the file stays as it was.
    m_panes.schedule = u"上書き"_s;
    m_control->saveTyped();
    QCOMPARE(m_prompt.shown.size(), 2);
    QCOMPARE(m_prompt.shown[1].text, u"データファイルを保存できませんでした\n読み込めなかった月には保存しません"_s);
    QCOMPARE(*FileIo::readAll(file(u"202701"_s)), january);
    // December was written when it was left.
    QCOMPARE(stored(u"202612"_s, 12), u"12月の予定"_s);
}

void CalendarControllerTest::arrivalWhileTypingKeepsTheTypingAndMergesOnSave()
{
    m_panes.schedule = u"ここ"_s;
    m_control->saveTyped();
    m_panes.schedule = u"ここ\n打ちかけ"_s;
    QVERIFY(arrive(u"202612"_s, 20, u"あちら"_s));
    m_control->followDisk();
    // The typing is not disturbed; the other computer's note waits in the file.
    QCOMPARE(m_panes.schedule, u"ここ\n打ちかけ"_s);
    QCOMPARE(stored(u"202612"_s, 20), u"あちら"_s);
    m_control->saveTyped();
    QCOMPARE(stored(u"202612"_s, 12), u"ここ\n打ちかけ"_s);
    QCOMPARE(stored(u"202612"_s, 20), u"あちら"_s);
    m_control->selectDay(QDate(2026, 12, 20));
    QCOMPARE(m_panes.schedule, u"あちら"_s);
    QVERIFY(m_prompt.shown.isEmpty());
}

void CalendarControllerTest::arrivalWithNothingTypedIsShown()
{
    m_panes.schedule = u"ここ"_s;
    m_control->saveTyped();
    QVERIFY(arrive(u"202612"_s, 12, u"ここ\nあちら"_s));
    const QByteArray arrived = *FileIo::readAll(file(u"202612"_s));
    // While a box is open the look waits; the watch tells again once it closes.
    m_panes.open = true;
    m_control->followDisk();
    QCOMPARE(m_panes.schedule, u"ここ"_s);
    m_panes.open = false;
    m_control->followDisk();
    QCOMPARE(m_panes.schedule, u"ここ\nあちら"_s);
    // Taken as it is: nothing is written back.
    m_control->saveTyped();
    QCOMPARE(*FileIo::readAll(file(u"202612"_s)), arrived);
    QVERIFY(m_prompt.shown.isEmpty());
}

void CalendarControllerTest::openingAPageWaitsInsideNoCall()
{
    QFile editor(m_dir->path() + u"/tavopage"_s);
    QVERIFY(editor.open(QIODevice::WriteOnly));
    editor.close();
    QVERIFY(editor.setPermissions(editor.permissions() | QFileDevice::ExeOwner));
    // An editor that is ending: its title is still there, but it no longer comes to the front.
    const QString name = u"2026年12月12日_--時--分_会議"_s;
    TitledWindow ending(nullptr, [](const QString &) { return 0u; });
    QVERIFY(ending.listen(name));
    QSignalSpy handled(m_control.get(), &CalendarController::subPageHandled);
    m_control->openSubPage(name);
    // The call asked nothing and waited for nothing: whatever the event loop serves meanwhile (the typing pause's
    // save, the watch on the disk) runs between the steps, never inside one.
    QCOMPARE(handled.size(), 0);
    QTimer::singleShot(300, &ending, &TitledWindow::close);
    QTRY_COMPARE(handled.size(), 1);
    QCOMPARE(m_launcher.starts.size(), 1);
    QCOMPARE(m_launcher.starts[0].arguments, QStringList{name});
    QVERIFY(m_prompt.shown.isEmpty());
}

QTEST_GUILESS_MAIN(CalendarControllerTest)
#include "CalendarControllerTest.moc"
