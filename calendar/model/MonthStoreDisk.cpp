// The loaded month meeting the disk: a month file another computer or a second calendar replaced, a damaged one
// that arrived, and conflict copies merged in.
#include "calendar/model/MonthStore.h"

#include "calendar/model/MonthMerge.h"
#include "common/ConflictCopy.h"
#include "common/FileIo.h"
#include "common/TextMerge.h"

#include <QDateTime>
#include <QFileInfo>

#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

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
    const QString file = monthFile(m_monthKey);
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
        Failure failure;
        if (keepDamagedAside(&failure))
            note(MonthNews::Kind::ArrivedDamaged).keptAt = m_asidePath;
        return DiskCheck::Same;
    }
    theirs.holidayText = m_tables.holidayText;
    m_notesChanged = true;
    if (*lines == m_linesSynced) {
        m_tables = std::move(theirs);
        m_linesOnDisk = std::move(diskLines);
        m_linesLoaded = MonthFile::toLines(m_tables);
        remember(stamp);
        refreshBackup(*bytes);
        return DiskCheck::Taken;
    }
    // The file that replaced ours was made from what we last read or wrote: that is the common version. Unless the
    // engine kept that version as a conflict copy: then the file grew beside it, and what it lacks of it is kept.
    MonthTables base;
    if (!m_linesOnDisk.isEmpty())
        MonthFile::fromLines(m_linesOnDisk, base);
    const TextMerge::Base trust = baseKeptAsCopy() ? TextMerge::Base::Uncertain : TextMerge::Base::Common;
    const MonthMerge::Result merged = MonthMerge::merge(base, m_tables, theirs, trust);
    m_tables = merged.tables;
    // The file as it is now is what the merged lines replace; a failed write merges against it again. It is a
    // version read here: a conflict copy may grow out of it.
    m_linesOnDisk = std::move(diskLines);
    m_stampOnDisk = stamp;
    rememberVersion(m_linesOnDisk);
    *lines = MonthFile::toLines(m_tables);
    if (!merged.bothDays.isEmpty())
        note(MonthNews::Kind::Merged).days = merged.bothDays;
    return DiskCheck::Merged;
}

MonthOutcome MonthStore::takeChangesFromDisk()
{
    if (m_monthKey.isEmpty() || m_unreadable)
        return outcome(true);
    QStringList lines = MonthFile::toLines(m_tables);
    // Typed here since: the next write merges, so the typing is not disturbed now.
    if (lines != m_linesSynced)
        return outcome(true);
    const QString asideBefore = m_asidePath;
    const DiskCheck check = meetDisk(&lines, false);
    // A damaged arrival was moved aside: the month file gets back what is shown here.
    const bool kept = m_asidePath == asideBefore || write();
    MonthOutcome result = outcome(kept);
    result.taken = check == DiskCheck::Taken;
    return result;
}

QList<int> MonthStore::mergeIn(const MonthTables &other)
{
    MonthTables theirs = other;
    theirs.holidayText = m_tables.holidayText;
    // A copy went apart from this month at a version not known for sure: each version read or written here, the
    // backup and the empty month are tried as an uncertain base. A base the copy did not grow out of can make words
    // look deleted here (a file the engine put in place of ours lacks them): only a merge that keeps all of both
    // counts. Of those, the one with the fewest conflicts, then the shortest, is taken: the nearer a base is to
    // where the copy went apart, the less of the copy looks new, and words both hold are not taken twice.
    QList<QStringList> bases(m_versionsSeen.crbegin(), m_versionsSeen.crend());
    if (const auto backup = FileIo::readAll(monthBackup(m_monthKey), MonthFile::kMaxBytes))
        bases.append(MonthFile::linesOf(*backup));
    bases.append(MonthFile::toLines(MonthTables{}));
    const auto keepsBoth = [&](const MonthTables &merged) {
        for (int d = 1; d < MonthTables::kSlots; ++d) {
            for (const auto field : {&MonthTables::scheduleText, &MonthTables::diaryText}) {
                if (!TextMerge::keepsAll((merged.*field)[d], (m_tables.*field)[d]) ||
                    !TextMerge::keepsAll((merged.*field)[d], (theirs.*field)[d]))
                    return false;
            }
        }
        return true;
    };
    std::optional<MonthMerge::Result> first;
    qsizetype firstSize = 0;
    for (const QStringList &lines : std::as_const(bases)) {
        MonthTables base;
        if (!MonthFile::fromLines(lines, base))
            continue;
        MonthMerge::Result merged = MonthMerge::merge(base, m_tables, theirs, TextMerge::Base::Uncertain);
        if (!keepsBoth(merged.tables))
            continue;
        qsizetype size = 0;
        for (const QString &line : MonthFile::toLines(merged.tables))
            size += line.size();
        if (!first || merged.bothDays.size() < first->bothDays.size() ||
            (merged.bothDays.size() == first->bothDays.size() && size < firstSize)) {
            first = std::move(merged);
            firstSize = size;
        }
    }
    if (!first)
        first = MonthMerge::merge(MonthTables{}, m_tables, theirs, TextMerge::Base::Uncertain);
    m_tables = first->tables;
    m_notesChanged = true;
    return first->bothDays;
}

bool MonthStore::baseKeptAsCopy() const
{
    for (const QString &copy : ConflictCopy::copiesOf(m_dataFolder, m_monthKey)) {
        const auto bytes = FileIo::readAll(copy, MonthFile::kMaxBytes);
        if (bytes && MonthFile::linesOf(*bytes) == m_linesOnDisk)
            return true;
    }
    return false;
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
