#include "calendar/model/MonthStore.h"

#include "calendar/model/FieldEscape.h"
#include "calendar/model/MonthMerge.h"
#include "common/Cp932.h"
#include "common/DateText.h"
#include "common/FileIo.h"
#include "common/TextFile.h"
#include "common/TextMerge.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <optional>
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
const QString kMerged =
    u"%1年%2月のデータファイルは、別の場所（同期しているほかのパソコンなど）でも変更されていました。"
    u"\n同じ箇所が両方で書き換えられていた日があるため、その箇所は両方の内容を残して保存しました: %3"
    u"\n\n次の行の後が別の場所で書かれた内容です:\n%4"_s;
const QString kArrivedDamaged =
    u"%1年%2月のデータファイルが別の場所（同期しているほかのパソコンなど）から届きましたが、"
    u"月のデータとして読めません。\n届いたファイルは次の場所に残し、この月はここに表示している内容で保存します:\n%3"_s;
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

// Which file a path names and how it was last changed; empty when there is none. A sync engine or a second
// calendar replaces the file by a rename, which gives it another inode even when size and time are kept.
// A file changed this lately may still be being written by a sync engine.
bool changedLately(const QString &path)
{
    constexpr qint64 kQuietMs = 1000;
    const QDateTime changed = QFileInfo(path).lastModified();
    return changed.isValid() && changed.msecsTo(QDateTime::currentDateTime()) < kQuietMs;
}

QByteArray stampOf(const QString &path)
{
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return QByteArray::number(quint64(info.st_ino)) + ':' + QByteArray::number(qint64(info.st_size)) + ':' +
           QByteArray::number(qint64(info.st_mtim.tv_sec)) + '.' + QByteArray::number(qint64(info.st_mtim.tv_nsec));
}

} // namespace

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
        if (why == ENOENT) {
            // No file is a version too: an empty month, from which a conflict copy may have gone apart.
            rememberVersion(MonthFile::toLines(tables));
            return Read::Missing;
        }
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

MonthStore::DiskCheck MonthStore::meetDisk(QStringList *lines, bool judgeNow)
{
    const QString file = monthFile(monthKey);
    const QByteArray stamp = stampOf(file);
    // A file that is gone or was moved aside keeps the notes shown here: the write puts them back.
    if (m_damagedOnDisk || stamp.isEmpty() || stamp == m_stampOnDisk)
        return DiskCheck::Same;
    const std::optional<QByteArray> bytes = FileIo::readAll(file, MonthFile::kMaxBytes);
    if (!bytes)
        return DiskCheck::Same;
    QStringList diskLines = MonthFile::linesOf(*bytes);
    if (diskLines == m_linesOnDisk) {
        m_stampOnDisk = stamp;
        return DiskCheck::Same;
    }
    MonthTables theirs;
    if (!MonthFile::fromLines(diskLines, theirs)) {
        // A file a sync engine may still be writing (empty or cut, changed a moment ago) is not judged yet.
        if (!judgeNow && changedLately(file)) {
            m_lookAgain = true;
            return DiskCheck::Same;
        }
        // Whatever replaced the month is no month: it goes into Bak before the notes shown here are written, and
        // the user learns where, for it may hold another computer's notes.
        m_damagedOnDisk = true;
        QString error;
        if (keepDamagedAside(&error)) {
            tell(kArrivedDamaged.arg(monthKey.left(4), QString::number(monthKey.mid(4, 2).toInt()),
                                     QDir::toNativeSeparators(m_asidePath)),
                 BoxIcon::Warning);
        }
        return DiskCheck::Same;
    }
    theirs.holidayText = tables.holidayText;
    m_notesChanged = true;
    if (*lines == m_linesSynced) {
        tables = std::move(theirs);
        m_linesOnDisk = std::move(diskLines);
        m_linesLoaded = MonthFile::toLines(tables);
        remember(stamp);
        refreshBackup(*bytes);
        return DiskCheck::Taken;
    }
    // The file that replaced ours was made from what we last read or wrote: that is the common version.
    MonthTables base;
    if (!m_linesOnDisk.isEmpty())
        MonthFile::fromLines(m_linesOnDisk, base);
    const MonthMerge::Result merged = MonthMerge::merge(base, tables, theirs);
    tables = merged.tables;
    // The file as it is now is what the merged lines replace; a failed write merges against it again.
    m_linesOnDisk = std::move(diskLines);
    m_stampOnDisk = stamp;
    *lines = MonthFile::toLines(tables);
    if (!merged.bothDays.isEmpty()) {
        tell(kMerged.arg(monthKey.left(4), QString::number(monthKey.mid(4, 2).toInt()),
                         MonthMerge::dayNames(merged.bothDays), TextMerge::kSeparator),
             BoxIcon::Information);
    }
    return DiskCheck::Merged;
}

bool MonthStore::takeChangesFromDisk()
{
    if (monthKey.isEmpty() || m_unreadable)
        return false;
    QStringList lines = MonthFile::toLines(tables);
    // Typed here since: the next write merges, so the typing is not disturbed now.
    if (lines != m_linesSynced)
        return false;
    const QString asideBefore = m_asidePath;
    const DiskCheck check = meetDisk(&lines, false);
    // A damaged arrival was moved aside: the month file gets back what is shown here.
    if (m_asidePath != asideBefore)
        writeMonth();
    return check == DiskCheck::Taken;
}

QList<int> MonthStore::mergeIn(const MonthTables &other)
{
    MonthTables theirs = other;
    theirs.holidayText = tables.holidayText;
    // A copy went apart from this month at a version not known for sure: each version read or written here, the
    // newest first, then the backup, is tried as an uncertain base, and the first that leaves no conflict is taken.
    QList<QStringList> bases(m_versionsSeen.crbegin(), m_versionsSeen.crend());
    if (const auto backup = FileIo::readAll(monthBackup(monthKey), MonthFile::kMaxBytes))
        bases.append(MonthFile::linesOf(*backup));
    std::optional<MonthMerge::Result> first;
    for (const QStringList &lines : std::as_const(bases)) {
        MonthTables base;
        if (!MonthFile::fromLines(lines, base))
            continue;
        MonthMerge::Result merged = MonthMerge::merge(base, tables, theirs, TextMerge::Base::Uncertain);
        const bool clean = merged.bothDays.isEmpty();
        if (!first || clean)
            first = std::move(merged);
        if (clean)
            break;
    }
    if (!first)
        first = MonthMerge::merge(MonthTables{}, tables, theirs, TextMerge::Base::Uncertain);
    tables = first->tables;
    m_notesChanged = true;
    return first->bothDays;
}

void MonthStore::rememberVersion(const QStringList &lines)
{
    if (lines.isEmpty() || (!m_versionsSeen.isEmpty() && m_versionsSeen.constLast() == lines))
        return;
    m_versionsSeen.append(lines);
    // A few recent versions are enough to find where a copy went apart.
    constexpr qsizetype kVersionsKept = 8;
    while (m_versionsSeen.size() > kVersionsKept)
        m_versionsSeen.removeFirst();
}

bool MonthStore::takeLookAgain()
{
    return std::exchange(m_lookAgain, false);
}
