// The loaded month meeting the disk: a month file another computer or a second calendar replaced, a damaged one
// that arrived, and conflict copies merged in.
#include "calendar/model/MonthStore.h"

#include "calendar/model/MonthMerge.h"
#include "common/FileIo.h"
#include "common/TextMerge.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

const QString kMerged =
    u"%1年%2月のデータファイルは、別の場所（同期しているほかのパソコンなど）でも変更されていました。"
    u"\n同じ箇所が両方で書き換えられていた日があるため、その箇所は両方の内容を残して保存しました: %3"
    u"\n\n次の行の後が別の場所で書かれた内容です:\n%4"_s;
const QString kArrivedDamaged =
    u"%1年%2月のデータファイルが別の場所（同期しているほかのパソコンなど）から届きましたが、"
    u"月のデータとして読めません。\n届いたファイルは次の場所に残し、この月はここに表示している内容で保存します:\n%3"_s;

// A file changed this lately may still be being written by a sync engine.
bool changedLately(const QString &path)
{
    constexpr qint64 kQuietMs = 1000;
    const QDateTime changed = QFileInfo(path).lastModified();
    return changed.isValid() && changed.msecsTo(QDateTime::currentDateTime()) < kQuietMs;
}

} // namespace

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
