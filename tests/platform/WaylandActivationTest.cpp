#include "platform/PlatformChoice.h"
#include "platform/TitledWindow.h"
#include "platform/WindowFinder.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

// Set in the copy of this test that shows a window on the Wayland compositor.
constexpr char kWaylandWindow[] = "MIRELO_WAYLAND_WINDOW";
const QString kTitle = u"wayland front"_s;

// The copy: a titled window on the session's display, until it is killed; it says which platform it got.
int showWaylandWindow(int argc, char **argv)
{
    // As the programs start: the platform is chosen before the application object exists.
    PlatformChoice::apply();
    QApplication app(argc, argv);
    QWidget window;
    TitledWindow titled(&window, {});
    if (!titled.listen(kTitle))
        return 1;
    window.show();
    std::printf("ready %s\n", qPrintable(QGuiApplication::platformName()));
    std::fflush(stdout);
    return app.exec();
}

} // namespace

// A window on native Wayland cannot bring itself forward when a peer asks: the peer's answer says so. Needs a
// headless compositor (weston) and Qt's Wayland plugin; skipped where they are missing.
class WaylandActivationTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void activationAnswersNo();
    void waylandSessionRunsOnXWayland();

private:
    // Starts the copy with the given variables on top of this test's environment; empty for a failed start.
    QByteArray startWindow(QProcess &window, const QStringList &variables);

    QProcess m_compositor;
    QString m_socket;
};

void WaylandActivationTest::initTestCase()
{
    const QString weston = QStandardPaths::findExecutable(u"weston"_s);
    if (weston.isEmpty())
        QSKIP("weston is not installed");
    const QString plugins = QLibraryInfo::path(QLibraryInfo::PluginsPath) + u"/platforms"_s;
    if (QDir(plugins).entryList({u"libqwayland*.so"_s}).isEmpty())
        QSKIP("Qt's Wayland plugin is not installed");
    m_socket = u"mirelo-test-%1"_s.arg(QCoreApplication::applicationPid());
    m_compositor.setProcessChannelMode(QProcess::MergedChannels);
    m_compositor.start(weston, {u"--backend=headless-backend.so"_s, u"--socket="_s + m_socket, u"--idle-time=0"_s});
    QVERIFY(m_compositor.waitForStarted());
    const QString socketPath = qEnvironmentVariable("XDG_RUNTIME_DIR") + u'/' + m_socket;
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(socketPath), 10000);
}

void WaylandActivationTest::cleanupTestCase()
{
    if (m_compositor.state() != QProcess::NotRunning) {
        m_compositor.terminate();
        if (!m_compositor.waitForFinished(5000))
            m_compositor.kill();
    }
}

QByteArray WaylandActivationTest::startWindow(QProcess &window, const QStringList &variables)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kWaylandWindow), u"1"_s);
    environment.insert(u"WAYLAND_DISPLAY"_s, m_socket);
    environment.remove(u"QT_QPA_PLATFORM"_s);
    for (const QString &variable : variables)
        environment.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
    window.setProcessEnvironment(environment);
    window.start(QCoreApplication::applicationFilePath(), {});
    if (!window.waitForReadyRead(20000))
        return {};
    return window.readLine().trimmed();
}

void WaylandActivationTest::activationAnswersNo()
{
    QProcess window;
    QCOMPARE(startWindow(window, {u"QT_QPA_PLATFORM=wayland"_s}), QByteArray("ready wayland"));
    QVERIFY(WindowFinder::exists(kTitle));
    QVERIFY(!WindowFinder::bringToFront(kTitle));
    // A second start can say at once that the program runs and could not come forward.
    QCOMPARE(WindowFinder::askToFront(kTitle), WindowFinder::Front::Refused);
    window.kill();
    window.waitForFinished();
}

void WaylandActivationTest::waylandSessionRunsOnXWayland()
{
    // XWayland's part, an X display beside the compositor, is played by Xvfb.
    const QString xvfb = QStandardPaths::findExecutable(u"Xvfb"_s);
    if (xvfb.isEmpty())
        QSKIP("Xvfb is not installed");
    const QString display = u":%1"_s.arg(90 + QCoreApplication::applicationPid() % 100);
    QProcess server;
    server.start(xvfb, {display, u"-nolisten"_s, u"tcp"_s});
    QVERIFY(server.waitForStarted());
    const QString lock = u"/tmp/.X11-unix/X"_s + display.mid(1);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(lock), 10000);

    QProcess window;
    // No platform named: with Qt's Wayland plugin at hand Qt would go native, the programs ask for XWayland.
    QCOMPARE(startWindow(window, {u"DISPLAY="_s + display}), QByteArray("ready xcb"));
    QVERIFY(WindowFinder::bringToFront(kTitle));
    window.kill();
    window.waitForFinished();
    server.terminate();
    server.waitForFinished();
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet(kWaylandWindow))
        return showWaylandWindow(argc, argv);
    QApplication app(argc, argv);
    WaylandActivationTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "WaylandActivationTest.moc"
