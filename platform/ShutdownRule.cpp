#include "platform/ShutdownRule.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QSessionManager>
#include <QWidget>

namespace {

bool shutdownPending = false;

void closeOpenBoxes()
{
    // Each box runs an event loop of its own; closing it lets the code that opened it return.
    QList<QPointer<QWidget>> open;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && (qobject_cast<QDialog *>(widget) || widget->isModal()))
            open.append(widget);
    }
    for (const QPointer<QWidget> &widget : open) {
        if (!widget)
            continue;
        if (auto *dialog = qobject_cast<QDialog *>(widget.data()))
            dialog->reject();
        else
            widget->close();
    }
}

} // namespace

void ShutdownDeferral::request()
{
    m_requested = true;
    if (m_depth == 0) {
        m_end();
        return;
    }
    // The request arrived inside the event loop of a box: closing the boxes lets the code that opened them return,
    // and the end runs when it has.
    ShutdownRule::setPending();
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
    ShutdownRule::setPending();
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

void ShutdownRule::setPending(OpenBoxes boxes)
{
    shutdownPending = true;
    if (boxes == OpenBoxes::Close && qApp)
        closeOpenBoxes();
}

bool ShutdownRule::pending()
{
    return shutdownPending;
}

void ShutdownRule::clear()
{
    shutdownPending = false;
}
