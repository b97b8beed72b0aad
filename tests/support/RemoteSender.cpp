/*
 * Runs send_remote_key from the folder named by MIRELO_STAND_INS as a child process and polls
 * until it exits. The destructor kills a child that is still running.
 */
#include "RemoteSender.h"

#include <QDeadlineTimer>
#include <QTest>

using namespace Qt::StringLiterals;

RemoteSender::~RemoteSender()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

void RemoteSender::start(const QString &title, const QString &text)
{
    // The child's output goes straight to the test's own and is never read back.
    m_process.setProcessChannelMode(QProcess::ForwardedChannels);
    m_process.start(qEnvironmentVariable("MIRELO_STAND_INS") + u"/send_remote_key"_s, {title, text});
}

bool RemoteSender::answeredWithin(int milliseconds)
{
    // qWait runs events between 20 ms polls, so this process can answer the sender.
    for (QDeadlineTimer bound(milliseconds); m_process.state() != QProcess::NotRunning && !bound.hasExpired();)
        QTest::qWait(20);
    // A timeout, a crash or a nonzero exit code all give false.
    return m_process.state() == QProcess::NotRunning && m_process.exitStatus() == QProcess::NormalExit &&
           m_process.exitCode() == 0;
}
