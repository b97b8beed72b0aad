/*
 * Runs Xvfb, a program under test and xdotool as child processes that share one environment, which
 * startServer fills with DISPLAY and the xcb platform. So startServer must come before
 * startProgram and any clicking or typing. Window queries find the program by its process id.
 * click and type end in settle, which waits for a menu opened and closed behind the input.
 * startTyping leaves xdotool running in the background until finishTyping collects it.
 */
#include "support/TypingDisplay.h"

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QString socketOf(int number)
{
    // The socket of a local X display: display 3 is /tmp/.X11-unix/X3.
    return u"/tmp/.X11-unix/X%1"_s.arg(number);
}

} // namespace

TypingDisplay::~TypingDisplay()
{
    stopServer();
}

bool TypingDisplay::available()
{
    // xprop is not required here; only shownBoxes needs it.
    return !QStandardPaths::findExecutable(u"Xvfb"_s).isEmpty() &&
           !QStandardPaths::findExecutable(u"xdotool"_s).isEmpty();
}

bool TypingDisplay::startServer()
{
    // The server takes the first free display itself and names it on its output: numbers chosen here could meet
    // another test's server started at the same moment.
    m_server.start(QStandardPaths::findExecutable(u"Xvfb"_s),
                   {u"-displayfd"_s, u"1"_s, u"-nolisten"_s, u"tcp"_s, u"-screen"_s, u"0"_s, u"1024x768x24"_s});
    if (!m_server.waitForStarted())
        return false;
    QByteArray named;
    // Output is gathered until a full line arrives. A server that exits early also ends the wait,
    // and the parsing below then fails.
    if (!QTest::qWaitFor(
            [&] {
                named += m_server.readAllStandardOutput();
                return named.contains('\n') || m_server.state() == QProcess::NotRunning;
            },
            10000))
        return false;
    bool isNumber = false;
    // "3\n" trims to 3. The socket check confirms that the server is listening on that display.
    const int number = named.trimmed().toInt(&isNumber);
    if (!isNumber || !QFile::exists(socketOf(number)))
        return false;
    // m_environment begins as the system environment, so the other variables are kept.
    m_environment.insert(u"DISPLAY"_s, u":%1"_s.arg(number));
    m_environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    return true;
}

bool TypingDisplay::startProgram(const QString &program, const QStringList &arguments)
{
    // The environment is fixed when the program starts; setVariable later does not reach it.
    m_program.setProcessEnvironment(m_environment);
    m_program.setProcessChannelMode(QProcess::ForwardedChannels);
    m_program.start(qEnvironmentVariable("MIRELO_PROGRAM_FOLDER") + u'/' + program, arguments);
    return m_program.waitForStarted();
}

bool TypingDisplay::xdotool(const QStringList &arguments, QByteArray *output) const
{
    QProcess process;
    process.setProcessEnvironment(m_environment);
    process.start(QStandardPaths::findExecutable(u"xdotool"_s), arguments);
    // A timeout or a nonzero exit gives false. The output is trimmed so a trailing newline adds no
    // empty entry.
    if (!process.waitForFinished(20000) || process.exitCode() != 0)
        return false;
    if (output)
        *output = process.readAllStandardOutput().trimmed();
    return true;
}

QString TypingDisplay::windowId() const
{
    QByteArray windows;
    // --sync makes xdotool wait until a visible window of the process appears; the first id is
    // used.
    if (!xdotool({u"search"_s, u"--sync"_s, u"--onlyvisible"_s, u"--pid"_s, QString::number(m_program.processId())},
                 &windows))
        return QString();
    return QString::fromLatin1(windows.split('\n').first());
}

int TypingDisplay::shownWindows() const
{
    QByteArray windows;
    if (!xdotool({u"search"_s, u"--onlyvisible"_s, u"--pid"_s, QString::number(m_program.processId())}, &windows))
        return 0;
    // One window id per line: output "12\n34" counts 2.
    return int(windows.split('\n').size());
}

int TypingDisplay::shownBoxes(qint64 pid) const
{
    const QString xprop = QStandardPaths::findExecutable(u"xprop"_s);
    // -1 tells a missing tool apart from zero boxes.
    if (xprop.isEmpty())
        return -1;
    QByteArray windows;
    if (!xdotool({u"search"_s, u"--onlyvisible"_s, u"--pid"_s, QString::number(pid)}, &windows))
        return 0;
    int boxes = 0;
    for (const QByteArray &id : windows.split('\n')) {
        QProcess type;
        type.setProcessEnvironment(m_environment);
        type.start(xprop, {u"-id"_s, QString::fromLatin1(id), u"_NET_WM_WINDOW_TYPE"_s});
        // A window counts only when xprop answers within 20 s and names the dialog type.
        if (type.waitForFinished(20000) && type.readAllStandardOutput().contains("_NET_WM_WINDOW_TYPE_DIALOG"))
            ++boxes;
    }
    return boxes;
}

bool TypingDisplay::click(const QPoint &at)
{
    const QString id = windowId();
    if (id.isEmpty())
        return false;
    // Coordinates are relative to the window, and button 1 is the left button.
    if (!xdotool(
            {u"mousemove"_s, u"--window"_s, id, QString::number(at.x()), QString::number(at.y()), u"click"_s, u"1"_s}))
        return false;
    return settle();
}

bool TypingDisplay::clickAndType(const QPoint &at, const QByteArray &text)
{
    return click(at) && type(text);
}

bool TypingDisplay::type(const QByteArray &text)
{
    // Keys are 20 ms apart, and the text is read as Latin-1.
    return xdotool({u"type"_s, u"--delay"_s, u"20"_s, QString::fromLatin1(text)}) && settle();
}

bool TypingDisplay::settle()
{
    const int before = shownWindows();
    // With no window shown there is nothing for a menu to open in.
    if (before < 1 || !pressKey(u"Menu"_s))
        return false;
    // A program handles its events in order: the menu is up only after everything sent before the key was handled.
    if (!QTest::qWaitFor([&] { return shownWindows() > before; }, 20000) || !pressKey(u"Escape"_s))
        return false;
    // The count must return to where it was, for example 1 to 2 and back to 1.
    return QTest::qWaitFor([&] { return shownWindows() == before; }, 20000);
}

bool TypingDisplay::startTyping(const QByteArray &text, int delayMs)
{
    m_typing.setProcessEnvironment(m_environment);
    m_typing.start(QStandardPaths::findExecutable(u"xdotool"_s),
                   {u"type"_s, u"--delay"_s, QString::number(delayMs), QString::fromLatin1(text)});
    return m_typing.waitForStarted();
}

bool TypingDisplay::finishTyping()
{
    // A typing that has ended already is not waited for again.
    if (m_typing.state() != QProcess::NotRunning && !m_typing.waitForFinished(60000))
        return false;
    // Only a normal exit with code 0 counts as a finished typing.
    return m_typing.exitStatus() == QProcess::NormalExit && m_typing.exitCode() == 0;
}

bool TypingDisplay::stopServer()
{
    // A server that never started, or has ended, counts as stopped.
    if (m_server.state() == QProcess::NotRunning)
        return true;
    m_server.terminate();
    // True when the server exits within 10 s of being asked to end.
    return m_server.waitForFinished(10000);
}

QByteArray TypingDisplay::fileBytes(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file gives the same empty bytes as an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
