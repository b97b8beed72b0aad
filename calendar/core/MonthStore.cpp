/*
 * Holds one loaded month and keeps it in line with its file in the data folder and a copy in Bak.
 * selectDay is the way in: it puts the pane text into the tables, writes the month being left and
 * loads the new one through loadWithRecovery. That load falls back to the backup when the file is
 * damaged or gone. Loading and writing share m_damagedOnDisk, which makes a write copy a damaged
 * file aside first, and m_linesOnDisk, which lets an unchanged month go unwritten.
 */
#include "calendar/core/MonthStore.h"

#include "calendar/core/FieldEscape.h"
#include "common/Cp932.h"
#include "common/DateText.h"
#include "common/FileIo.h"
#include "common/TextFile.h"
#include "platform/Prompt.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

const QString kDamaged = u"データファイルが破損しています"_s;
const QString kMissing = u"データファイルが見つかりません"_s;
const QString kFromBackup = u"直近のバックアップファイルから読み込みます"_s;
const QString kSystemError = u"*** シ ス テ ム エ ラ ー で す ***"_s;
const QString kWriteFailed = u"データファイルを保存できませんでした"_s;
const QString kBackupFailed = u"バックアップファイルを保存できませんでした"_s;
const QString kAsideFailed = u"破損したデータファイルをBakフォルダーに残せないため、このファイルには保存しません"_s;

bool holdsNothing(const MonthTables &tables)
{
    // Slot 0 is checked as well; holiday text is not, as it is never stored.
    for (int d = 0; d < MonthTables::kSlots; ++d) {
        if (!tables.ScheduleText[d].isEmpty() || !tables.DiaryText[d].isEmpty() || !tables.DayMarkText[d].isEmpty())
            return false;
    }
    return true;
}

} // namespace

MonthStore::MonthStore(const QString &dataFolder, Prompt &prompt, const QString &messageTitle)
    : m_dataFolder(dataFolder), m_prompt(prompt), m_title(messageTitle)
{}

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
    // Before the first load there is no month whose tables could take the panes.
    if (MonthKey.isEmpty())
        return;
    tables.ScheduleText[ShownDay] = FieldEscape::paneToStored(schedulePane);
    tables.DiaryText[ShownDay] = FieldEscape::paneToStored(diaryPane);
}

QString MonthStore::schedulePane() const
{
    return FieldEscape::storedToPane(tables.ScheduleText[ShownDay]);
}

QString MonthStore::diaryPane() const
{
    return FieldEscape::storedToPane(tables.DiaryText[ShownDay]);
}

QDate MonthStore::shownDate() const
{
    // Key "202603" with ShownDay 5 gives year 2026, month 3, day 5.
    return QDate(MonthKey.left(4).toInt(), MonthKey.mid(4, 2).toInt(), ShownDay);
}

bool MonthStore::selectDay(const QDate &date, const QString &schedulePane, const QString &diaryPane)
{
    const QString key = DateText::monthKey(date);
    // The panes still show the old day, so they go into the old month's tables before the month
    // changes.
    storePanes(schedulePane, diaryPane);
    if (key != MonthKey) {
        // On a failed write MonthKey and ShownDay stay as they were.
        if (!MonthKey.isEmpty() && !WriteMonth())
            return false;
        MonthKey = key;
        // The flag belonged to the month being left; LoadMonth sets it again if the new file is
        // damaged.
        m_damagedOnDisk = false;
        loadWithRecovery();
    }
    ShownDay = date.day();
    return true;
}

void MonthStore::loadWithRecovery()
{
    const QString file = monthFile(MonthKey);
    const QString backup = monthBackup(MonthKey);
    const bool missing = !QFileInfo::exists(file);
    // A month whose file is gone but whose backup is here comes back from the backup, like a damaged one.
    if (!missing || !QFileInfo::exists(backup)) {
        // LoadMonth also succeeds on a missing file, giving an empty month. So past this point the
        // file exists but failed to load, or it is missing and a backup exists.
        if (LoadMonth())
            return;
    }
    if (!QFileInfo::exists(backup)) {
        // The file exists but is damaged and has no backup; the flag LoadMonth set makes the next
        // write copy it aside first.
        m_prompt.tell(m_title, kDamaged, BoxIcon::Warning);
        return;
    }
    m_prompt.tell(m_title, (missing ? kMissing : kDamaged) + u"\n"_s + kFromBackup, BoxIcon::Warning);
    QString error;
    if (!missing && !keepDamagedAside(&error)) {
        // The damaged file stays where it is; the notes come from the backup without touching it.
        m_prompt.tell(m_title, kAsideFailed + u"\n"_s + error, BoxIcon::Error);
        // m_damagedOnDisk stays set, so each WriteMonth tries the copy again and refuses to write
        // until it works.
        if (!loadFrom(backup))
            m_prompt.tell(m_title, kSystemError, BoxIcon::Error);
        return;
    }
    // Copying the backup over the month file makes the file whole before it is loaded.
    if (!FileIo::copy(backup, file, &error)) {
        m_prompt.tell(m_title, kSystemError + u"\n"_s + error, BoxIcon::Error);
        // The notes are still shown from the backup; the next save writes them to the month file.
        if (!loadFrom(backup))
            m_prompt.tell(m_title, kSystemError, BoxIcon::Error);
        return;
    }
    m_damagedOnDisk = false;
    // The backup already holds these bytes, so LoadMonth leaves it untouched.
    if (!LoadMonth())
        m_prompt.tell(m_title, kSystemError, BoxIcon::Error);
}

