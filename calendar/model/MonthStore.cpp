#include "calendar/model/MonthStore.h"

#include "calendar/model/FieldEscape.h"
#include "common/Cp932.h"
#include "common/DateText.h"
#include "common/FileIo.h"
#include "common/TextFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

const QString kDamaged = u"データファイルが破損しています"_s;
const QString kMissing = u"データファイルが見つかりません"_s;
const QString kFromBackup = u"直近のバックアップファイルから読み込みます"_s;
const QString kKeptAside = u"破損したファイルは次の場所に残しました:\n%1"_s;
const QString kSystemError = u"*** シ ス テ ム エ ラ ー で す ***"_s;
const QString kWriteFailed = u"データファイルを保存できませんでした"_s;
const QString kBackupFailed = u"バックアップファイルを保存できませんでした"_s;
const QString kAsideFailed = u"破損したデータファイルをBakフォルダーに残せないため、このファイルには保存しません"_s;
const QString kUnreadable = u"データファイルを読み込めませんでした"_s;
const QString kNotShown = u"ファイルはそのままにして、この月の予定と日記は表示も保存もしません。"
                          u"\n別の月へ移ってから戻ると、もう一度読み込みます。"_s;
const QString kUnreadableNotSaved = u"読み込めなかった月には保存しません"_s;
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

MonthStore::MonthStore(const QString &dataFolder, Prompt &prompt, const QString &messageTitle)
    : m_dataFolder(dataFolder), m_prompt(prompt), m_title(messageTitle)
{}

MonthStore::NoticeHold::~NoticeHold()
{
    if (--m_store.m_holds == 0)
        m_store.showHeld();
}

void MonthStore::tell(const QString &text, BoxIcon icon)
{
    MessageBoxText box{m_title, text, icon};
    if (m_holds > 0)
        m_held.append(box);
    else
        m_prompt.ask(box);
}

void MonthStore::showHeld()
{
    // A box may serve events that hold and release again; each box is taken off the list before it opens.
    while (m_holds == 0 && !m_held.isEmpty())
        m_prompt.ask(m_held.takeFirst());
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
    if (monthKey.isEmpty())
        return;
    tables.scheduleText[shownDay] = FieldEscape::paneToStored(schedulePane);
    tables.diaryText[shownDay] = FieldEscape::paneToStored(diaryPane);
}

QString MonthStore::schedulePane() const
{
    return FieldEscape::storedToPane(tables.scheduleText[shownDay]);
}

QString MonthStore::diaryPane() const
{
    return FieldEscape::storedToPane(tables.diaryText[shownDay]);
}

QDate MonthStore::shownDate() const
{
    return QDate(monthKey.left(4).toInt(), monthKey.mid(4, 2).toInt(), shownDay);
}

bool MonthStore::selectDay(const QDate &date, const QString &schedulePane, const QString &diaryPane)
{
    const QString key = DateText::monthKey(date);
    storePanes(schedulePane, diaryPane);
    if (key != monthKey) {
        if (!monthKey.isEmpty() && !writeMonth())
            return false;
        monthKey = key;
        m_versionsSeen.clear();
        m_damagedOnDisk = false;
        m_unreadable = false;
        loadWithRecovery();
    }
    shownDay = date.day();
    return true;
}

void MonthStore::loadWithRecovery()
{
    recover();
    m_linesLoaded = MonthFile::toLines(tables);
    m_linesSynced = m_linesLoaded;
    m_notesChanged = false;
}

void MonthStore::remember(const QByteArray &stamp)
{
    m_stampOnDisk = stamp;
    m_linesSynced = MonthFile::toLines(tables);
    rememberVersion(m_linesOnDisk);
}

