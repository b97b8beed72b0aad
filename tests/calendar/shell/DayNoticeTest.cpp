#include "calendar/shell/DayNotice.h"
#include "calendar/model/MonthTables.h"
#include "calendar/support/CalendarFixture.h"
#include "common/TextFile.h"
#include "platform/DesktopNotifier.h"
#include "support/ChildLookup.h"
#include "support/NamedLookup.h"
#include "support/PrivateBus.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDir>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

// A notice as the service got it: summary, then body.
using Notices = QStringList;
// The schedules of December 2026: day and stored text.
using Schedules = QList<std::pair<int, QString>>;

// The day's notices from a real calendar window, through a notification service on a bus of the test's own.
class DayNoticeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void atLoginTellsTheSchedule_data();
    void atLoginTellsTheSchedule();
    void clickShowsItsDay();
    void newDayAndEvening();
    void missingServiceSaysNothing();

private:
    // The month of December 2026 with these schedules (day, text), written before the calendar starts.
    void writeDecember(const Schedules &schedules) const;
    // Every call the calendar made before now has reached the service, and every signal the service sent has reached
    // the calendar: the bus keeps the order of each connection.
    void flush();
    Notices received() const;

    std::unique_ptr<PrivateBus> m_bus;
    std::unique_ptr<FakeNotifications> m_service;
    std::unique_ptr<DesktopNotifier> m_notifier;
    std::unique_ptr<CalendarFixture> m_calendar;
    QDBusConnection m_client{QString()};
    int m_round = 0;
};

void DayNoticeTest::initTestCase()
{
    m_bus = std::make_unique<PrivateBus>();
    QVERIFY2(m_bus->isRunning(), "dbus-daemon did not start");
}

void DayNoticeTest::init()
{
    ++m_round;
    m_service = std::make_unique<FakeNotifications>();
    m_client = m_bus->connect(u"calendar%1"_s.arg(m_round));
    QVERIFY(m_client.isConnected());
    m_notifier = std::make_unique<DesktopNotifier>(m_client);
    m_calendar = std::make_unique<CalendarFixture>(QDate(2026, 12, 12));
    m_calendar->notifier = m_notifier.get();
}

void DayNoticeTest::cleanup()
{
    m_calendar.reset();
    m_notifier.reset();
    m_service.reset();
}

void DayNoticeTest::writeDecember(const Schedules &schedules) const
{
    MonthTables tables;
    for (const auto &[day, text] : schedules)
        tables.scheduleText[day] = text;
    const QString folder = m_calendar->home(u"Mirelo_Data"_s);
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(TextFile::writeLines(folder + u"/202612"_s, MonthFile::toLines(tables)));
}

void DayNoticeTest::flush()
{
    const QDBusMessage ask = QDBusMessage::createMethodCall(DesktopNotifier::kService, DesktopNotifier::kPath,
                                                            DesktopNotifier::kService, u"GetCapabilities"_s);
    const QDBusPendingCall call = m_client.asyncCall(ask);
    QTRY_VERIFY(call.isFinished());
    // The replies to the calendar's calls came before this one's; their handlers run now.
    QCoreApplication::processEvents();
}

Notices DayNoticeTest::received() const
{
    Notices notices;
    for (const FakeNotifications::Sent &sent : m_service->sent)
        notices << sent.summary << sent.body;
    return notices;
}

void DayNoticeTest::atLoginTellsTheSchedule_data()
{
    QTest::addColumn<bool>("atLogin");
    QTest::addColumn<bool>("tomorrow");
    QTest::addColumn<Schedules>("schedules");
    QTest::addColumn<Notices>("expected");
    const Schedules both{{12, u"歯医者 10時&%$#買い物"_s}, {13, u"会議"_s}};
    QTest::newRow("today") << true << false << both << Notices{u"今日の予定　12月12日(土)"_s, u"歯医者 10時\n買い物"_s};
    QTest::newRow("and tomorrow") << true << true << both
                                  << Notices{u"今日の予定　12月12日(土)"_s, u"歯医者 10時\n買い物"_s,
                                             u"明日の予定　12月13日(日)"_s, u"会議"_s};
    QTest::newRow("nothing planned today")
        << true << true << Schedules{{13, u"会議"_s}} << Notices{u"明日の予定　12月13日(日)"_s, u"会議"_s};
    QTest::newRow("markup in the note") << true << false << Schedules{{12, u"<b>A&B</b>"_s}}
                                        << Notices{u"今日の予定　12月12日(土)"_s, u"&lt;b&gt;A&amp;B&lt;/b&gt;"_s};
    QTest::newRow("started by hand") << false << true << both << Notices{};
}

