/*
 * Runs the built tavo program as a separate process against throwaway folders and checks what can
 * be seen from outside: how it ends on signals, how a second start behaves, what it leaves on disk
 * and what its command-line options print. init copies the program into a fresh temporary tree and
 * builds m_env so that HOME, XDG_CONFIG_HOME and XDG_RUNTIME_DIR point into that tree, so each
 * test starts with no data and no lock held. startTavo launches with that environment. Tests that
 * leave a process alive hand it to m_processes so that cleanup ends it. waitUntilReady polls for
 * the Sub data folder, which shows that start-up has got far enough for signals to be handled.
 */
#include "common/DateText.h"
#include "common/TextFile.h"
#include "support/TypingDisplay.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace Qt::StringLiterals;

// Starts the real calendar program from a program folder of its own.
class TavoEndToEndTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void signalEndsThroughShutdown_data();
    void signalEndsThroughShutdown();
    void secondStartEndsAndLeavesTheFirstRunning();
    void secondStartBringsTheFirstForward_data();
    void secondStartBringsTheFirstForward();
    void notesOnDiskSurviveARun();
    void answersARefreshFromAnotherProcess();
    void signalDuringStartUpMessageEndsTheProgram();
    void argumentsNeverReachQt();
    void optionAnswersWithoutDisplay_data();
    void optionAnswersWithoutDisplay();
    void koyomiAnswersWithoutDisplay_data();
    void koyomiAnswersWithoutDisplay();
    void koyomiWithoutDateIsToday();

private:
    // Waits only until the process has started, not until start-up is finished. The default
    // forwards both output channels to the test's own console.
    std::unique_ptr<QProcess> startTavo(const QStringList &arguments = {},
                                        QProcess::ProcessChannelMode channels = QProcess::ForwardedChannels);
    bool waitUntilReady();
    // Built from today's date on each call, under the test's own home.
    QString monthFile() const { return m_home + u"/Mirelo_Data/"_s + DateText::monthKey(QDate::currentDate()); }

    // Root of the copied program, home and config folders. It is replaced in each init, and the
    // QTemporaryDir deletes the previous tree.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Used as XDG_RUNTIME_DIR. secondStartBringsTheFirstForward builds its lock and socket inside
    // it, and optionAnswersWithoutDisplay expects it to stay empty.
    std::unique_ptr<QTemporaryDir> m_runtime;
    QString m_program;
    QString m_home;
    QProcessEnvironment m_env;
    // Processes a test leaves running on purpose. A test that ends its process itself keeps the
    // process in a local unique_ptr instead.
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

void TavoEndToEndTest::init()
{
    // A new root for each test means that no data, config or lock carries over from the previous
    // test.
    m_dir = std::make_unique<QTemporaryDir>();
    const QString root = m_dir->path();
    QDir().mkpath(root + u"/Mirelo"_s);
    m_program = root + u"/Mirelo/tavo"_s;
    // QFile::copy does not overwrite, and the target folder was just made, so a false result means
    // the source named by MIRELO_PROGRAM_FOLDER is missing.
    QVERIFY(QFile::copy(qEnvironmentVariable("MIRELO_PROGRAM_FOLDER") + u"/tavo"_s, m_program));
    m_home = root + u"/home"_s;
    for (const QString &folder : {u"home"_s, u"config"_s, u"runtime"_s})
        QDir().mkpath(root + u'/' + folder);
    QFile::setPermissions(root + u"/runtime"_s,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Starts from the test's own environment so that display and platform variables still reach
    // the calendar. Only the folder variables are redirected.
    m_env = QProcessEnvironment::systemEnvironment();
    m_env.insert(u"HOME"_s, m_home);
    m_env.insert(u"XDG_CONFIG_HOME"_s, root + u"/config"_s);
    // Socket paths must stay short: the runtime folder lives directly in /tmp.
    m_runtime = std::make_unique<QTemporaryDir>(u"/tmp/mr-XXXXXX"_s);
    m_env.insert(u"XDG_RUNTIME_DIR"_s, m_runtime->path());
}

void TavoEndToEndTest::cleanup()
{
    for (auto &process : m_processes) {
        // kill sends SIGKILL, so these processes never go through the calendar's shutdown. No file
        // is checked after cleanup.
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished();
        }
    }
    // Destroys the QProcess objects, so the next test starts with an empty list.
    m_processes.clear();
}

