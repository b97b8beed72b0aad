#pragma once

#include <QByteArray>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// One of our programs on an X server of its own, typed into through xdotool as a user would: for the tests that
// take the display or the session away under typed text.
class TypingDisplay
{
public:
    TypingDisplay() = default;
    ~TypingDisplay();
    TypingDisplay(const TypingDisplay &) = delete;
    TypingDisplay &operator=(const TypingDisplay &) = delete;

    // Xvfb and xdotool are there.
    static bool available();
    // Starts the server on a display of its own.
    bool startServer();
    // DISPLAY and the X platform for the programs started on this server.
    QProcessEnvironment environment() const { return m_environment; }
    void setVariable(const QString &name, const QString &value) { m_environment.insert(name, value); }

    // Starts the program of the program folder, its output on ours.
    bool startProgram(const QString &program, const QStringList &arguments);
    QProcess &program() { return m_program; }
    // Clicks at a point of the program's window and types the text; returns once the program has handled the keys.
    bool clickAndType(const QPoint &at, const QByteArray &text);
    // Types where the focus is and returns once the program has handled the keys.
    bool type(const QByteArray &text);
    // Returns once the program has handled the input sent so far: the menu key, which comes after it in the same
    // stream of events, has opened a menu; Escape closes the menu again. The focus must be where a menu opens.
    bool settle();
    // Waits until the program's window is shown.
    bool waitForWindow() { return !windowId().isEmpty(); }
    // How many windows of the program are shown: the main window and any box open over it.
    int shownWindows() const;
    // How many boxes (windows of the dialog type) a process shows on this server, also one not started here; -1
    // without xprop (x11-utils), which reads the type.
    int shownBoxes(qint64 pid) const;
    // Clicks at a point of the program's window, once it is shown, and returns once the program has handled it.
    bool click(const QPoint &at);
    // Types into the focused control without waiting for the last key, so that two programs can be typed into at
    // the same time; finishTyping waits for the last key.
    bool startTyping(const QByteArray &text, int delayMs = 20);
    // Presses a key (in xdotool's names: "Return") where the focus is.
    bool pressKey(const QString &key) { return xdotool({QStringLiteral("key"), key}); }
    bool isTyping() const { return m_typing.state() != QProcess::NotRunning; }
    bool finishTyping();
    // Ends the server: the program loses its display.
    bool stopServer();

    static QByteArray fileBytes(const QString &path);

private:
    QString windowId() const;
    bool xdotool(const QStringList &arguments, QByteArray *output = nullptr) const;

    QProcess m_server;
    QProcess m_program;
    QProcess m_typing;
    QProcessEnvironment m_environment = QProcessEnvironment::systemEnvironment();
};
