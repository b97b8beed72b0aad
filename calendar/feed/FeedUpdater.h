#pragma once

#include "calendar/feed/FeedFiles.h"

#include <QObject>

#include <condition_variable>
#include <mutex>
#include <thread>

// Keeps the feed files in line with the month files away from the window's thread: a save only asks, and the
// look at the months and the write happen beside it. Asks that come while a look runs make one more look.
class FeedUpdater : public QObject
{
    Q_OBJECT
public:
    explicit FeedUpdater(const QString &dataFolder, QObject *parent = nullptr);
    ~FeedUpdater() override;

    // Returns at once.
    void request();
    // Waits for what was asked to be done, then ends the worker. Asks after this do nothing.
    void finish();

Q_SIGNALS:
    // From the worker's thread; a connection in the window's thread is queued.
    void updated(bool failed, const QString &reason, int monthsRead);

private:
    void run();

    FeedFiles m_files;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_pending = false;
    bool m_stopping = false;
    std::thread m_worker;
};