std::unique_ptr<QProcess> TavoEndToEndTest::startTavo(const QStringList &arguments,
                                                      QProcess::ProcessChannelMode channels)
{
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(m_env);
    process->setProcessChannelMode(channels);
    process->start(m_program, arguments);
    process->waitForStarted();
    return process;
}

// The data folders appear during start-up; a signal sent after that is handled once the window is up.
bool TavoEndToEndTest::waitUntilReady()
{
    // qWaitFor keeps the event loop running for up to 30 seconds. It returns false if start-up
    // never created the folder.
    return QTest::qWaitFor([&] { return QFileInfo(m_home + u"/Mirelo_Data/Sub"_s).isDir(); }, 30000);
}

void TavoEndToEndTest::signalEndsThroughShutdown_data()
{
    // Both rows expect the same outcome: a normal exit with code 0 and a complete month file.
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGHUP") << SIGHUP;
}

void TavoEndToEndTest::signalEndsThroughShutdown()
{
    QFETCH(int, signal);
    auto tavo = startTavo();
    QVERIFY(waitUntilReady());
    // Start-up also creates the config folder under XDG_CONFIG_HOME. This is checked before the
    // signal, so a missing folder is not blamed on shutdown.
    QVERIFY(QFileInfo(m_dir->path() + u"/config/Mirelo"_s).isDir());
    ::kill(pid_t(tavo->processId()), signal);
    QVERIFY(tavo->waitForFinished(30000));
    // A signal's default action would end the process as a crash. NormalExit with code 0 shows
    // that the calendar caught the signal and left through its own shutdown.
    QCOMPARE(tavo->exitStatus(), QProcess::NormalExit);
    QCOMPARE(tavo->exitCode(), 0);
    // There was no month file before the run, so this one was written on the way out: 126 lines,
    // with the marker at index 63 that notesOnDiskSurviveARun also writes.
    const auto lines = TextFile::readLines(monthFile());
    QVERIFY(lines);
    QCOMPARE(lines->size(), 126);
    QCOMPARE(lines->at(63), u"Ver.14"_s);
}

void TavoEndToEndTest::secondStartEndsAndLeavesTheFirstRunning()
{
    auto first = startTavo();
    QVERIFY(waitUntilReady());
    // Uses the same environment, so it finds the same runtime folder and lock as the first start.
    auto second = startTavo();
    QVERIFY(second->waitForFinished(30000));
    QCOMPARE(second->exitCode(), 0);
    // The first start must still be running after the second has ended. It is moved to m_processes
    // so that cleanup kills it.
    QCOMPARE(first->state(), QProcess::Running);
    m_processes.push_back(std::move(first));
}

void TavoEndToEndTest::secondStartBringsTheFirstForward_data()
{
    // The four bytes written back to the second start once its request has arrived. Only the first
    // byte differs between the rows.
    QTest::addColumn<QByteArray>("answer");
    QTest::newRow("came forward") << QByteArray("\x01\x00\x00\x00", 4);
    // Native Wayland lets no program raise itself: the running calendar answers that it could not.
    QTest::newRow("could not come forward") << QByteArray("\x00\x00\x00\x00", 4);
}

