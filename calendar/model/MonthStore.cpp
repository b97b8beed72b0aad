#include "calendar/model/MonthStore.h"

#include "calendar/model/FieldEscape.h"
#include "common/Cp932.h"
#include "common/DateText.h"
#include "common/FileIo.h"
#include "common/TextFile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// A second attempt this soon after the box of the same failure is that failure, not a new one.
constexpr qint64 kSameFailureMs = 2000;

bool holdsNothing(const MonthTables &tables)
{
    for (int d = 0; d < MonthTables::kSlots; ++d) {
        if (!tables.scheduleText[d].isEmpty() || !tables.diaryText[d].isEmpty() || !tables.dayMarkText[d].isEmpty())
            return false;
    }
    return true;
}

} // namespace

// A sync engine or a second calendar replaces the file by a rename, which gives it another inode even when size and
// time are kept.
QByteArray MonthStore::stampOf(const QString &path)
{
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return QByteArray::number(quint64(info.st_ino)) + ':' + QByteArray::number(qint64(info.st_size)) + ':' +
           QByteArray::number(qint64(info.st_mtim.tv_sec)) + '.' + QByteArray::number(qint64(info.st_mtim.tv_nsec));
}

MonthStore::MonthStore(const QString &dataFolder) : m_dataFolder(dataFolder)
{}

MonthNews &MonthStore::note(MonthNews::Kind kind)
{
    MonthNews news;
    news.kind = kind;
    news.monthKey = m_monthKey;
    m_news.append(news);
    return m_news.last();
}

MonthOutcome MonthStore::outcome(bool kept)
{
    MonthOutcome result;
    result.kept = kept;
    result.news = std::exchange(m_news, {});
    return result;
}

QString MonthStore::monthFile(const QString &key) const
{
    return m_dataFolder + u'/' + key;
}

QString MonthStore::monthBackup(const QString &key) const
{
    return m_dataFolder + u"/Bak/"_s + key;
}

void MonthStore::storePanes(const QString &schedulePane, const QString &diaryPane)
{
    if (m_monthKey.isEmpty())
        return;
    m_tables.scheduleText[m_shownDay] = FieldEscape::paneToStored(schedulePane);
    m_tables.diaryText[m_shownDay] = FieldEscape::paneToStored(diaryPane);
}

void MonthStore::setDayMark(int day, const QString &mark)
{
    if (!m_monthKey.isEmpty() && day > 0 && day < MonthTables::kSlots)
        m_tables.dayMarkText[day] = mark;
}

void MonthStore::setTables(const MonthTables &tables)
{
    if (!m_monthKey.isEmpty())
        m_tables = tables;
}

QString MonthStore::schedulePane() const
{
    return FieldEscape::storedToPane(m_tables.scheduleText[m_shownDay]);
}

QString MonthStore::diaryPane() const
{
    return FieldEscape::storedToPane(m_tables.diaryText[m_shownDay]);
}

QDate MonthStore::shownDate() const
{
    if (m_monthKey.isEmpty())
        return {};
    return QDate(m_monthKey.left(4).toInt(), m_monthKey.mid(4, 2).toInt(), m_shownDay);
}

MonthOutcome MonthStore::selectDay(const QDate &date, const QString &schedulePane, const QString &diaryPane)
{
    const QString key = DateText::monthKey(date);
    storePanes(schedulePane, diaryPane);
    if (key != m_monthKey) {
        if (!m_monthKey.isEmpty() && !write())
            return outcome(false);
        m_monthKey = key;
        m_versionsSeen.clear();
        m_damagedOnDisk = false;
        m_unreadable = false;
        loadWithRecovery();
    }
    m_shownDay = date.day();
    return outcome(true);
}

void MonthStore::loadWithRecovery()
{
    recover();
    m_linesLoaded = MonthFile::toLines(m_tables);
    m_linesSynced = m_linesLoaded;
    m_notesChanged = false;
}

void MonthStore::remember(const QByteArray &stamp)
{
    m_stampOnDisk = stamp;
    m_linesSynced = MonthFile::toLines(m_tables);
    rememberVersion(m_linesOnDisk);
}

