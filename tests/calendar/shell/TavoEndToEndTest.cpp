#include "common/DateText.h"
#include "common/TextFile.h"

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
    void secondStartBringsTheFirstForward();
    void notesOnDiskSurviveARun();
    void answersARefreshFromAnotherProcess();
    void signalDuringStartUpMessageEndsTheProgram();
    void argumentsNeverReachQt();
    void optionAnswersWithoutDisplay_data();
    void optionAnswersWithoutDisplay();

private:
    std::unique_ptr<QProcess> startTavo(const QStringList &arguments = {});
    bool waitUntilReady();
    QString monthFile() const { return m_home + u"/Mirelo_Data/"_s + DateText::monthKey(QDate::currentDate()); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QTemporaryDir> m_runtime;
    QString m_program;
    QString m_home;
    QProcessEnvironment m_env;
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

void TavoEndToEndTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    const QString root = m_dir->path();
    QDir().mkpath(root + u"/Mirelo"_s);
    m_program = root + u"/Mirelo/tavo"_s;
    QVERIFY(QFile::copy(qEnvironmentVariable("MIRELO_PROGRAM_FOLDER") + u"/tavo"_s, m_program));
    m_home = root + u"/home"_s;
    for (const QString &folder : {u"home"_s, u"config"_s, u"runtime"_s})
        QDir().mkpath(root + u'/' + folder);
    QFile::setPermissions(root + u"/runtime"_s,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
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
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished();
        }
    }
    m_processes.clear();
}

std::unique_ptr<QProcess> TavoEndToEndTest::startTavo(const QStringList &arguments)
{
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(m_env);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start(m_program, arguments);
    process->waitForStarted();
    return process;
}

// The data folders appear during start-up; a signal sent after that is handled once the window is up.
bool TavoEndToEndTest::waitUntilReady()
{
    return QTest::qWaitFor([&] { return QFileInfo(m_home + u"/Mirelo_Data/Sub"_s).isDir(); }, 30000);
}

void TavoEndToEndTest::signalEndsThroughShutdown_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGHUP") << SIGHUP;
}

void TavoEndToEndTest::signalEndsThroughShutdown()
{
    QFETCH(int, signal);
    auto tavo = startTavo();
    QVERIFY(waitUntilReady());
    QVERIFY(QFileInfo(m_dir->path() + u"/config/Mirelo"_s).isDir());
    ::kill(pid_t(tavo->processId()), signal);
    QVERIFY(tavo->waitForFinished(30000));
    QCOMPARE(tavo->exitStatus(), QProcess::NormalExit);
    QCOMPARE(tavo->exitCode(), 0);
    const auto lines = TextFile::readLines(monthFile());
    QVERIFY(lines);
    QCOMPARE(lines->size(), 126);
    QCOMPARE(lines->at(63), u"Ver.14"_s);
}

void TavoEndToEndTest::secondStartEndsAndLeavesTheFirstRunning()
{
    auto first = startTavo();
    QVERIFY(waitUntilReady());
    auto second = startTavo();
    QVERIFY(second->waitForFinished(30000));
    QCOMPARE(second->exitCode(), 0);
    QCOMPARE(first->state(), QProcess::Running);
    m_processes.push_back(std::move(first));
}

void TavoEndToEndTest::secondStartBringsTheFirstForward()
{
    // This test stands in for the running calendar: it holds the single-instance lock and listens on the title.
    const QString folder = m_runtime->path() + u"/mirelo"_s;
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    QLockFile lock(folder + u"/tavo.lock"_s);
    QVERIFY(lock.tryLock(0));
    const QByteArray hash =
        QCryptographicHash::hash(u"Mirelo[Ombrelアプリ]"_s.toUtf8(), QCryptographicHash::Sha256).toHex();
    QLocalServer running;
    QVERIFY(running.listen(folder + u'/' + QString::fromLatin1(hash)));
    QByteArray request;
    connect(&running, &QLocalServer::newConnection, &running, [&] {
        QLocalSocket *peer = running.nextPendingConnection();
        connect(peer, &QLocalSocket::readyRead, peer, [&request, peer] {
            request += peer->readAll();
            if (request.size() >= 4) {
                peer->write(QByteArray("\x01\x00\x00\x00", 4));
                peer->flush();
            }
        });
    });

    auto second = startTavo();
    QTRY_VERIFY_WITH_TIMEOUT(second->state() == QProcess::NotRunning, 30000);
    QCOMPARE(second->exitCode(), 0);
    // Operation 2, "come to the front", and nothing else.
    QCOMPARE(request, QByteArray("\x02\x00\x00\x00", 4));
}

