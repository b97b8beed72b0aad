#pragma once

#include "platform/ShutdownSignals.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QSessionManager;
class QWidget;

// The rule for open boxes: code that may open a message box or dialog, or wait for another window, runs inside a
// Scope. A shutdown requested while such code runs closes the boxes (ShutdownRule::setPending) and ends the program
// once the outermost scope has returned; with no scope open it ends at once.
class ShutdownDeferral
{
public:
    explicit ShutdownDeferral(std::function<void()> end) : m_end(std::move(end)) {}

    void request();
    bool requested() const { return m_requested; }
    // Whether a request now waits for a scope to return.
    bool deferring() const { return m_depth > 0; }

    class Scope
    {
    public:
        explicit Scope(ShutdownDeferral &deferral) : m_deferral(deferral) { ++m_deferral.m_depth; }
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        ShutdownDeferral &m_deferral;
    };

private:
    std::function<void()> m_end;
    int m_depth = 0;
    bool m_requested = false;
};

// How both programs learn that they must end, and what a session manager may ask of them:
// - SIGTERM, SIGHUP, SIGINT and the end of the desktop session (the session manager's "die", which Qt turns into
//   a quit of the application while the main window is still up) are one request: open boxes get their refusing
//   answer, and the program's own end runs (save or rescue, then quit);
// - a checkpoint (the session manager asks for the data without ending the session) saves, and the program goes on.
class ShutdownRule : public QObject
{
    Q_OBJECT
public:
    struct Actions
    {
        std::function<void()> save; // what a checkpoint does: save what is unsaved, nothing else
        std::function<void()> end;  // ends the program by its system shutdown
    };

    ShutdownRule(QWidget *mainWindow, Actions actions, QObject *parent = nullptr);
    ~ShutdownRule() override;

    void request();

    // Set once the system asks the program to end (a signal, the end of the desktop session, a lost display).
    // From then on no box waits for the user and every question gets its refusing answer (No, キャンセル): the
    // system may not wait for the answer, nothing outward may start on the way out, and the ordinary shutdown
    // must still run.
    enum class OpenBoxes {
        Close, // every open box and dialog returns to its caller
        Leave, // for the exit of a program whose display is gone, where touching a window would only end it again
    };
    static void setPending(OpenBoxes boxes = OpenBoxes::Close);
    static bool pending();
    // Forgets the request: for tests that start the program anew in one process.
    static void clear();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void checkpoint(QSessionManager &manager);

    QPointer<QWidget> m_mainWindow;
    Actions m_actions;
    ShutdownSignals m_signals;
};
