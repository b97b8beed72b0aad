#pragma once

#include "platform/ShutdownSignals.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QSessionManager;
class QWidget;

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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void checkpoint(QSessionManager &manager);

    QPointer<QWidget> m_mainWindow;
    Actions m_actions;
    ShutdownSignals m_signals;
};
