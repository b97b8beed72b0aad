/*
 * Runs sync passes on a thread of its own, started in the constructor, and credential checks on a
 * second, short-lived thread. The owner thread sets the account and asks for passes by moving
 * m_due earlier. run sleeps on m_wake until the due time, copies the account under m_mutex, and
 * runs a ServerSync pass without the lock; it then schedules the next pass after m_timing.every,
 * sooner after a failure or a 412. The phone's edits go to the owner's thread through a queued
 * call while the worker waits for the answer. finish sets both stop flags, wakes every waiter and
 * joins both threads, and the destructor calls it.
 */
#include "calendar/caldav/SyncWorker.h"

#include <QThread>

namespace {

// A server that keeps refusing an upload as changed under us is merged this often in a row, then left for the
// next pass.
constexpr int kAgainLimit = 3;

} // namespace

SyncWorker::SyncWorker(const QString &dataFolder, const QString &stateFile, Applier applyHere, Timing timing,
                       QObject *parent)
    : QObject(parent), m_dataFolder(dataFolder), m_stateFile(stateFile), m_applyHere(std::move(applyHere)),
      m_timing(timing)
{
    m_thread = QThread::create([this] { run(); });
    m_thread->start();
}

SyncWorker::~SyncWorker()
{
    finish();
}

void SyncWorker::setAccount(const ServerAccount &account)
{
    std::lock_guard lock(m_mutex);
    m_account = account;
}

void SyncWorker::request()
{
    std::lock_guard lock(m_mutex);
    // std::min keeps a later request from postponing an earlier due time: with a pass due in 2 s
    // and afterSave at 10 s, the pass stays due in 2 s.
    m_due = std::min(m_due, Clock::now() + m_timing.afterSave);
    m_wake.notify_one();
}

void SyncWorker::requestNow()
{
    std::lock_guard lock(m_mutex);
    m_due = Clock::now();
    m_wake.notify_one();
}

void SyncWorker::check(const ServerAccount &account)
{
    // One check at a time: a call while one runs is ignored, as is any call after finish has
    // begun.
    if (m_checkThread || m_stop.load())
        return;
    m_checkThread = QThread::create([this, account] {
        const SyncOutcome outcome = ServerSync::check(account, m_stop);
        // Emitted from the check thread; receivers living in other threads get it queued.
        Q_EMIT checked(outcome);
    });
    // The slot runs on this object's thread, where m_checkThread is cleared so the next check can
    // start.
    connect(m_checkThread, &QThread::finished, this, [this] {
        m_checkThread->deleteLater();
        m_checkThread = nullptr;
    });
    m_checkThread->start();
}

void SyncWorker::finish()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        // m_stop is also handed to each ServerSync pass and each check, so a running one sees the
        // request to stop.
        m_stop.store(true);
        m_wake.notify_all();
    }
    // Joining is only safe after m_stopping is set, since run and applyOnOwner wait on m_wake for
    // it.
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
        m_thread = nullptr;
    }
    if (m_checkThread) {
        m_checkThread->wait();
        delete m_checkThread;
        m_checkThread = nullptr;
    }
}

QList<Incoming::Applied> SyncWorker::applyOnOwner(const QList<Incoming> &items)
{
    struct Handover
    {
        QList<Incoming::Applied> done;
        bool ready = false;
        bool abandoned = false;
    };
    // Shared, so the queued call and the waiting worker both keep it alive whichever of them
    // finishes first.
    auto handover = std::make_shared<Handover>();
    QMetaObject::invokeMethod(
        this,
        [this, handover, items] {
            QList<Incoming::Applied> done;
            {
                std::lock_guard lock(m_mutex);
                // If the worker has already given up, the items are not applied at all.
                if (handover->abandoned)
                    return;
            }
            // The owner's applier runs outside the lock, so it never blocks the worker's mutex.
            done = m_applyHere(items);
            std::lock_guard lock(m_mutex);
            handover->done = done;
            handover->ready = true;
            m_wake.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock lock(m_mutex);
    // Wakes when the answer is ready or when finish sets m_stopping.
    m_wake.wait(lock, [&] { return handover->ready || m_stopping; });
    if (!handover->ready) {
        // The owner ends: what was not applied comes again with the next run.
        handover->abandoned = true;
        // An empty list makes takeIn see a count that does not match, so it drops the round
        // unsaved.
        return {};
    }
    return handover->done;
}

void SyncWorker::run()
{
    // Counts passes in a row that ended with a 412.
    int again = 0;
    std::unique_lock lock(m_mutex);
    for (;;) {
        const auto due = [this] { return m_stopping || Clock::now() >= m_due; };
        // time_point::max marks that no pass is due: the wait has no deadline until request or
        // requestNow sets one.
        if (m_due == Clock::time_point::max())
            m_wake.wait(lock, [this] { return m_stopping || m_due != Clock::time_point::max(); });
        else
            m_wake.wait_until(lock, m_due, due);
        if (m_stopping)
            return;
        // After an untimed wait, m_due may still lie ahead, so the loop goes back to wait until it
        // arrives.
        if (Clock::now() < m_due)
            continue;
        // The next regular pass is set before this one runs, so a request made during the pass can
        // only bring it earlier.
        m_due = Clock::now() + m_timing.every;
        const ServerAccount account = m_account;
        // Without a schedule address nothing is synced, but the due time still advances by every.
        if (account.schedule.isEmpty())
            continue;
        // The lock must be released: applyOnOwner and the owner's queued call both take m_mutex,
        // and request and setAccount must not wait for a whole pass.
        lock.unlock();
        ServerSync sync(m_dataFolder, m_stateFile, account, m_stop);
        const SyncOutcome outcome = sync.pass([this](const QList<Incoming> &items) { return applyOnOwner(items); },
                                              [this](int done, int total) { Q_EMIT progress(done, total); });
        lock.lock();
        // A pass cut off by finish reports nothing.
        if (m_stopping)
            return;
        // Emitted without the lock, so a directly connected slot may call request or setAccount.
        lock.unlock();
        Q_EMIT passEnded(outcome);
        lock.lock();
        // With a limit of 3, passes ending in 412 are repeated at once three times; the fourth in
        // a row falls back to the normal schedule and resets the count.
        if (outcome.again && ++again <= kAgainLimit) {
            m_due = Clock::now();
        } else {
            again = 0;
            // A failure brings the next pass within afterFailure, never later than it was already
            // due.
            if (outcome.failure != SyncOutcome::Failure::None)
                m_due = std::min(m_due, Clock::now() + m_timing.afterFailure);
        }
    }
}
