#include "calendar/feed/NoteImport.h"

#include "calendar/model/MonthStore.h"
#include "common/DateText.h"
#include "common/FileIo.h"

#include <QMap>

namespace {

using DayLines = QMap<QDate, QStringList>;

QMap<QString, DayLines> byMonth(const IcsImport::Parsed &parsed)
{
    QMap<QString, DayLines> months;
    for (auto it = parsed.lines.cbegin(); it != parsed.lines.cend(); ++it)
        months[DateText::monthKey(it.key())].insert(it.key(), it.value());
    return months;
}

// Adds the month's lines to the tables; counts days and lines added.
void addTo(MonthTables &tables, const DayLines &days, int &dayCount, int &lineCount)
{
    for (auto it = days.cbegin(); it != days.cend(); ++it) {
        int added = 0;
        QString &field = tables.scheduleText[it.key().day()];
        field = IcsImport::addLines(field, it.value(), &added);
        if (added > 0) {
            ++dayCount;
            lineCount += added;
        }
    }
}

} // namespace

namespace NoteImport {

Preview preview(const IcsImport::Parsed &parsed, const QString &dataFolder, const MonthStore &shown)
{
    Preview preview;
    const QMap<QString, DayLines> months = byMonth(parsed);
    for (auto it = months.cbegin(); it != months.cend(); ++it) {
        MonthTables tables;
        if (it.key() == shown.monthKey()) {
            tables = shown.tables();
        } else if (const auto bytes = FileIo::readAll(dataFolder + u'/' + it.key(), MonthFile::kMaxBytes)) {
            // A month that does not read as one is left to the store, which recovers it before anything is added.
            MonthFile::fromLines(MonthFile::linesOf(*bytes), tables);
        }
        const int daysBefore = preview.days;
        addTo(tables, it.value(), preview.days, preview.lines);
        if (preview.days > daysBefore)
            preview.months.append(it.key());
    }
    return preview;
}

Outcome apply(const IcsImport::Parsed &parsed, const QString &dataFolder, MonthStore &shown,
              const std::function<void(const QList<MonthNews> &)> &tell)
{
    Outcome outcome;
    const QMap<QString, DayLines> months = byMonth(parsed);
    // Adds the month's lines and saves; false when they are not saved.
    const auto addAndSave = [&](MonthStore &store, const DayLines &dayLines, int &days, int &lines) {
        MonthTables tables = store.tables();
        addTo(tables, dayLines, days, lines);
        if (lines == 0)
            return true;
        store.setTables(tables);
        const MonthOutcome saved = store.save();
        tell(saved.news);
        return saved.kept;
    };
    for (auto it = months.cbegin(); it != months.cend(); ++it) {
        int days = 0;
        int lines = 0;
        if (it.key() == shown.monthKey()) {
            if (!addAndSave(shown, it.value(), days, lines)) {
                // The lines stay shown and are saved with the next save; they are not counted as written.
                outcome.failedMonths.append(it.key());
                continue;
            }
        } else {
            MonthStore store(dataFolder);
            const QDate first = it.value().firstKey();
            tell(store.selectDay(QDate(first.year(), first.month(), 1), QString(), QString()).news);
            if (!store.isEditable() || !addAndSave(store, it.value(), days, lines)) {
                outcome.failedMonths.append(it.key());
                continue;
            }
        }
        outcome.days += days;
        outcome.lines += lines;
    }
    return outcome;
}

} // namespace NoteImport