void TavoEndToEndTest::secondStartBringsTheFirstForward()
{
    QFETCH(QByteArray, answer);
    // This test stands in for the running calendar: it holds the single-instance lock and listens on the title.
    const QString folder = m_runtime->path() + u"/mirelo"_s;
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    QLockFile lock(folder + u"/tavo.lock"_s);
    // tryLock(0) fails at once if the lock is already held, so the test stops here instead of
    // competing with another calendar.
    QVERIFY(lock.tryLock(0));
    // The server name is the hex SHA-256 of the UTF-8 window title, placed in the lock's folder.
    // The second start has to work out the same name to connect.
    const QByteArray hash =
        QCryptographicHash::hash(u"Mirelo[Ombrelアプリ]"_s.toUtf8(), QCryptographicHash::Sha256).toHex();
    QLocalServer running;
    QVERIFY(running.listen(folder + u'/' + QString::fromLatin1(hash)));
    // Collects every byte the second start sends, over however many reads it takes.
    QByteArray request;
    connect(&running, &QLocalServer::newConnection, &running, [&] {
        QLocalSocket *peer = running.nextPendingConnection();
        // request and answer are captured by reference. This lambda only runs while the waits
        // below pump the event loop, so both are still alive.
        connect(peer, &QLocalSocket::readyRead, peer, [&request, &answer, peer] {
            request += peer->readAll();
            // Answers as soon as four bytes have arrived. The whole request is compared at the
            // end, so extra bytes still fail the test.
            if (request.size() >= 4) {
                peer->write(answer);
                peer->flush();
            }
        });
    });

    // Only standard output is forwarded. Standard error stays in the QProcess so the message below
    // can be read from it.
    auto second = startTavo({}, QProcess::ForwardedOutputChannel);
    // A first answer byte of 0 is the "could not come forward" row.
    if (answer.at(0) == 0) {
        // Said at once, on the console and in a box that waits for the user; the box is not this test's to answer.
        QByteArray said;
        // readAllStandardError drains what it returns, so said has to build up across the retries.
        // The retries also keep the event loop running, which lets the server above answer.
        QTRY_VERIFY_WITH_TIMEOUT((said += second->readAllStandardError()).contains("Mireloはすでに起動しています"),
                                 10000);
        second->kill();
        second->waitForFinished();
    } else {
        // After a positive answer the second start must exit by itself with code 0.
        QTRY_VERIFY_WITH_TIMEOUT(second->state() == QProcess::NotRunning, 30000);
        QCOMPARE(second->exitCode(), 0);
    }
    // Operation 2, "come to the front", and nothing else.
    QCOMPARE(request, QByteArray("\x02\x00\x00\x00", 4));
}

void TavoEndToEndTest::notesOnDiskSurviveARun()
{
    QDir().mkpath(m_home + u"/Mirelo_Data"_s);
    // 126 empty lines, the length the calendar writes for a month. Index 63 carries the same
    // marker checked in signalEndsThroughShutdown.
    QStringList lines(126);
    lines[63] = u"Ver.14"_s;
    // Fills the odd indices for days 1 to 28: day d goes to index 1 + 2 × (d − 1), so day 3 lands
    // at index 5. The text mixes ASCII symbols with full-width characters.
    for (int d = 1; d <= 28; ++d)
        lines[1 + 2 * (d - 1)] = u"予定%1#$%&会議&%$#～"_s.arg(d);
    lines[64] = u"記念日《4《"_s;
    QVERIFY(TextFile::writeLines(monthFile(), lines));
    QFile original(monthFile());
    QVERIFY(original.open(QIODevice::ReadOnly));
    // The bytes are read back from disk rather than rebuilt. The comparisons below therefore check
    // that the calendar writes exactly what TextFile wrote, including encoding and line ends.
    const QByteArray bytes = original.readAll();

    auto tavo = startTavo();
    QVERIFY(waitUntilReady());
    ::kill(pid_t(tavo->processId()), SIGTERM);
    QVERIFY(tavo->waitForFinished(30000));

    QFile written(monthFile());
    QVERIFY(written.open(QIODevice::ReadOnly));
    // A run that only loads the month and is then ended by SIGTERM must leave the file
    // byte-for-byte unchanged.
    QCOMPARE(written.readAll(), bytes);
    // A copy with the same name and the same bytes must also appear under Bak.
    QFile backup(m_home + u"/Mirelo_Data/Bak/"_s + DateText::monthKey(QDate::currentDate()));
    QVERIFY(backup.open(QIODevice::ReadOnly));
    QCOMPARE(backup.readAll(), bytes);
}

