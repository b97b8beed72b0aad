#pragma once

#include <QString>

#include <memory>

// Who may listen under a title: the one process that holds an exclusive lock on "<socket path>.lock". The system
// drops the lock when its holder ends, also by a kill, so a socket left behind by a dead program is taken over by
// exactly one new owner; checking and replacing the socket happen only under the lock.
class TitleLock
{
public:
    enum class Outcome {
        Acquired,
        Held,   // another live process holds the title
        Failed, // the lock file cannot be made or locked
    };

    ~TitleLock();
    TitleLock(const TitleLock &) = delete;
    TitleLock &operator=(const TitleLock &) = delete;

    // Takes the lock for the socket at socketPath without waiting. On failure *error says why (Held leaves it).
    static Outcome acquire(const QString &socketPath, std::unique_ptr<TitleLock> *lock, QString *error = nullptr);

    // "<socketPath>.lock"
    static QString lockPath(const QString &socketPath);

private:
    TitleLock(int fd, QByteArray path);

    int m_fd;
    QByteArray m_path;
};
