#include "common/FileIo.h"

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

} // namespace

QString reason(int errorNumber)
{
    switch (errorNumber) {
    case ENOSPC:
        return u"ディスクの空き容量が足りません"_s;
    case EDQUOT:
        return u"ディスクの使用量の上限を超えています"_s;
    case EACCES:
    case EPERM:
        return u"アクセスが拒否されました"_s;
    case EROFS:
        return u"読み取り専用の場所です"_s;
    case ENOENT:
        return u"ファイルまたはフォルダーが見つかりません"_s;
    case ENOTDIR:
        return u"途中の名前がフォルダーではありません"_s;
    case EISDIR:
        return u"同じ名前のフォルダーがあります"_s;
    case ENAMETOOLONG:
        return u"ファイル名が長すぎます"_s;
    case EIO:
        return u"読み書きのエラーが発生しました"_s;
    case EMFILE:
    case ENFILE:
        return u"開いているファイルが多すぎます"_s;
    case EBUSY:
    case ETXTBSY:
        return u"ファイルが使用中です"_s;
    case EFBIG:
        return u"ファイルが大きすぎます"_s;
    case EXDEV:
        return u"別のドライブへは移動できません"_s;
    case EEXIST:
        return u"同じ名前のファイルがあります"_s;
    case ENOTEMPTY:
        return u"フォルダーが空ではありません"_s;
    case ELOOP:
        return u"リンクの参照が多すぎます"_s;
    default:
        return u"システムエラー %1"_s.arg(errorNumber);
    }
}

std::optional<QByteArray> readAll(const QString &path, QString *error)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = retried([&] { return ::open(name.constData(), O_RDONLY | O_CLOEXEC); });
    if (fd < 0) {
        setError(error, u"ファイル %1 を開けません: %2"_s, path, errno);
        return std::nullopt;
    }
    QByteArray bytes;
    struct stat info
    {
    };
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        setError(error, u"ファイル %1 を開けません: %2"_s, path, EISDIR);
        return std::nullopt;
    }
    if (info.st_size > 0)
        bytes.reserve(qsizetype(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t got = retried([&] { return ::read(fd, buffer, sizeof buffer); });
        if (got < 0) {
            const int saved = errno;
            ::close(fd);
            setError(error, u"ファイル %1 を読み込めません: %2"_s, path, saved);
            return std::nullopt;
        }
        if (got == 0)
            break;
        bytes.append(buffer, got);
    }
    ::close(fd);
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
        const QString name =
            u".~"_s + QString::number(QRandomGenerator::global()->bounded(0x10000000u), 36).rightJustified(6, u'0');
        temporary = QFile::encodeName(folder + u'/' + name);
        fd = retried([&] { return ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666); });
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
    if (!writeFully(fd, bytes))
        return fail(errno);
    // The bytes must be on the disk before the name moves: after a crash the file is the old one or the new one.
    if (retried([&] { return ::fsync(fd); }) != 0)
        return fail(errno);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0)
        return fail(errno);
    if (::rename(temporary.constData(), target.constData()) != 0)
        return fail(errno);
    return true;
}

bool copy(const QString &from, const QString &to, QString *error)
{
    const std::optional<QByteArray> bytes = readAll(from, error);
    return bytes && writeAll(to, *bytes, error);
}

} // namespace FileIo