void MonthStore::recover()
{
    const QString backup = monthBackup(m_monthKey);
    QByteArray bytes;
    QStringList lines;
    Failure failure;
    const Read read = readMonth(&bytes, &lines, &failure);
    if (read == Read::Loaded) {
        refreshBackup(bytes);
        return;
    }
    if (read == Read::Unreadable) {
        // Not damaged: the file may read well next time. Nothing is shown for it, so nothing can be typed into it.
        m_unreadable = true;
        MonthNews &news = note(MonthNews::Kind::Unreadable);
        news.reason = failure.reason;
        news.path = failure.path;
        news.errorNumber = failure.errorNumber;
        return;
    }
    const bool missing = read == Read::Missing;
    if (missing && !QFileInfo::exists(backup))
        return;

    // The backup is read first: a damaged month is moved only when there is something to put in its place.
    MonthTables damagedTables = m_tables;
    QByteArray backupBytes;
    QStringList backupLines;
    QString backupError;
    if (!loadFrom(backup, &backupBytes, &backupLines, &backupError)) {
        m_tables = damagedTables;
        MonthNews &news = note(MonthNews::Kind::NotRecovered);
        news.missing = missing;
        news.reason = failure.reason;
        news.backupExists = QFileInfo::exists(backup);
        news.backupReason = backupError;
        return;
    }
    Failure asideFailure;
    if (!missing && !keepDamagedAside(&asideFailure)) {
        // The damaged file stays where it is; the notes come from the backup without touching it.
        note(MonthNews::Kind::FromBackup).missing = missing;
        MonthNews &news = note(MonthNews::Kind::AsideFailed);
        news.reason = asideFailure.reason;
        news.path = asideFailure.path;
        news.errorNumber = asideFailure.errorNumber;
        return;
    }
    MonthNews &news = note(MonthNews::Kind::FromBackup);
    news.missing = missing;
    news.movedAside = !missing;
    news.keptAt = m_asidePath;
    QString error;
    if (!FileIo::writeAll(monthFile(m_monthKey), backupBytes, &error)) {
        // The notes are still shown from the backup; the next save writes them to the month file.
        note(MonthNews::Kind::RestoreFailed).reason = error;
        return;
    }
    m_linesOnDisk = backupLines;
    m_stampOnDisk = stampOf(monthFile(m_monthKey));
}

MonthStore::Read MonthStore::readMonth(QByteArray *bytes, QStringList *lines, Failure *failure)
{
    const QString file = monthFile(m_monthKey);
    m_linesOnDisk.clear();
    m_stampOnDisk.clear();
    // Only a file that is surely not there is missing; a failing look-up is a failing read.
    struct stat info
    {
    };
    if (::lstat(QFile::encodeName(file).constData(), &info) != 0) {
        const int why = errno;
        m_tables.clear();
        if (why == ENOENT)
            return Read::Missing;
        failure->path = file;
        failure->errorNumber = why;
        return Read::Unreadable;
    }
    FileIo::ReadFailure readFailure = FileIo::ReadFailure::None;
    const QByteArray stamp = stampOf(file);
    if (loadFrom(file, bytes, lines, &failure->reason, &readFailure)) {
        m_linesOnDisk = *lines;
        m_stampOnDisk = stamp;
        rememberVersion(m_linesOnDisk);
        return Read::Loaded;
    }
    // A file that was read but does not hold a month is damaged; one that could not be read is not.
    if (readFailure == FileIo::ReadFailure::Unreadable)
        return Read::Unreadable;
    m_damagedOnDisk = true;
    return Read::Damaged;
}

void MonthStore::refreshBackup(const QByteArray &bytes)
{
    const QString backup = monthBackup(m_monthKey);
    // An empty month never replaces a backup that holds notes: it was written, not typed.
    if (holdsNothing(m_tables) && QFileInfo::exists(backup))
        return;
    // A backup that already holds these bytes stays as it is: browsing the months writes nothing.
    if (FileIo::readAll(backup, MonthFile::kMaxBytes) == bytes)
        return;
    QString error;
    if (FileIo::writeAll(backup, bytes, &error))
        return;
    // A read-only data folder would say so on every visit; once a run is enough.
    if (!m_backupFailureTold)
        note(MonthNews::Kind::BackupFailed).reason = error;
    m_backupFailureTold = true;
}