void MonthStore::recover()
{
    const QString backup = monthBackup(monthKey);
    QByteArray bytes;
    QStringList lines;
    QString error;
    const Read read = readMonth(&bytes, &lines, &error);
    if (read == Read::Loaded) {
        refreshBackup(bytes);
        return;
    }
    if (read == Read::Unreadable) {
        // Not damaged: the file may read well next time. Nothing is shown for it, so nothing can be typed into it.
        m_unreadable = true;
        tell(kUnreadable + u'\n' + error + u'\n' + kNotShown, BoxIcon::Error);
        return;
    }
    const bool missing = read == Read::Missing;
    if (missing && !QFileInfo::exists(backup))
        return;

    // The backup is read first: a damaged month is moved only when there is something to put in its place.
    MonthTables damagedTables = tables;
    QByteArray backupBytes;
    QStringList backupLines;
    QString backupError;
    if (!loadFrom(backup, &backupBytes, &backupLines, &backupError)) {
        tables = damagedTables;
        QString text = missing ? kMissing : kDamaged;
        if (read == Read::Damaged && !error.isEmpty())
            text += u'\n' + error;
        if (QFileInfo::exists(backup))
            text += u"\n"_s + kSystemError + (backupError.isEmpty() ? QString() : u'\n' + backupError);
        tell(text, BoxIcon::Warning);
        return;
    }
    QString text = (missing ? kMissing : kDamaged) + u'\n' + kFromBackup;
    QString asideError;
    if (!missing && !keepDamagedAside(&asideError)) {
        // The damaged file stays where it is; the notes come from the backup without touching it.
        tell(text, BoxIcon::Warning);
        tell(kAsideFailed + u'\n' + asideError, BoxIcon::Error);
        return;
    }
    if (!missing)
        text += u'\n' + kKeptAside.arg(QDir::toNativeSeparators(m_asidePath));
    tell(text, BoxIcon::Warning);
    if (!FileIo::writeAll(monthFile(monthKey), backupBytes, &error)) {
        // The notes are still shown from the backup; the next save writes them to the month file.
        tell(kSystemError + u'\n' + error, BoxIcon::Error);
        return;
    }
    m_linesOnDisk = backupLines;
    m_stampOnDisk = stampOf(monthFile(monthKey));
}

MonthStore::Read MonthStore::readMonth(QByteArray *bytes, QStringList *lines, QString *error)
{
    const QString file = monthFile(monthKey);
    m_linesOnDisk.clear();
    m_stampOnDisk.clear();
    // Only a file that is surely not there is missing; a failing look-up is a failing read.
    struct stat info
    {
    };
    if (::lstat(QFile::encodeName(file).constData(), &info) != 0) {
        const int why = errno;
        tables.clear();
        if (why == ENOENT)
            return Read::Missing;
        *error = u"ファイル %1 を開けません: %2"_s.arg(QDir::toNativeSeparators(file), FileIo::reason(why));
        return Read::Unreadable;
    }
    FileIo::ReadFailure failure = FileIo::ReadFailure::None;
    const QByteArray stamp = stampOf(file);
    if (loadFrom(file, bytes, lines, error, &failure)) {
        m_linesOnDisk = *lines;
        m_stampOnDisk = stamp;
        rememberVersion(m_linesOnDisk);
        return Read::Loaded;
    }
    // A file that was read but does not hold a month is damaged; one that could not be read is not.
    if (failure == FileIo::ReadFailure::Unreadable)
        return Read::Unreadable;
    m_damagedOnDisk = true;
    return Read::Damaged;
}

void MonthStore::refreshBackup(const QByteArray &bytes)
{
    const QString backup = monthBackup(monthKey);
    // An empty month never replaces a backup that holds notes: it was written, not typed.
    if (holdsNothing(tables) && QFileInfo::exists(backup))
        return;
    // A backup that already holds these bytes stays as it is: browsing the months writes nothing.
    if (FileIo::readAll(backup, MonthFile::kMaxBytes) == bytes)
        return;
    QString error;
    if (FileIo::writeAll(backup, bytes, &error))
        return;
    // A read-only data folder would say so on every visit; once a run is enough.
    if (!m_backupFailureTold)
        tell(kBackupFailed + u'\n' + error, BoxIcon::Warning);
    m_backupFailureTold = true;
}

