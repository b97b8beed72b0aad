#pragma once

#include <QProcess>
#include <QString>

// A peer in a process of its own that sends one remote key and waits for the answer as the programs do (the
// stand-in send_remote_key), so that this process stays free to serve it.
class RemoteSender
{
public:
    ~RemoteSender();

    void start(const QString &title, const QString &text);
    // Runs the event loop, as an open box does, until the sender is through or the time has passed; true when it
    // had its answer.
    bool answeredWithin(int milliseconds);

private:
    QProcess m_process;
};
