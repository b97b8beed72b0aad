#include "common/FileIo.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace FileIo {

namespace {

void setError(QString *error, const QString &message, const QString &path, int errorNumber)
{
    if (error)
        *error = message.arg(QDir::toNativeSeparators(path), reason(errorNumber));
}

// Retries what a signal interrupted; the shutdown signals are handled with SA_RESTART, but not every call restarts.
template <typename Call> auto retried(Call call)
{
    decltype(call()) result;
    do
        result = call();
    while (result < 0 && errno == EINTR);
    return result;
}

bool writeFully(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = retried([&] { return ::write(fd, data, size_t(left)); });
        if (written < 0)
            return false;
        if (written == 0) {
            errno = ENOSPC;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

FaultHook &faultHook()
{
    static FaultHook hook;
    return hook;
}

// True (with errno set) when a test asked this call to fail.
bool faulted(Call call, const QString &path)
{
    if (!faultHook())
        return false;
    const int errorNumber = faultHook()(call, path);
    if (errorNumber == 0)
        return false;
    errno = errorNumber;
    return true;
}

const QString kTemporaryPrefix = u".~"_s;
constexpr int kTemporaryDigits = 6;

// The folder's entry for the new name reaches the disk too; a file system that cannot flush folders says EINVAL.
bool syncFolder(const QByteArray &folder, const QString &path)
{
    // A folder that cannot be opened cannot be flushed: the rename may not survive a crash, so the save failed.
    const int fd = faulted(Call::OpenFolder, path)
                       ? -1
                       : retried([&] { return ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (fd < 0)
        return false;
    const int synced = faulted(Call::Sync, path) ? -1 : retried([&] { return ::fsync(fd); });
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return synced == 0 || saved == EINVAL || saved == EROFS;
}

} // namespace

void setFaultHook(FaultHook hook)
{
    faultHook() = std::move(hook);
}

bool isTemporaryName(const QString &name)
{
    if (name.size() != kTemporaryPrefix.size() + kTemporaryDigits || !name.startsWith(kTemporaryPrefix))
        return false;
    for (qsizetype i = kTemporaryPrefix.size(); i < name.size(); ++i) {
        const QChar c = name[i];
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z')))
            return false;
    }
    return true;
}

int removeLeftovers(const QString &folder, std::chrono::seconds minAge)
{
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-minAge.count());
    int removed = 0;
    const QFileInfoList entries = QDir(folder).entryInfoList({kTemporaryPrefix + u'*'}, QDir::Files | QDir::Hidden);
    for (const QFileInfo &entry : entries) {
        if (entry.isSymLink() || !isTemporaryName(entry.fileName()) || entry.lastModified().toUTC() > before)
            continue;
        if (QFile::remove(entry.filePath()))
            ++removed;
    }
    return removed;
}

bool readInto(const QString &path, qint64 maxBytes, QByteArray &bytes, QString *error, ReadFailure *failure)
{
    bytes.resize(0); // keeps the buffer for the next file
    const auto fail = [&](int errorNumber, ReadFailure why) {
        if (failure)
            *failure = why;
        setError(error,
                 why == ReadFailure::TooLarge ? u"ファイル %1 を読み込めません: %2"_s
                                              : u"ファイル %1 を開けません: %2"_s,
                 path, errorNumber);
        return false;
    };
    if (failure)
        *failure = ReadFailure::None;
    const QByteArray name = QFile::encodeName(path);
    // Without O_NONBLOCK, opening a pipe waits for a writer for ever.
    const int fd = faulted(Call::Open, path) ? -1 : retried([&] {
        return ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    });
    if (fd < 0)
        return fail(errno, ReadFailure::Unreadable);
    const auto closeAndFail = [&](int errorNumber, ReadFailure why) {
        ::close(fd);
        return fail(errorNumber, why);
    };
    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0)
        return closeAndFail(errno, ReadFailure::Unreadable);
    if (!S_ISREG(info.st_mode))
        return closeAndFail(S_ISDIR(info.st_mode) ? EISDIR : ENODEV, ReadFailure::Unreadable);
    if (info.st_size > maxBytes)
        return closeAndFail(EFBIG, ReadFailure::TooLarge);
    // Straight into the caller's buffer, not through one of our own: a file of the size fstat gave is read at once,
    // and one more read finds its end.
    qsizetype have = 0;
    bytes.resize(qsizetype(info.st_size) + 1);
    const auto readFailed = [&](int errorNumber, ReadFailure why) {
        bytes.resize(0);
        return closeAndFail(errorNumber, why);
    };
    for (;;) {
        if (have == bytes.size())
            bytes.resize(have + 65536); // the file grew while it was read
        const ssize_t got = faulted(Call::Read, path)
                                ? -1
                                : retried([&] { return ::read(fd, bytes.data() + have, size_t(bytes.size() - have)); });
        if (got < 0)
            return readFailed(errno, ReadFailure::Unreadable);
        if (got == 0)
            break;
        // A file that grows while it is read is held to the same bound.
        if (have + got > maxBytes)
            return readFailed(EFBIG, ReadFailure::TooLarge);
        have += got;
    }
    bytes.resize(have);
    ::close(fd);
    return true;
}

std::optional<QByteArray> readAll(const QString &path, qint64 maxBytes, QString *error, ReadFailure *failure)
{
    QByteArray bytes;
    if (!readInto(path, maxBytes, bytes, error, failure))
        return std::nullopt;
    return bytes;
}

bool writeAll(const QString &path, const QByteArray &bytes, QString *error)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const QString folder = QFileInfo(absolute).absolutePath();
    const QByteArray target = QFile::encodeName(absolute);

    // Keep the permissions of the file being replaced; a new file gets the usual ones.
    struct stat old
    {
    };
    const bool replacing = ::stat(target.constData(), &old) == 0;
    if (replacing && S_ISDIR(old.st_mode)) {
        setError(error, u"ファイル %1 を保存できません: %2"_s, path, EISDIR);
        return false;
    }

    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        // 36^6 is above the bound, so the name always has its six digits.
        const QString name = kTemporaryPrefix + QString::number(QRandomGenerator::global()->bounded(0x10000000u), 36)
                                                    .rightJustified(kTemporaryDigits, u'0');
        temporary = QFile::encodeName(folder + u'/' + name);
        fd = faulted(Call::Open, path) ? -1 : retried([&] {
            return ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        });
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        setError(error, u"ファイル %1 を保存できません: %2"_s, path, errno);
        return false;
    }