void TavoEndToEndTest::answersARefreshFromAnotherProcess()
{
    auto tavo = startTavo();
    QVERIFY(waitUntilReady());
    QProcess sender;
    // Uses m_env so the sender finds the calendar through the same runtime folder.
    sender.setProcessEnvironment(m_env);
    sender.start(qEnvironmentVariable("MIRELO_STAND_INS") + u"/send_remote_key"_s,
                 {u"Mirelo[Ombrelアプリ]"_s, u"122_2"_s});
    QVERIFY(sender.waitForFinished(30000));
    // Delivered and answered after the calendar's handler ran.
    QCOMPARE(sender.exitCode(), 0);
    // The calendar must still be running after handling the key. It is handed to cleanup to end.
    QCOMPARE(tavo->state(), QProcess::Running);
    m_processes.push_back(std::move(tavo));
}

void TavoEndToEndTest::signalDuringStartUpMessageEndsTheProgram()
{
    // An empty month file without a backup: start-up stops at the damage warning until it is answered.
    QDir().mkpath(m_home + u"/Mirelo_Data/Bak"_s);
    QFile damaged(monthFile());
    // Opening with WriteOnly creates the file or cuts it to zero bytes, which gives the empty
    // month file.
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.close();

    // On a display of its own, where the warning can be seen to be up.
    if (!TypingDisplay::available())
        QSKIP("needs Xvfb and xdotool");
    TypingDisplay display;
    QVERIFY(display.startServer());
    if (display.shownBoxes(0) < 0) // no process has the id 0: this only asks for xprop
        QSKIP("needs xprop");
    // Only these two variables are taken from the private display. The rest of m_env stays as init
    // set it.
    for (const QString &variable : {u"DISPLAY"_s, u"QT_QPA_PLATFORM"_s})
        m_env.insert(variable, display.environment().value(variable));

    auto tavo = startTavo();
    // The warning: the calendar's own window shows only once start-up is through.
    QTRY_COMPARE_WITH_TIMEOUT(display.shownBoxes(tavo->processId()), 1, 30000);
    ::kill(pid_t(tavo->processId()), SIGTERM);
    // If the calendar ignores the signal, it is handed to m_processes before QVERIFY2 returns from
    // the test, so cleanup still kills it.
    const bool ended = tavo->waitForFinished(15000);
    if (!ended)
        m_processes.push_back(std::move(tavo));
    QVERIFY2(ended, "the calendar went on running after the signal");
    // Exit code 0 shows that the signal ended the program through its normal exit while the
    // warning box was still open.
    QCOMPARE(tavo->exitCode(), 0);
    // The start-up state was saved on the way out, and the damaged file kept aside first.
    QVERIFY(QFileInfo::exists(m_dir->path() + u"/config/Mirelo/tavo.ini"_s));
    // The empty file has been replaced by a full 126-line month, and exactly one file matching
    // *-damaged-* sits in Bak.
    QCOMPARE(TextFile::readLines(monthFile())->size(), 126);
    QCOMPARE(QDir(m_home + u"/Mirelo_Data/Bak"_s).entryList({u"*-damaged-*"_s}).size(), 1);
}

