/*
 * Runs a Radicale CalDAV server as a python3 child process for one test, together with a helper
 * that runs the phone.py script against it. The constructor writes the plain-text user file and
 * picks the port before any start. start passes every setting on the command line, and stop kills
 * the process. The temporary folder lives as long as the object, so a later start finds the same
 * store and port. The server and the script log in with the same two constants, which the script
 * receives through environment variables.
 */
#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

// A real CalDAV server for one test: Debian's Radicale on 127.0.0.1 on a free port, with its own folder and one
// user, started and stopped within bounded time. It can be stopped and started again on the same port and folder,
// as a server that goes away and comes back.
class RadicaleServer
{
public:
    // Read by the user file and by phone(), so server and script share one account.
    static inline const QString kUser = QStringLiteral("hanako");
    static inline const QString kPassword = QStringLiteral("himitsu");

    RadicaleServer()
    {
        // One "name:password" line, read with the plain htpasswd encryption given in start.
        QFile users(m_folder.filePath(QStringLiteral("users")));
        if (users.open(QIODevice::WriteOnly))
            users.write((kUser + u':' + kPassword + u'\n').toUtf8());
        // Listening on port 0 gets a free port from the system. The probe closes when it leaves
        // scope, so the port is free but not reserved when the server binds it later. If listen
        // fails, m_port stays 0.
        QTcpServer probe;
        if (probe.listen(QHostAddress::LocalHost, 0))
            m_port = probe.serverPort();
    }
    ~RadicaleServer() { stop(); }

    // True when the server answers within the bound.
    bool start()
    {
        // Merged so that the single readAll on failure shows the server's errors along with its
        // output.
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-m"),
                                                             QStringLiteral("radicale"),
                                                             QStringLiteral("--config"),
                                                             QString(),
                                                             QStringLiteral("--server-hosts"),
                                                             QStringLiteral("127.0.0.1:%1").arg(m_port),
                                                             QStringLiteral("--storage-filesystem-folder"),
                                                             m_folder.filePath(QStringLiteral("store")),
                                                             QStringLiteral("--auth-type"),
                                                             QStringLiteral("htpasswd"),
                                                             QStringLiteral("--auth-htpasswd-filename"),
                                                             m_folder.filePath(QStringLiteral("users")),
                                                             QStringLiteral("--auth-htpasswd-encryption"),
                                                             QStringLiteral("plain"),
                                                             QStringLiteral("--auth-delay"),
                                                             QStringLiteral("0"),
                                                             QStringLiteral("--rights-type"),
                                                             QStringLiteral("owner_only"),
                                                             QStringLiteral("--logging-level"),
                                                             QStringLiteral("warning")});
        // Bounds only the launch of python3; whether the server answers is checked next.
        if (!m_process.waitForStarted(10000))
            return false;
        // Ready when its port takes a connection; a server that ended instead says why.
        const bool ready = QTest::qWaitFor(
            [this] {
                // A process that has ended stops the wait early with true, and the test after the
                // wait tells a dead server from a ready one.
                if (m_process.state() != QProcess::Running)
                    return true;
                QTcpSocket socket;
                socket.connectToHost(QHostAddress::LocalHost, m_port);
                // Each try waits up to 200 ms for a connection, and qWaitFor keeps trying for 20 s
                // in all.
                return socket.waitForConnected(200);
            },
            20000);
        if (!ready || m_process.state() != QProcess::Running) {
            // Whatever the merged channel holds, logged only when start fails.
            qWarning().noquote() << m_process.readAll();
            return false;
        }
        return true;
    }

    bool running() const { return m_process.state() == QProcess::Running; }

    void stop()
    {
        // Safe to call twice, and called again by the destructor after an explicit stop.
        if (m_process.state() == QProcess::NotRunning)
            return;
        // Kill gives the server no chance to shut down; the store stays in m_folder for the next
        // start.
        m_process.kill();
        m_process.waitForFinished(10000);
    }

    QString base() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_port); }
    // base already ends in "/", so collection "cal" becomes base + kUser + "/cal/", the trailing
    // slash included.
    QString collection(const QString &name) const { return base() + kUser + u'/' + name + u'/'; }

private:
    // Created with the object and removed with it; holds "users" and the "store" folder.
    QTemporaryDir m_folder;
    quint16 m_port = 0;
    QProcess m_process;
};

// The phone: tests/calendar/caldav/phone.py. Returns its output; *exit gets its exit code.
inline QByteArray phone(const QStringList &arguments, int *exit = nullptr)
{
    QProcess python;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PHONE_USER"), RadicaleServer::kUser);
    env.insert(QStringLiteral("PHONE_PASSWORD"), RadicaleServer::kPassword);
    python.setProcessEnvironment(env);
    // When MIRELO_SOURCE_DIR is unset, the script path starts at "/tests".
    python.start(QStringLiteral("/usr/bin/python3"), QStringList{qEnvironmentVariable("MIRELO_SOURCE_DIR") +
                                                                 QStringLiteral("/tests/calendar/caldav/phone.py")} +
                                                         arguments);
    // A script still running after 30 s is killed.
    if (!python.waitForFinished(30000))
        python.kill();
    if (exit)
        *exit = python.exitStatus() == QProcess::NormalExit ? python.exitCode() : -1;
    // Standard error is printed only for callers that don't ask for the exit code; a caller
    // reading *exit handles the failure itself.
    if (python.exitCode() != 0 && !exit)
        qWarning().noquote() << "phone.py" << arguments << python.readAllStandardError();
    // Standard output only; standard error was read above only in the failing case.
    return python.readAllStandardOutput();
}
