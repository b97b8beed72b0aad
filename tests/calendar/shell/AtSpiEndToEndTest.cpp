/*
 * Runs the built programs as separate processes on a private D-Bus session bus and an Xvfb
 * display, with Qt accessibility forced on. It reads them through a Python reader script that
 * prints one JSON object per line. initTestCase starts the bus and X server once and records their
 * addresses in m_env. Each test starts a program and the reader with startWithReader, and cleanup
 * ends both process groups. The reader's first line holds the tree and later lines what it heard,
 * which heard() narrows to table cells, while xdotool sends real key presses to the X server.
 */
#include "calendar/model/Holidays.h"
#include "calendar/model/MonthTables.h"
#include "common/DateText.h"
#include "common/TextFile.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <memory>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Sixty seconds, the limit for a first output line, for xdotool and for waiting on announcements;
// the reader's first answer gets twice this.
constexpr int kStartMs = 60000;

// A process in a group of its own, so that what it starts (the accessibility bus and its registry) ends with it.
std::unique_ptr<QProcess> startGroup(const QString &program, const QStringList &arguments,
                                     const QProcessEnvironment &env)
{
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(env);
    // Runs in the child between fork and exec: setpgid(0, 0) makes it the leader of a new group
    // whose id is its pid, so a kill on the negative pid reaches every process it starts.
    process->setChildProcessModifier([] { ::setpgid(0, 0); });
    process->start(program, arguments);
    return process;
}

void endGroup(QProcess &process)
{
    // A process already stopped is left alone; otherwise SIGTERM goes to the whole group, then
    // SIGKILL if it has not ended within 5 seconds.
    if (process.state() == QProcess::NotRunning)
        return;
    ::kill(-pid_t(process.processId()), SIGTERM);
    if (!process.waitForFinished(5000)) {
        ::kill(-pid_t(process.processId()), SIGKILL);
        process.waitForFinished(5000);
    }
}

// The first line a process prints, within the time allowed.
QString firstLine(QProcess &process)
{
    // Returns empty when nothing arrives within kStartMs. Once the process has exited it reads
    // whatever is left, which may be nothing; trimmed drops the newline.
    if (!QTest::qWaitFor([&] { return process.canReadLine() || process.state() == QProcess::NotRunning; }, kStartMs))
        return QString();
    return QString::fromUtf8(process.readLine()).trimmed();
}

} // namespace

// The programs on a real AT-SPI bus under Xvfb, with accessibility on from their start, as a screen reader that runs
// from login meets them: the tree it walks, and what it hears while the days are stepped through by keyboard.
class AtSpiEndToEndTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void treeOfEachProgram_data();
    void treeOfEachProgram();
    void arrowsSayTheDays();

private:
    // Starts the program and the reader; false with the reason in the log when either does not come up.
    bool startWithReader(const QString &program, const QStringList &arguments, bool listen);
    QJsonArray tree();
    QStringList heard() const;
    void press(const QString &keys);

    // The environment every child gets: the system one plus the bus address and display set in
    // initTestCase.
    QProcessEnvironment m_env;
    std::unique_ptr<QProcess> m_bus;
    std::unique_ptr<QProcess> m_display;
    std::unique_ptr<QProcess> m_program;
    std::unique_ptr<QProcess> m_reader;
    // Each JSON line from the reader in arrival order; the first is expected to hold the tree.
    QList<QJsonObject> m_said;
};

void AtSpiEndToEndTest::initTestCase()
{
    m_env = QProcessEnvironment::systemEnvironment();
    // --print-address=1 makes dbus-daemon write the bus address to its stdout, and -displayfd 1
    // makes Xvfb write its chosen display number there, so firstLine reads each.
    m_bus =
        startGroup(u"dbus-daemon"_s, {u"--session"_s, u"--nofork"_s, u"--nopidfile"_s, u"--print-address=1"_s}, m_env);
    const QString address = firstLine(*m_bus);
    QVERIFY2(!address.isEmpty(), "no session bus");
    m_display = startGroup(
        u"Xvfb"_s, {u"-displayfd"_s, u"1"_s, u"-screen"_s, u"0"_s, u"1024x768x24"_s, u"-nolisten"_s, u"tcp"_s}, m_env);
    const QString display = firstLine(*m_display);
    QVERIFY2(!display.isEmpty(), "no X server");
    // Set only after both are up; xcb with accessibility always on makes Qt register on this bus
    // from the start, and dropping WAYLAND_DISPLAY keeps a Wayland session from being picked.
    m_env.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, address);
    m_env.insert(u"DISPLAY"_s, u":"_s + display);
    m_env.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    m_env.insert(u"QT_LINUX_ACCESSIBILITY_ALWAYS_ON"_s, u"1"_s);
    m_env.remove(u"WAYLAND_DISPLAY"_s);
}