void TavoEndToEndTest::notesOnDiskSurviveARun()
{
    QDir().mkpath(m_home + u"/Mirelo_Data"_s);
    QStringList lines(126);
    lines[63] = u"Ver.14"_s;
    for (int d = 1; d <= 28; ++d)
        lines[1 + 2 * (d - 1)] = u"予定%1#$%&会議&%$#～"_s.arg(d);
    lines[64] = u"記念日《4《"_s;
    QVERIFY(TextFile::writeLines(monthFile(), lines));
    QFile original(monthFile());
    QVERIFY(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();

    auto tavo = startTavo();
    QVERIFY(waitUntilReady());
    ::kill(pid_t(tavo->processId()), SIGTERM);
    QVERIFY(tavo->waitForFinished(30000));

    QFile written(monthFile());
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), bytes);
    QFile backup(m_home + u"/Mirelo_Data/Bak/"_s + DateText::monthKey(QDate::currentDate()));
    QVERIFY(backup.open(QIODevice::ReadOnly));
    QCOMPARE(backup.readAll(), bytes);
}

void TavoEndToEndTest::answersARefreshFromAnotherProcess()
{
    auto tavo = startTavo();
    QVERIFY(waitUntilReady());
    QProcess sender;
    sender.setProcessEnvironment(m_env);
    sender.start(qEnvironmentVariable("MIRELO_STAND_INS") + u"/send_remote_key"_s,
                 {u"Mirelo[Ombrelアプリ]"_s, u"122_2"_s});
    QVERIFY(sender.waitForFinished(30000));
    // Delivered and answered after the calendar's handler ran.
    QCOMPARE(sender.exitCode(), 0);
    QCOMPARE(tavo->state(), QProcess::Running);
    m_processes.push_back(std::move(tavo));
}

void TavoEndToEndTest::signalDuringStartUpMessageEndsTheProgram()
{
    // An empty month file without a backup: start-up stops at the damage warning until it is answered.
    QDir().mkpath(m_home + u"/Mirelo_Data/Bak"_s);
    QFile damaged(monthFile());
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.close();

    auto tavo = startTavo();
    QVERIFY(waitUntilReady());
    QTest::qWait(1500); // the warning is up by now
    ::kill(pid_t(tavo->processId()), SIGTERM);
    const bool ended = tavo->waitForFinished(15000);
    if (!ended)
        m_processes.push_back(std::move(tavo));
    QVERIFY2(ended, "the calendar went on running after the signal");
    QCOMPARE(tavo->exitCode(), 0);
    // The start-up state was saved on the way out, and the damaged file kept aside first.
    QVERIFY(QFileInfo::exists(m_dir->path() + u"/config/Mirelo/tavo.ini"_s));
    QCOMPARE(TextFile::readLines(monthFile())->size(), 126);
    QCOMPARE(QDir(m_home + u"/Mirelo_Data/Bak"_s).entryList({u"*-damaged-*"_s}).size(), 1);
}

void TavoEndToEndTest::argumentsNeverReachQt()
{
    // Qt would look for this platform and give up; the calendar ignores arguments and runs on the usual one.
    auto tavo = startTavo({u"-platform"_s, u"no-such-platform"_s});
    QVERIFY(waitUntilReady());
    ::kill(pid_t(tavo->processId()), SIGTERM);
    QVERIFY(tavo->waitForFinished(30000));
    QCOMPARE(tavo->exitStatus(), QProcess::NormalExit);
    QCOMPARE(tavo->exitCode(), 0);
}

void TavoEndToEndTest::optionAnswersWithoutDisplay_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("expected");
    QTest::newRow("help") << u"--help"_s << u"使い方: tavo [--help | --version]"_s;
    QTest::newRow("version") << u"--version"_s << u"tavo 23.01\n"_s;
}

void TavoEndToEndTest::optionAnswersWithoutDisplay()
{
    QFETCH(QString, option);
    QFETCH(QString, expected);
    for (const char *variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        m_env.remove(QString::fromLatin1(variable));
    QProcess tavo;
    tavo.setProcessEnvironment(m_env);
    tavo.start(m_program, {option});
    QVERIFY(tavo.waitForFinished(30000));
    QCOMPARE(tavo.exitStatus(), QProcess::NormalExit);
    QCOMPARE(tavo.exitCode(), 0);
    QVERIFY(QString::fromUtf8(tavo.readAllStandardOutput()).contains(expected));
    QCOMPARE(tavo.readAllStandardError(), QByteArray());
    // Nothing started: no data folder, no single-instance lock.
    QVERIFY(!QFileInfo::exists(m_home + u"/Mirelo_Data"_s));
    QCOMPARE(QDir(m_runtime->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

QTEST_GUILESS_MAIN(TavoEndToEndTest)
#include "TavoEndToEndTest.moc"
