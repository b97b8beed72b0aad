/*
 * Reads single days out of month files without loading them into the calendar. read finds the file
 * through monthFile, reads it under the MonthFile::kMaxBytes cap, parses it into MonthTables and
 * picks out that day's schedule and diary for a pane. earlierYears runs read over the dates that
 * earlierDates lists, so it reads at most one file per year. A read failure becomes Unreadable,
 * while an oversized or unparsable file becomes Damaged.
 */
#include "calendar/model/StoredDay.h"

#include "calendar/model/FieldEscape.h"
#include "calendar/model/MonthGrid.h"
#include "calendar/model/MonthTables.h"
#include "common/DateText.h"
#include "common/FileIo.h"

#include <QFileInfo>

namespace StoredDay {

bool Notes::hasNote() const
{
    return !schedule.trimmed().isEmpty() || !diary.trimmed().isEmpty();
}

QString monthFile(const QString &dataFolder, const QDate &date)
{
    return dataFolder + u'/' + DateText::monthKey(date);
}

Notes read(const QString &dataFolder, const QDate &date)
{
    Notes notes;
    notes.date = date;
    const QString path = monthFile(dataFolder, date);
    // A dangling link is there and unreadable, not missing.
    const QFileInfo info(path);
    // A missing file returns Kind::Missing with empty notes. The symlink test sends a broken link
    // on to readAll, whose failure then marks it Unreadable.
    if (!info.exists() && !info.isSymLink())
        return notes;
    FileIo::ReadFailure failure = FileIo::ReadFailure::None;
    const std::optional<QByteArray> bytes = FileIo::readAll(path, MonthFile::kMaxBytes, &notes.reason, &failure);
    if (!bytes) {
        // Only a file over the size cap counts as Damaged here; every other read failure is
        // Unreadable.
        notes.kind = failure == FileIo::ReadFailure::TooLarge ? Notes::Kind::Damaged : Notes::Kind::Unreadable;
        return notes;
    }
    MonthTables tables;
    if (!MonthFile::fromLines(MonthFile::linesOf(*bytes), tables)) {
        notes.kind = Notes::Kind::Damaged;
        notes.reason.clear();
        return notes;
    }
    notes.kind = Notes::Kind::Read;
    notes.reason.clear();
    // The tables are indexed by day of month, 1 to 31.
    notes.schedule = FieldEscape::storedToPane(tables.scheduleText[date.day()]);
    notes.diary = FieldEscape::storedToPane(tables.diaryText[date.day()]);
    return notes;
}

QList<QDate> earlierDates(const QDate &date)
{
    QList<QDate> dates;
    for (int back = 1; back <= kYearsBack; ++back) {
        // QDate gives an invalid date for 29 February in a common year, so that year is skipped.
        // For example, 2024-02-29 yields only 2020 and 2016. Dates before MonthGrid::kFirstDate
        // are also dropped.
        const QDate earlier(date.year() - back, date.month(), date.day());
        if (earlier.isValid() && earlier >= MonthGrid::kFirstDate)
            dates.append(earlier);
    }
    return dates;
}

QList<Notes> earlierYears(const QString &dataFolder, const QDate &date)
{
    QList<Notes> found;
    for (const QDate &earlier : earlierDates(date)) {
        Notes notes = read(dataFolder, earlier);
        // Missing years and years whose notes are only blanks are left out. Read failures are kept
        // so they can be reported.
        if (notes.kind == Notes::Kind::Unreadable || notes.kind == Notes::Kind::Damaged || notes.hasNote())
            found.append(std::move(notes));
    }
    return found;
}

} // namespace StoredDay
