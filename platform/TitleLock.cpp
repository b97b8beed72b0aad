#include "platform/TitleLock.h"

#include "common/FileIo.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

TitleLock::TitleLock(int fd, QByteArray path) : m_fd(fd), m_path(std::move(path))
{}

TitleLock::~TitleLock()
{
    // Removed while still locked: whoever opened the old file finds it gone once it gets the lock, and starts over.
    ::unlink(m_path.constData());
    ::close(m_fd);
}

QString TitleLock::lockPath(const QString &socketPath)
{
    return socketPath + u".lock"_s;
}

TitleLock::Outcome TitleLock::acquire(const QString &socketPath, std::unique_ptr<TitleLock> *lock, QString *error)
{
    lock->reset();
    const QString path = lockPath(socketPath);
    const QByteArray encoded = QFile::encodeName(path);
    const auto fail = [&](int errorNumber) {
        if (error)
            *error = u"%1: %2"_s.arg(path, FileIo::reason(errorNumber));
        return Outcome::Failed;
    };
    // A holder that is just letting go removes the file under us; a few rounds are plenty.
    for (int round = 0; round < 100; ++round) {
        const int fd = ::open(encoded.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
        if (fd < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno);
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int reason = errno;
            ::close(fd);
            if (reason == EWOULDBLOCK)
                return Outcome::Held;
            if (reason == EINTR)
                continue;
            return fail(reason);
        }
        // Locked, but perhaps a file that its last holder has already removed: only the file at the path counts.
        struct stat opened
        {
        };
        struct stat named
        {
        };
        if (::fstat(fd, &opened) == 0 && ::lstat(encoded.constData(), &named) == 0 && opened.st_dev == named.st_dev &&
            opened.st_ino == named.st_ino) {
            lock->reset(new TitleLock(fd, encoded));
            return Outcome::Acquired;
        }
        ::close(fd);
    }
    return fail(EBUSY);
}
