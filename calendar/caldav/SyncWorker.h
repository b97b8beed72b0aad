#pragma once

#include "calendar/caldav/ServerSync.h"

#include <QObject>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

class QThread;

// Runs the passes with the server on a thread of its own: soon after a save (saves close together make one pass),
// every few minutes, and again soon after a failure. What the server brings is handed to the owner's thread and
// waited for there, so the month files are written only where the window holds its month.
class SyncWorker : public QObject
{
    Q_OBJECT
public:
    using Applier = ServerSync::Applier;
    struct Timing
    {
        std::chrono::milliseconds afterSave{5000};
        std::chrono::milliseconds every{std::chrono::minutes(5)};
        std::chrono::milliseconds afterFailure{std::chrono::minutes(1)};
    };

    // applyHere runs on the thread that made the worker.
    SyncWorker(const QString &dataFolder, const QString &stateFile, Applier applyHere, Timing timing,
               QObject *parent = nullptr);
    ~SyncWorker() override;

    // An account without a calendar address makes no passes.
    void setAccount(const ServerAccount &account);
    // A save happened: a pass soon.
    void request();
    // A pass right away (a start, a changed setting).
    void requestNow();
    // Asks the server whether the account works; answers with checked().
    void check(const ServerAccount &account);
    // Ends a pass under way at its next step (what it recorded lets the next run go on) and the thread.
    void finish();

Q_SIGNALS:
    // From the worker's thread; connections in the owner's thread are queued.
    void progress(int done, int total);
    void passEnded(const SyncOutcome &outcome);
    void checked(const SyncOutcome &outcome);

private:
    using Clock = std::chrono::steady_clock;
    void run();
    QList<Incoming::Applied> applyOnOwner(const QList<Incoming> &items);

    QString m_dataFolder;
    QString m_stateFile;
    Applier m_applyHere;
    Timing m_timing;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    ServerAccount m_account;
    Clock::time_point m_due = Clock::time_point::max();
    bool m_stopping = false;
    std::atomic<bool> m_stop{false};
    QThread *m_thread = nullptr;
    QThread *m_checkThread = nullptr;
};