bool MonthStore::keepDamagedAside(QString *error)
{
    const QString file = monthFile(monthKey);
    if (!QFileInfo::exists(file)) {
        m_damagedOnDisk = false;
        return true;
    }
    const QString stamp = QDateTime::currentDateTime().toString(u"yyyyMMdd-HHmmss"_s);
    QString aside = m_dataFolder + u"/Bak/"_s + monthKey + u"-damaged-"_s + stamp;
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = m_dataFolder + u"/Bak/"_s + monthKey + u"-damaged-"_s + stamp + u"-"_s + QString::number(n);
    // Moved, not copied: a damaged file may be far too large to read, and a rename leaves it whole.
    if (std::rename(QFile::encodeName(file).constData(), QFile::encodeName(aside).constData()) != 0) {
        const int why = errno;
        if (why != EXDEV || !FileIo::copy(file, aside, MonthFile::kMaxBytes, error)) {
            if (why != EXDEV && error)
                *error = u"ファイル %1 を移動できません: %2"_s.arg(QDir::toNativeSeparators(file), FileIo::reason(why));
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
    tables.clear();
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
    const bool whole = MonthFile::fromLines(fileLines, tables);
    if (error && !whole)
        error->clear();
    if (lines)
        *lines = std::move(fileLines);
    if (bytes)
        *bytes = std::move(*read);
    return whole;
}

bool MonthStore::loadMonth()
{
    QByteArray bytes;
    QStringList lines;
    QString error;
    const Read read = readMonth(&bytes, &lines, &error);
    if (read == Read::Loaded)
        refreshBackup(bytes);
    m_unreadable = read == Read::Unreadable;
    m_linesLoaded = MonthFile::toLines(tables);
    m_linesSynced = m_linesLoaded;
    return read == Read::Loaded || read == Read::Missing;
}

bool MonthStore::writeMonth()
{
    QString why;
    return write(&why);
}

bool MonthStore::writeQuietly(QString *why)
{
    // Held and dropped: the caller tells it in its own words.
    const qsizetype before = m_held.size();
    ++m_holds;
    const bool written = write(why);
    m_held.resize(before);
    --m_holds;
    return written;
}

bool MonthStore::write(QString *why)
{
    if (monthKey.isEmpty())
        return true;
    if (m_unreadable) {
        if (holdsNothing(tables))
            return true;
        *why = kWriteFailed + u'\n' + kUnreadableNotSaved;
        tell(*why, BoxIcon::Error);
        return false;
    }
    const QString file = monthFile(monthKey);
    QStringList lines = MonthFile::toLines(tables);
    if (meetDisk(&lines, true) == DiskCheck::Taken)
        return true;
    const bool exists = QFileInfo::exists(file);
    if (lines == m_linesOnDisk && !m_damagedOnDisk && exists)
        return true;
    const bool untouched = lines == m_linesLoaded;
    QString error;
    if (m_damagedOnDisk && !keepDamagedAside(&error)) {
        error = kAsideFailed + u'\n' + error;
    } else if (TextFile::writeLines(file, lines, &error)) {
        m_linesOnDisk = std::move(lines);
        remember(stampOf(file));
        m_failedLines.clear();
        return true;
    }
    // The old file is still there, as last read or written: it stays the base a later change on disk is merged
    // against, so the next save merges only what really changed there.
    // A month that never had a file nor a note needs none: a read-only folder must not hold the user in it.
    if (untouched && !exists && holdsNothing(tables))
        return true;
    *why = kWriteFailed + u'\n' + error;
    const bool sameFailure = lines == m_failedLines && error == m_failedWhy && m_failureTold.isValid() &&
                             m_failureTold.elapsed() < kSameFailureMs;
    if (!sameFailure) {
        tell(*why, BoxIcon::Error);
        m_failedLines = lines;
        m_failedWhy = error;
        m_failureTold.start();
    }
    // What was loaded and not changed is still where it came from: leaving loses nothing.
    return untouched;
}