bool MonthStore::keepDamagedAside(Failure *failure)
{
    const QString file = monthFile(m_monthKey);
    if (!QFileInfo::exists(file)) {
        m_damagedOnDisk = false;
        return true;
    }
    const QString stamp = QDateTime::currentDateTime().toString(u"yyyyMMdd-HHmmss"_s);
    QString aside = m_dataFolder + u"/Bak/"_s + m_monthKey + u"-damaged-"_s + stamp;
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = m_dataFolder + u"/Bak/"_s + m_monthKey + u"-damaged-"_s + stamp + u"-"_s + QString::number(n);
    // Moved, not copied: a damaged file may be far too large to read, and a rename leaves it whole.
    if (std::rename(QFile::encodeName(file).constData(), QFile::encodeName(aside).constData()) != 0) {
        const int why = errno;
        if (why != EXDEV || !FileIo::copy(file, aside, MonthFile::kMaxBytes, &failure->reason)) {
            if (why != EXDEV) {
                failure->path = file;
                failure->errorNumber = why;
            }
            return false;
        }
    }
    m_asidePath = aside;
    m_damagedOnDisk = false;
    return true;
}

bool MonthStore::loadFrom(const QString &path, QByteArray *bytes, QStringList *lines, QString *error,
                          FileIo::ReadFailure *failure)
{
    // A failed read never leaves another month's notes behind: the tables hold this file's or nothing.
    m_tables.clear();
    QString why;
    std::optional<QByteArray> read = FileIo::readAll(path, MonthFile::kMaxBytes, &why, failure);
    if (error)
        *error = why;
    if (!read) {
        if (lines)
            lines->clear();
        if (bytes)
            bytes->clear();
        return false;
    }
    QStringList fileLines = MonthFile::linesOf(*read);
    const bool whole = MonthFile::fromLines(fileLines, m_tables);
    if (error && !whole)
        error->clear();
    if (lines)
        *lines = std::move(fileLines);
    if (bytes)
        *bytes = std::move(*read);
    return whole;
}

MonthOutcome MonthStore::save()
{
    const bool kept = write();
    return outcome(kept);
}

bool MonthStore::write()
{
    if (m_monthKey.isEmpty())
        return true;
    if (m_unreadable) {
        if (holdsNothing(m_tables))
            return true;
        note(MonthNews::Kind::WriteFailed).refusal = MonthNews::Refusal::UnreadableMonth;
        return false;
    }
    const QString file = monthFile(m_monthKey);
    QStringList lines = MonthFile::toLines(m_tables);
    if (meetDisk(&lines, true) == DiskCheck::Taken)
        return true;
    const bool exists = QFileInfo::exists(file);
    if (lines == m_linesOnDisk && !m_damagedOnDisk && exists)
        return true;
    const bool untouched = lines == m_linesLoaded;
    Failure failure;
    MonthNews::Refusal refusal = MonthNews::Refusal::None;
    if (m_damagedOnDisk && !keepDamagedAside(&failure)) {
        refusal = MonthNews::Refusal::DamagedNotAside;
    } else if (TextFile::writeLines(file, lines, &failure.reason)) {
        m_linesOnDisk = std::move(lines);
        remember(stampOf(file));
        m_failedLines.clear();
        return true;
    }
    // The old file is still there, as last read or written: it stays the base a later change on disk is merged
    // against, so the next save merges only what really changed there.
    // A month that never had a file nor a note needs none: a read-only folder must not hold the user in it.
    if (untouched && !exists && holdsNothing(m_tables))
        return true;
    MonthNews &news = note(MonthNews::Kind::WriteFailed);
    news.refusal = refusal;
    news.reason = failure.reason;
    news.path = failure.path;
    news.errorNumber = failure.errorNumber;
    const QString why = QString::number(int(refusal)) + u'\n' + failure.reason + u'\n' + failure.path + u'\n' +
                        QString::number(failure.errorNumber);
    news.repeated = lines == m_failedLines && why == m_failedWhy && m_failureTold.isValid() &&
                    m_failureTold.elapsed() < kSameFailureMs;
    if (!news.repeated) {
        m_failedLines = lines;
        m_failedWhy = why;
        m_failureTold.start();
    }
    // What was loaded and not changed is still where it came from: leaving loses nothing.
    return untouched;
}