void TavoEndToEndTest::argumentsNeverReachQt()
{
    // Qt would look for this platform and give up; the calendar ignores arguments and runs on the usual one.
    auto tavo = startTavo({u"-platform"_s, u"no-such-platform"_s});
    // Reaching the data folder shows that the calendar got through start-up on the default
    // platform despite the argument.
    QVERIFY(waitUntilReady());
    ::kill(pid_t(tavo->processId()), SIGTERM);
    QVERIFY(tavo->waitForFinished(30000));
    // A normal exit with code 0 also shows that the argument was not handed to the platform
    // start-up.
    QCOMPARE(tavo->exitStatus(), QProcess::NormalExit);
    QCOMPARE(tavo->exitCode(), 0);
}

void TavoEndToEndTest::optionAnswersWithoutDisplay_data()
{
    // expected only has to appear somewhere in standard output, so the help row checks just the
    // usage line.
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("expected");
    QTest::newRow("help") << u"--help"_s << u"使い方: tavo [--help | --version | --koyomi [YYYY-MM-DD] | --at-login]"_s;
    QTest::newRow("version") << u"--version"_s << u"tavo 23.1\n"_s;
}

void TavoEndToEndTest::optionAnswersWithoutDisplay()
{
    QFETCH(QString, option);
    QFETCH(QString, expected);
    // With no display variables, any attempt to open a window would fail. A clean exit therefore
    // shows that the option was answered before any display was needed.
    for (const char *variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        m_env.remove(QString::fromLatin1(variable));
    QProcess tavo;
    tavo.setProcessEnvironment(m_env);
    tavo.start(m_program, {option});
    QVERIFY(tavo.waitForFinished(30000));
    QCOMPARE(tavo.exitStatus(), QProcess::NormalExit);
    QCOMPARE(tavo.exitCode(), 0);
    QVERIFY(QString::fromUtf8(tavo.readAllStandardOutput()).contains(expected));
    // Standard error must be completely empty, not just free of errors.
    QCOMPARE(tavo.readAllStandardError(), QByteArray());
    // Nothing started: no data folder, no single-instance lock.
    QVERIFY(!QFileInfo::exists(m_home + u"/Mirelo_Data"_s));
    // Also no socket or other entry of any kind in the runtime folder.
    QCOMPARE(QDir(m_runtime->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

void TavoEndToEndTest::koyomiAnswersWithoutDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("output"); // stdout when the status is 0, else the start of stderr

    // Builds the argument list "--koyomi DATE" for one row.
    const auto day = [](const char *date) { return QStringList{u"--koyomi"_s, QString::fromLatin1(date)}; };
    // The hard cases of the lunar calendar: leap months, and 2033, where the rules alone decide nothing.
    QTest::newRow("2012 leap 3") << day("2012-04-21") << 0 << u"2012-04-21\t平成24年\t土曜日\t旧閏3月1日\t先負\t\t\n"_s;
    QTest::newRow("2014 leap 9") << day("2014-10-24") << 0 << u"2014-10-24\t平成26年\t金曜日\t旧閏9月1日\t先負\t\t\n"_s;
    QTest::newRow("2017 leap 5") << day("2017-06-24") << 0 << u"2017-06-24\t平成29年\t土曜日\t旧閏5月1日\t大安\t\t\n"_s;
    QTest::newRow("2020 leap 4") << day("2020-05-23") << 0 << u"2020-05-23\t令和2年\t土曜日\t旧閏4月1日\t仏滅\t\t\n"_s;
    QTest::newRow("2023 leap 2") << day("2023-03-22") << 0 << u"2023-03-22\t令和5年\t水曜日\t旧閏2月1日\t友引\t\t\n"_s;
    QTest::newRow("2033 solstice") << day("2033-12-21") << 0
                                   << u"2033-12-21\t令和15年\t水曜日\t旧11月30日\t仏滅\t冬至\t\n"_s;
    QTest::newRow("2033 leap 11") << day("2033-12-22") << 0
                                  << u"2033-12-22\t令和15年\t木曜日\t旧閏11月1日\t大安\t\t\n"_s;
    QTest::newRow("2034 month 12") << day("2034-01-20") << 0
                                   << u"2034-01-20\t令和16年\t金曜日\t旧12月1日\t赤口\t大寒\t\n"_s;
    // A seasonal day, a holiday on a solar term, the first day of an era.
    QTest::newRow("setsubun 2021") << day("2021-02-02") << 0
                                   << u"2021-02-02\t令和3年\t火曜日\t旧12月21日\t友引\t節分\t\n"_s;
    // Here the same term appears both in the seasonal field and in the holiday field.
    QTest::newRow("equinox holiday") << day("2024-03-20") << 0
                                     << u"2024-03-20\t令和6年\t水曜日\t旧2月11日\t赤口\t春分\t春分\n"_s;
    QTest::newRow("reiwa 1") << day("2019-05-01") << 0
                             << u"2019-05-01\t令和元年\t水曜日\t旧3月27日\t大安\t\t即位の日\n"_s;
    // Error rows expect exit code 2, and only the start of standard error is compared.
    QTest::newRow("outside the years") << day("2101-01-01") << 2 << u"暦は 2000-01-01 から"_s;
    // 30 February gets the same message as a badly shaped date, so the check covers a real
    // calendar date and not just the pattern.
    QTest::newRow("no such date") << day("2026-02-30") << 2 << u"日付は YYYY-MM-DD の形で"_s;
    QTest::newRow("short form") << day("2026-5-3") << 2 << u"日付は YYYY-MM-DD の形で"_s;
    // More than one date gets the usage message instead of a date error.
    QTest::newRow("two dates") << QStringList{u"--koyomi"_s, u"2026-05-03"_s, u"2026-05-04"_s} << 2
                               << u"使い方: tavo --koyomi"_s;
}

void TavoEndToEndTest::koyomiAnswersWithoutDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, output);
    for (const char *variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        m_env.remove(QString::fromLatin1(variable));
    QProcess tavo;
    tavo.setProcessEnvironment(m_env);
    tavo.start(m_program, arguments);
    QVERIFY(tavo.waitForFinished(30000));
    QCOMPARE(tavo.exitStatus(), QProcess::NormalExit);
    QCOMPARE(tavo.exitCode(), status);
    // Success must print exactly the expected line and nothing on standard error. Failure must
    // print nothing on standard output.
    if (status == 0) {
        QCOMPARE(QString::fromUtf8(tavo.readAllStandardOutput()), output);
        QCOMPARE(tavo.readAllStandardError(), QByteArray());
    } else {
        QCOMPARE(tavo.readAllStandardOutput(), QByteArray());
        QVERIFY(QString::fromUtf8(tavo.readAllStandardError()).startsWith(output));
    }
    // Neither success nor failure may create the data folder.
    QVERIFY(!QFileInfo::exists(m_home + u"/Mirelo_Data"_s));
}

void TavoEndToEndTest::koyomiWithoutDateIsToday()
{
    const QDate before = QDate::currentDate();
    // Started with the inherited environment rather than m_env. Only the printed line is checked.
    QProcess tavo;
    tavo.start(m_program, {u"--koyomi"_s});
    QVERIFY(tavo.waitForFinished(30000));
    QCOMPARE(tavo.exitCode(), 0);
    const QString line = QString::fromUtf8(tavo.readAllStandardOutput());
    // Midnight may pass while it runs.
    QVERIFY2(line.startsWith(before.toString(u"yyyy-MM-dd\t"_s)) ||
                 line.startsWith(QDate::currentDate().toString(u"yyyy-MM-dd\t"_s)),
             qPrintable(line));
    // Six tabs means the seven fields seen in the dated rows.
    QCOMPARE(line.count(u'\t'), 6);
}

// The test runs no widgets of its own, so QCoreApplication is enough to give QLocalServer and
// QProcess their event loop.
QTEST_GUILESS_MAIN(TavoEndToEndTest)
#include "TavoEndToEndTest.moc"