void AtSpiEndToEndTest::cleanupTestCase()
{
    // Display first, then the bus, the reverse of how they were started.
    for (QProcess *process : {m_display.get(), m_bus.get()}) {
        if (process)
            endGroup(*process);
    }
}

void AtSpiEndToEndTest::cleanup()
{
    // Reader before program after each test; clearing m_said makes the next test's first line the
    // tree again.
    for (QProcess *process : {m_reader.get(), m_program.get()}) {
        if (process)
            endGroup(*process);
    }
    m_said.clear();
}

bool AtSpiEndToEndTest::startWithReader(const QString &program, const QStringList &arguments, bool listen)
{
    // The program folder and the reader script come from two environment variables; standard error
    // of both goes straight to the test's own.
    m_program = startGroup(qEnvironmentVariable("MIRELO_PROGRAM_FOLDER") + u'/' + program, arguments, m_env);
    m_program->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QString reader = qEnvironmentVariable("MIRELO_SOURCE_DIR") + u"/tests/calendar/shell/atspi_reader.py"_s;
    m_reader = startGroup(u"/usr/bin/python3"_s, {reader, program, listen ? u"listen"_s : u"tree"_s}, m_env);
    m_reader->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    connect(m_reader.get(), &QProcess::readyReadStandardOutput, this, [this] {
        // A line that is not valid JSON becomes an empty object, not an error.
        while (m_reader->canReadLine())
            m_said.append(QJsonDocument::fromJson(m_reader->readLine()).object());
    });
    // The wait ends on the first line or when the reader exits; success needs that first object to
    // hold a tree key.
    const bool looked =
        QTest::qWaitFor([&] { return !m_said.isEmpty() || m_reader->state() == QProcess::NotRunning; }, 2 * kStartMs);
    if (!looked || !m_said.first().contains(u"tree"_s)) {
        qWarning() << "the reader said" << m_said;
        return false;
    }
    return true;
}

QJsonArray AtSpiEndToEndTest::tree()
{
    // An empty array when the reader has said nothing.
    return m_said.isEmpty() ? QJsonArray() : m_said.first().value(u"tree"_s).toArray();
}

QStringList AtSpiEndToEndTest::heard() const
{
    QStringList names;
    for (const QJsonObject &said : m_said) {
        // Only heard texts from table cells count.
        if (said.contains(u"heard"_s) && said.value(u"role"_s).toString() == u"table cell"_s)
            names << said.value(u"heard"_s).toString();
    }
    // std::unique drops consecutive repeats only, so A, A, B, A becomes A, B, A.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

void AtSpiEndToEndTest::press(const QString &keys)
{
    QProcess xdotool;
    xdotool.setProcessEnvironment(m_env);
    // The keys are split at spaces into separate xdotool key arguments, sent 50 ms apart; a
    // non-zero exit fails the test.
    xdotool.start(u"xdotool"_s, QStringList{u"key"_s, u"--delay"_s, u"50"_s} + keys.split(u' '));
    QVERIFY(xdotool.waitForFinished(kStartMs));
    QCOMPARE(xdotool.exitCode(), 0);
}

void AtSpiEndToEndTest::treeOfEachProgram_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("buttons");
    // Each row lists the push buttons the tree must contain by name; tavopage gets a page name as
    // its argument.
    QTest::newRow("tavo") << u"tavo"_s << QStringList()
                          << QStringList{u"印刷"_s, u"検索"_s, u"前月"_s, u"予定を閉じる"_s};
    QTest::newRow("tavopage") << u"tavopage"_s << QStringList{u"2026年12月16日_--時--分_会議"_s}
                              << QStringList{u"印刷"_s, u"サブページ削除"_s};
}

void AtSpiEndToEndTest::treeOfEachProgram()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, buttons);
    QVERIFY(QDir().mkpath(QDir::homePath() + u"/Mirelo_Data/Sub"_s));
    QVERIFY(startWithReader(program, arguments, false));
    QStringList unnamed;
    QStringList pushButtons;
    for (const QJsonValue &value : tree()) {
        const QJsonObject item = value.toObject();
        const QString name = item.value(u"name"_s).toString();
        // Only items that are both focusable and showing must carry a name.
        if (item.value(u"focusable"_s).toBool() && item.value(u"showing"_s).toBool() && name.trimmed().isEmpty())
            unnamed << item.value(u"role"_s).toString();
        if (item.value(u"role"_s).toString() == u"push button"_s)
            pushButtons << name;
        // Nothing is a bare image or an empty filler that stands for a control.
        QVERIFY2(item.value(u"role"_s).toString() != u"image"_s || !item.value(u"focusable"_s).toBool(),
                 qPrintable(name));
    }
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u", "_s)));
    for (const QString &button : buttons)
        QVERIFY2(pushButtons.contains(button), qPrintable(button + u" in "_s + pushButtons.join(u", "_s)));
    // The grid checks apply to tavo alone.
    if (program != u"tavo"_s)
        return;
    // The grid: a table of 42 cells, each saying its date.
    const QJsonArray items = tree();
    int table = -1;
    // The loop keeps overwriting, so the last table in tree order is taken, and the entry right
    // after it is expected to be its first cell.
    for (int i = 0; i < items.size(); ++i) {
        if (items[i].toObject().value(u"role"_s).toString() == u"table"_s)
            table = i;
    }
    QVERIFY2(table >= 0, "no table");
    QCOMPARE(items[table].toObject().value(u"name"_s).toString(), u"月のカレンダー"_s);
    QCOMPARE(items[table].toObject().value(u"children"_s).toInt(), 42);
    const QJsonObject firstCell = items[table + 1].toObject();
    QCOMPARE(firstCell.value(u"role"_s).toString(), u"table cell"_s);
    // The name must start with year, month and day followed by a single weekday character before
    // 曜日, for example 2026年11月1日 日曜日.
    QVERIFY2(QRegularExpression(u"^\\d{4}年\\d{1,2}月\\d{1,2}日 .曜日"_s)
                 .match(firstCell.value(u"name"_s).toString())
                 .hasMatch(),
             qPrintable(firstCell.value(u"name"_s).toString()));
}

