#pragma once

#include "messaging/RemoteKey.h"
#include "platform/TitledWindow.h"

#include <QList>
#include <QObject>

#include <functional>

class QWidget;

// Turns texts sent to a main window's title into presses of that window's key handler.
class RemoteKeyReceiver : public QObject
{
    Q_OBJECT
public:
    // True when the window acted on the key.
    using KeyHandler = std::function<bool(int keyCode, int shiftMask)>;

    RemoteKeyReceiver(QWidget *window, KeyHandler keyHandler);
    ~RemoteKeyReceiver() override;

    // Registers the window under its title; false (with a reason) when the title cannot be taken.
    bool attach(const QString &title, QString *error = nullptr);
    // The same, telling why not; see TitledWindow::registerTitle for switchOver.
    TitledWindow::Registration registerTitle(const QString &title, QString *error = nullptr,
                                             const std::function<bool()> &switchOver = {});
    void detach();

    // What a delivered text does; also the way in for tests. True when the window acted on it: the sender's answer.
    bool receive(const QString &text);

    // Runs part once the sender of the text being handled has its answer, or at once for a key typed here. For
    // whatever waits on the user (a box): the sender waits only a few seconds and then counts the text as lost.
    void afterAnswer(const std::function<void()> &part);

private:
    bool dispatch(const QString &text);

    QWidget *m_window;
    KeyHandler m_keyHandler;
    TitledWindow *m_titled = nullptr;
    bool m_delivering = false;
    QList<std::function<void()>> m_afterAnswer;
};

// Finds the window titled title, brings it to the front and hands it the text; returns when the receiver has
// handled it. Every wait is bounded: false when the window is not found or does not answer.
bool sendRemoteKey(const QString &title, const QString &text, int findTimeoutMs = 3000);
