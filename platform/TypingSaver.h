#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

// Saves typed text once typing has stopped for a few seconds, so that an end nobody announces (a display server that
// dies, a session without a session manager) loses at most those seconds. Each edit restarts the wait; the save
// itself decides whether anything changed.
class TypingSaver : public QObject
{
    Q_OBJECT
public:
    static constexpr int kQuietMs = 3000;

    explicit TypingSaver(std::function<void()> save, int quietMs = kQuietMs, QObject *parent = nullptr);

    // An edit: the save waits for the next quiet spell.
    void edited();
    // A save made on the way (focus loss, month step, close) makes the waiting one unnecessary.
    void cancel();
    bool waiting() const { return m_timer.isActive(); }

private:
    std::function<void()> m_save;
    QTimer m_timer;
};
