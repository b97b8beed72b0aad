/*
 * Builds the schedule and diary feed files in the Feed subfolder from the month files of the data
 * folder. update lists the month files and re-reads only those whose stat stamp changed, reusing
 * cached pieces for the rest. It then joins header, pieces in key order and footer for each kind.
 * Conflict copies of a feed are removed, and a feed is written only when its bytes differ and the
 * months here changed since the last write. m_months, m_files and m_owed carry this state between
 * updates.
 */
#include "calendar/feed/FeedFiles.h"

#include "calendar/model/MonthTables.h"
#include "common/ConflictCopy.h"
#include "common/FileIo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dirent.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// A feed of a century of long notes stays far below this.
constexpr qint64 kMaxFeedBytes = qint64{256} * 1024 * 1024;

QByteArray stampOf(const QString &path)
{
    struct stat info
    {
    };
    // A path that cannot be stat'ed or is not a regular file gets an empty stamp, which update
    // treats as no month.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return {};
    // Example: inode 42, size 5120, mtime 100 s and 5 ns give "42:5120:100.5".
    return QByteArray::number(quint64(info.st_ino)) + ':' + QByteArray::number(qint64(info.st_size)) + ':' +
           QByteArray::number(qint64(info.st_mtim.tv_sec)) + '.' + QByteArray::number(qint64(info.st_mtim.tv_nsec));
}

bool isMonthKey(const char *name)
{
    // A shorter name meets its terminating zero here and fails, so reading stops inside the
    // string.
    for (int i = 0; i < 6; ++i) {
        if (name[i] < '0' || name[i] > '9')
            return false;
    }
    if (name[6] != '\0')
        return false;
    // "202613" fails here with month 13.
    const int month = (name[4] - '0') * 10 + (name[5] - '0');
    return month >= 1 && month <= 12;
}

// The month files of the folder: names of six digits. Listed with readdir, as QDir would look at each entry.
QStringList monthKeys(const QString &folder)
{
    QStringList keys;
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return keys;
    while (const dirent *entry = ::readdir(dir)) {
        if (isMonthKey(entry->d_name))
            keys.append(QString::fromLatin1(entry->d_name));
    }
    ::closedir(dir);
    return keys;
}

} // namespace

FeedFiles::FeedFiles(const QString &dataFolder) : m_dataFolder(dataFolder)
{}

QString FeedFiles::folder(const QString &dataFolder)
{
    return dataFolder + u"/Feed"_s;
}

QString FeedFiles::path(const QString &dataFolder, NoteFeed::Kind kind)
{
    return folder(dataFolder) + (kind == NoteFeed::Kind::Schedule ? u"/schedule.ics"_s : u"/diary.ics"_s);
}

bool FeedFiles::readMonth(const QString &key, MonthPart &part)
{
    const std::optional<QByteArray> bytes = FileIo::readAll(m_dataFolder + u'/' + key, MonthFile::kMaxBytes);
    MonthTables tables;
    // A month that cannot be read now, or is no month, keeps the part it had: its notes were not taken back.
    if (!bytes || !MonthFile::fromLines(MonthFile::linesOf(*bytes), tables))
        return false;
    for (int kind = 0; kind < NoteFeed::kKinds; ++kind)
        part.pieces[kind] = NoteFeed::monthPiece(NoteFeed::Kind(kind), key, tables);
    return true;
}

bool FeedFiles::holds(const QString &file, FileSeen &seen, const QByteArray &bytes)
{
    const QByteArray stamp = stampOf(file);
    // With the stamp unchanged, the cached bytes answer without reading the file.
    if (!stamp.isEmpty() && stamp == seen.stamp)
        return seen.bytes == bytes;
    // Written elsewhere (another computer, through the sync engine) or never looked at: its bytes decide.
    const std::optional<QByteArray> onDisk = FileIo::readAll(file, kMaxFeedBytes);
    // A failed read clears what was seen, so the next look reads the file again.
    seen.stamp = onDisk ? stamp : QByteArray();
    seen.bytes = onDisk ? *onDisk : QByteArray();
    return onDisk && *onDisk == bytes;
}

FeedOutcome FeedFiles::update()
{
    FeedOutcome outcome;
    QStringList keys = monthKeys(m_dataFolder);
    std::map<QString, MonthPart> months;
    for (const QString &key : std::as_const(keys)) {
        const QByteArray stamp = stampOf(m_dataFolder + u'/' + key);
        if (stamp.isEmpty())
            continue;
        auto known = m_months.find(key);
        // Moving the cached part into the new map lets a month whose file vanished fall out of the
        // feed.
        MonthPart part = known != m_months.end() ? std::move(known->second) : MonthPart{};
        if (part.stamp != stamp) {
            ++outcome.monthsRead;
            // On a failed read the stamp stays old, so the next update retries while the old
            // pieces stay in the feed.
            if (readMonth(key, part)) {
                part.stamp = stamp;
                m_owed = true;
            }
        }
        months.emplace(key, std::move(part));
    }
    // A month file appeared or disappeared.
    if (months.size() != m_months.size())
        m_owed = true;
    m_months = std::move(months);

    if (!QDir().mkpath(folder(m_dataFolder))) {
        outcome.kind = FeedOutcome::Kind::Failed;
        outcome.reason = u"フォルダー %1 を作れません"_s.arg(QDir::toNativeSeparators(folder(m_dataFolder)));
        return outcome;
    }
    for (int kind = 0; kind < NoteFeed::kKinds; ++kind) {
        QByteArray bytes = NoteFeed::header(NoteFeed::Kind(kind));
        // The size is summed first so the feed is allocated once.
        qsizetype size = bytes.size();
        for (const auto &entry : m_months)
            size += entry.second.pieces[kind].size();
        bytes.reserve(size + 64);
        for (const auto &entry : m_months)
            bytes += entry.second.pieces[kind];
        bytes += NoteFeed::footer();

        const QString file = path(m_dataFolder, NoteFeed::Kind(kind));
        for (const QString &copy : ConflictCopy::copiesOf(folder(m_dataFolder), QFileInfo(file).fileName()))
            QFile::remove(copy);
        FileSeen &seen = m_files[kind];
        // When nothing changed here, an existing file is left alone even if its bytes differ.
        if (holds(file, seen, bytes) || (!m_owed && QFileInfo::exists(file)))
            continue;
        QString error;
        if (!FileIo::writeAll(file, bytes, &error)) {
            outcome.kind = FeedOutcome::Kind::Failed;
            outcome.reason = error;
            // Forgetting what was seen makes the next look read the file again.
            seen = {};
            continue;
        }
        seen.stamp = stampOf(file);
        seen.bytes = std::move(bytes);
        // A failure earlier in this update keeps Failed.
        if (outcome.kind == FeedOutcome::Kind::Unchanged)
            outcome.kind = FeedOutcome::Kind::Written;
    }
    // After any failure m_owed stays set, so the next update tries to write again.
    if (outcome.kind != FeedOutcome::Kind::Failed)
        m_owed = false;
    return outcome;
}
