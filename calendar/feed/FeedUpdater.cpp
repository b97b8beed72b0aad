#include "calendar/feed/FeedUpdater.h"

FeedUpdater::FeedUpdater(const QString &dataFolder, QObject *parent) : QObject(parent), m_files(dataFolder)
{}

FeedUpdater::~FeedUpdater()
{
    finish();
}

void FeedUpdater::request()
{
    std::lock_guard lock(m_mutex);
    if (m_stopping)
        return;
    m_pending = true;
    // Started with the first ask, so a calendar with the feed off never has the thread.
    if (!m_worker.joinable())
        m_worker = std::thread([this] { run(); });
    m_wake.notify_one();
}

void FeedUpdater::finish()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_wake.notify_one();
    }
    if (m_worker.joinable())
        m_worker.join();
}

void FeedUpdater::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_pending || m_stopping; });
        // What was asked before the end is still done: the last save reaches the feed.
        if (!m_pending)
            return;
        m_pending = false;
        lock.unlock();
        const FeedOutcome outcome = m_files.update();
        Q_EMIT updated(outcome.kind == FeedOutcome::Kind::Failed, outcome.reason, outcome.monthsRead);
        lock.lock();
    }
}