void DayNoticeTest::atLoginTellsTheSchedule()
{
    QFETCH(bool, atLogin);
    QFETCH(bool, tomorrow);
    QFETCH(Schedules, schedules);
    QFETCH(Notices, expected);
    QVERIFY(m_service->serve(m_bus->connect(u"service%1"_s.arg(m_round))));
    writeDecember(schedules);
    auto w = m_calendar->start();
    w->showExtras({.tomorrowNotice = tomorrow});
    w->startNotices(atLogin);
    flush();

    QCOMPARE(received(), expected);
    for (const FakeNotifications::Sent &sent : m_service->sent) {
        QCOMPARE(sent.appName, u"Mirelo"_s);
        QVERIFY2(sent.actions.contains(u"default"_s), "a notice that cannot be clicked");
        QVERIFY(!sent.hints.value(u"desktop-entry"_s).toString().isEmpty());
    }
    QVERIFY(m_calendar->prompt.shown.isEmpty());
}

void DayNoticeTest::clickShowsItsDay()
{
    QVERIFY(m_service->serve(m_bus->connect(u"service%1"_s.arg(m_round))));
    writeDecember({{12, u"歯医者"_s}, {13, u"会議"_s}});
    auto w = m_calendar->start();
    w->showExtras({.tomorrowNotice = true});
    w->startNotices(true);
    flush();
    QCOMPARE(m_service->sent.size(), 2);

    w->showDay(QDate(2027, 3, 1));
    w->showMinimized();
    m_service->click(m_service->sent[1].id);
    m_service->close(m_service->sent[1].id);
    QTRY_COMPARE(w->currentDate(), QDate(2026, 12, 13));
    QVERIFY(!w->isMinimized());

    // Another button, another program's notice and a notice that went are no click on ours.
    w->showDay(QDate(2027, 3, 1));
    m_service->click(m_service->sent[0].id, u"other"_s);
    m_service->click(77);
    m_service->click(m_service->sent[1].id);
    flush();
    QCOMPARE(w->currentDate(), QDate(2027, 3, 1));
    m_service->click(m_service->sent[0].id);
    QTRY_COMPARE(w->currentDate(), QDate(2026, 12, 12));
}

void DayNoticeTest::newDayAndEvening()
{
    QVERIFY(m_service->serve(m_bus->connect(u"service%1"_s.arg(m_round))));
    writeDecember({{13, u"会議"_s}});
    auto w = m_calendar->start();
    w->showExtras({.eveningNotice = true});
    w->startNotices(false);
    auto *timer = child<QTimer>(*w, u"DayNoticeTimer"_s);
    QVERIFY(timer->isActive());
    QVERIFY(timer->interval() <= 60 * 1000);
    auto *notice = child<DayNotice>(*w);

    // Midnight passes while the calendar runs.
    m_calendar->clock.date = QDate(2026, 12, 13);
    m_calendar->clock.time = QTime(0, 0, 30);
    notice->check();
    flush();
    QCOMPARE(received(), (Notices{u"今日の予定　12月13日(日)"_s, u"会議"_s}));

    // The evening: the diary is empty, which is told once.
    m_calendar->clock.time = DayNotice::kEvening;
    notice->check();
    m_calendar->clock.time = DayNotice::kEvening.addSecs(60);
    notice->check();
    flush();
    QCOMPARE(m_service->sent.size(), 2);
    QVERIFY2(m_service->sent[1].summary.startsWith(u"今日の日記はまだ空です"_s),
             qPrintable(m_service->sent[1].summary));

    // The next evening the diary is typed, not yet saved: nothing to remind of.
    m_calendar->clock.date = QDate(2026, 12, 14);
    m_calendar->clock.time = QTime(20, 0);
    notice->check();
    w->showDay(QDate(2026, 12, 14));
    auto *diary = named<QPlainTextEdit>(*w, u"日記"_s);
    diary->setFocus();
    type(diary, u"書いた"_s);
    m_calendar->clock.time = DayNotice::kEvening;
    notice->check();
    flush();
    QCOMPARE(m_service->sent.size(), 2);
}

void DayNoticeTest::missingServiceSaysNothing()
{
    // The bus is there, the service is not: the call fails, and the user hears nothing of it.
    writeDecember({{12, u"歯医者"_s}});
    auto w = m_calendar->start();
    w->startNotices(true);
    flush();
    QVERIFY(m_calendar->prompt.shown.isEmpty());
    QVERIFY(m_service->sent.isEmpty());
    QVERIFY(w->isVisible());
}

QTEST_MAIN(DayNoticeTest)
#include "DayNoticeTest.moc"