    // Every failure leaves the old file as it was and takes the temporary one away.
    const auto fail = [&](int errorNumber) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(temporary.constData());
        setError(error, u"ファイル %1 を保存できません: %2"_s, path, errorNumber);
        return false;
    };
    if (replacing && ::fchmod(fd, old.st_mode & 07777) != 0)
        return fail(errno);
    if (faulted(Call::Write, path) || !writeFully(fd, bytes))
        return fail(errno);
    // The bytes must be on the disk before the name moves: after a crash the file is the old one or the new one.
    if (faulted(Call::Sync, path) || retried([&] { return ::fsync(fd); }) != 0)
        return fail(errno);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0)
        return fail(errno);
    if (faulted(Call::Rename, path) || ::rename(temporary.constData(), target.constData()) != 0)
        return fail(errno);
    // The new file is in place; a folder that cannot be flushed still says so, since a crash could undo the rename.
    if (!syncFolder(QFile::encodeName(folder), path)) {
        setError(error, u"ファイル %1 を保存できません: %2"_s, path, errno);
        return false;
    }
    return true;
}

bool copy(const QString &from, const QString &to, qint64 maxBytes, QString *error)
{
    const std::optional<QByteArray> bytes = readAll(from, maxBytes, error);
    return bytes && writeAll(to, *bytes, error);
}

} // namespace FileIo
