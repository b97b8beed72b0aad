#include "platform/ShutdownRule.h"

#include "platform/ShutdownState.h"

#include <QApplication>
#include <QSessionManager>
#include <QWidget>

void ShutdownDeferral::request()
{
    m_requested = true;
    if (m_depth == 0) {
        m_end();
        return;
    }
    // The request arrived inside the event loop of a box: closing the boxes lets the code that opened them return,
    // and the end runs when it has.
    ShutdownState::setPending();
}

ShutdownDeferral::Scope::~Scope()
{
    if (--m_deferral.m_depth == 0 && m_deferral.m_requested)
        m_deferral.m_end();
}

ShutdownRule::ShutdownRule(QWidget *mainWindow, Actions actions, QObject *parent)
    : QObject(parent), m_mainWindow(mainWindow), m_actions(std::move(actions))
{
    connect(&m_signals, &ShutdownSignals::shutdownRequested, this, &ShutdownRule::request);
    // Qt ends the session itself after the data is committed; quitting here would also end on a mere checkpoint.
    connect(qApp, &QGuiApplication::commitDataRequest, this, &ShutdownRule::checkpoint);
    qApp->installEventFilter(this);
}

ShutdownRule::~ShutdownRule()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

void ShutdownRule::request()
{
    ShutdownState::setPending();
    if (m_actions.end)
        m_actions.end();
}

void ShutdownRule::checkpoint(QSessionManager &manager)
{
    // Asked for, so that a save that fails may say so; the save goes ahead either way.
    const bool mayAsk = manager.allowsInteraction();
    if (m_actions.save)
        m_actions.save();
    if (mayAsk)
        manager.release();
}

bool ShutdownRule::eventFilter(QObject *watched, QEvent *event)
{
    // A quit while the main window is still up comes from outside (the session ending), not from the program's own
    // end, which hides its window first. It takes the same way out as a signal.
    if (watched == qApp && event->type() == QEvent::Quit && m_mainWindow && m_mainWindow->isVisible()) {
        request();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