void AtSpiEndToEndTest::arrowsSayTheDays()
{
    // Tomorrow has a schedule and a day setting; the program shows today, wherever the clock is.
    const QDate tomorrow = QDate::currentDate().addDays(1);
    MonthTables tables;
    // Tomorrow gets a schedule note and a day mark in the stored format, so its announcement gains
    // the suffixes built below.
    tables.scheduleText[tomorrow.day()] = u"memo"_s;
    tables.dayMarkText[tomorrow.day()] = u"記念日《4《"_s;
    const QString data = QDir::homePath() + u"/Mirelo_Data"_s;
    QVERIFY(QDir().mkpath(data + u"/Sub"_s));
    // The file is named by DateText::monthKey in the data folder the program reads at start.
    QVERIFY(TextFile::writeLines(data + u'/' + DateText::monthKey(tomorrow), MonthFile::toLines(tables)));

    QVERIFY(startWithReader(u"tavo"_s, {}, true));
    QTRY_VERIFY_WITH_TIMEOUT(m_said.size() > 1, kStartMs);
    // The reader's second line must report ready before any key is sent.
    QVERIFY2(m_said[1].value(u"ready"_s).toBool(), "the reader found no table");
    // The reader put the focus on the grid; keys go to the window that has it.
    QProcess focus;
    focus.setProcessEnvironment(m_env);
    // --sync makes xdotool wait until a window whose title matches the pattern exists and again
    // until it has the focus.
    focus.start(u"xdotool"_s, {u"search"_s, u"--sync"_s, u"--name"_s, u"^Mirelo\\["_s, u"windowfocus"_s, u"--sync"_s});
    QVERIFY(focus.waitForFinished(kStartMs));
    // The registry tells the program about the reader's listener on its own time: step until something is heard.
    QVERIFY(QTest::qWaitFor(
        [&] {
            // Right then Left returns to today each round, so repeated tries leave the selection
            // where it began; m_said is cleared afterwards so only the next moves count.
            press(u"Right Left"_s);
            return !heard().isEmpty();
        },
        kStartMs));
    m_said.clear();

    press(u"Right"_s);
    QString holiday;
    // dayColour fills holiday with the day's holiday name, if any, which the expected name then
    // carries after the weekday.
    Holidays::dayColour(tomorrow, holiday);
    const QString tomorrowName = u"%1年%2月%3日 %4曜日"_s.arg(tomorrow.year())
                                     .arg(tomorrow.month())
                                     .arg(tomorrow.day())
                                     .arg(DateText::weekdayChar(tomorrow)) +
                                 (holiday.isEmpty() ? QString() : u' ' + holiday) + u" 日の設定 記念日 予定あり"_s;
    QTRY_VERIFY_WITH_TIMEOUT(heard().contains(tomorrowName), kStartMs);

    // The first of the month, then month by month to New Year's Day.
    press(u"ctrl+Home"_s);
    for (int month = tomorrow.month(); month <= 12; ++month)
        press(u"Next"_s);
    const QDate newYear(tomorrow.year() + 1, 1, 1);
    const QString newYearName = u"%1年1月1日 %2曜日 元日"_s.arg(newYear.year()).arg(DateText::weekdayChar(newYear));
    QTRY_VERIFY_WITH_TIMEOUT(heard().contains(newYearName), kStartMs);
    // The last distinct name heard must be New Year's Day, so nothing was announced after the
    // final press.
    QVERIFY2(heard().last() == newYearName, qPrintable(heard().join(u" | "_s)));
}

// The test process itself needs no GUI; the windows live in the child processes.
QTEST_GUILESS_MAIN(AtSpiEndToEndTest)
#include "AtSpiEndToEndTest.moc"