bool MonthStore::keepDamagedAside(QString *error)
{
    const QString file = monthFile(MonthKey);
    if (!QFileInfo::exists(file)) {
        m_damagedOnDisk = false;
        return true;
    }
    // The copy is named "<key>-damaged-<stamp>"; if that is taken, "-2", "-3" and so on are
    // appended until the name is free.
    const QString stamp = QDateTime::currentDateTime().toString(u"yyyyMMdd-HHmmss"_s);
    QString aside = m_dataFolder + u"/Bak/"_s + MonthKey + u"-damaged-"_s + stamp;
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = m_dataFolder + u"/Bak/"_s + MonthKey + u"-damaged-"_s + stamp + u"-"_s + QString::number(n);
    if (!FileIo::copy(file, aside, error))
        return false;
    m_damagedOnDisk = false;
    return true;
}

bool MonthStore::loadFrom(const QString &path, QByteArray *bytes, QStringList *lines)
{
    // A failed read never leaves another month's notes behind: the tables hold this file's or nothing.
    tables.clear();
    // Clearing the lines too keeps a later write from being skipped against another month's lines.
    m_linesOnDisk.clear();
    std::optional<QByteArray> read = FileIo::readAll(path);
    if (!read)
        return false;
    QStringList fileLines = MonthFile::linesOf(*read);
    if (!MonthFile::fromLines(fileLines, tables))
        return false;
    if (lines)
        *lines = std::move(fileLines);
    if (bytes)
        *bytes = std::move(*read);
    return true;
}

bool MonthStore::LoadMonth()
{
    const QString file = monthFile(MonthKey);
    // A month with no file yet is an empty month, not a failure.
    if (!QFileInfo::exists(file)) {
        tables.clear();
        m_linesOnDisk.clear();
        return true;
    }
    QByteArray bytes;
    QStringList lines;
    if (!loadFrom(file, &bytes, &lines)) {
        // No write may replace this file before a copy of it is kept in Bak.
        m_damagedOnDisk = true;
        return false;
    }
    m_linesOnDisk = std::move(lines);
    const QString backup = monthBackup(MonthKey);
    // An empty month never replaces a backup that holds notes: it was written, not typed.
    if (holdsNothing(tables) && QFileInfo::exists(backup))
        return true;
    // A backup that already holds these bytes stays as it is: browsing the months writes nothing.
    if (FileIo::readAll(backup) == bytes)
        return true;
    QString error;
    // A failed backup is only a warning; the month still counts as loaded.
    if (!FileIo::writeAll(backup, bytes, &error))
        m_prompt.tell(m_title, kBackupFailed + u"\n"_s + error, BoxIcon::Warning);
    return true;
}

bool MonthStore::WriteMonth()
{
    if (MonthKey.isEmpty())
        return true;
    QString error;
    if (m_damagedOnDisk && !keepDamagedAside(&error)) {
        m_prompt.tell(m_title, kWriteFailed + u"\n"_s + kAsideFailed + u"\n"_s + error, BoxIcon::Error);
        return false;
    }
    const QString file = monthFile(MonthKey);
    QStringList lines = MonthFile::toLines(tables);
    // The write is skipped only when the lines match those last read or written, the file is not
    // damaged and it still exists.
    if (lines == m_linesOnDisk && !m_damagedOnDisk && QFileInfo::exists(file))
        return true;
    if (TextFile::writeLines(file, lines, &error)) {
        m_linesOnDisk = std::move(lines);
        return true;
    }
    // After a failed write the file's content is unknown, so the next write is never skipped.
    m_linesOnDisk.clear();
    m_prompt.tell(m_title, kWriteFailed + u"\n"_s + error, BoxIcon::Error);
    return false;
}
