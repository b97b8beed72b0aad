#include "calendar/caldav/IncomingNotes.h"

#include "calendar/feed/IcsImport.h"
#include "calendar/model/FieldEscape.h"
#include "calendar/model/MonthStore.h"
#include "common/DateText.h"
#include "common/TextMerge.h"

#include <QMap>

#include <memory>

namespace {

QString &fieldOf(MonthTables &tables, const Incoming &item)
{
    return item.kind == NoteFeed::Kind::Schedule ? tables.scheduleText[item.day.day()]
                                                 : tables.diaryText[item.day.day()];
}

// Changes the tables; true when the field changed.
bool take(MonthTables &tables, const Incoming &item, IncomingNotes::Outcome &outcome)
{
    QString &field = fieldOf(tables, item);
    QString now;
    if (item.what == Incoming::What::Add) {
        now = IcsImport::addLines(field, item.lines);
    } else {
        const TextMerge::Result merged =
            TextMerge::merge(item.base, field, item.theirs, FieldEscape::kStoredLineBreak,
                             item.baseKnown ? TextMerge::Base::Common : TextMerge::Base::Uncertain);
        now = merged.text;
        if (merged.conflicted)
            outcome.both.append(item.day);
    }
    if (now == field)
        return false;
    field = now;
    outcome.changed.append(item.day);
    return true;
}

} // namespace

namespace IncomingNotes {

Outcome apply(const QList<Incoming> &items, const QString &dataFolder, MonthStore &shown)
{
    Outcome outcome;
    outcome.done.fill(Incoming::Applied::Failed, items.size());
    QMap<QString, QList<qsizetype>> byMonth;
    for (qsizetype i = 0; i < items.size(); ++i)
        byMonth[DateText::monthKey(items[i].day)].append(i);
    for (auto it = byMonth.cbegin(); it != byMonth.cend(); ++it) {
        const QDate first = items[it.value().constFirst()].day;
        std::unique_ptr<MonthStore> own;
        MonthStore *store = &shown;
        if (it.key() != shown.monthKey()) {
            own = std::make_unique<MonthStore>(dataFolder);
            outcome.news += own->selectDay(QDate(first.year(), first.month(), 1), QString(), QString()).news;
            store = own.get();
        }
        if (!store->isEditable())
            continue;
        MonthTables tables = store->tables();
        bool changed = false;
        QList<bool> changes;
        for (const qsizetype i : it.value()) {
            changes.append(take(tables, items[i], outcome));
            changed = changed || changes.constLast();
        }
        if (changed) {
            store->setTables(tables);
            // The write is quiet: only its failure goes back, and the caller says it in its own words. The shown
            // month keeps what it took when the write fails: it goes with the next save, and the server's version
            // is merged again then, which adds nothing twice.
            const MonthOutcome saved = store->save();
            if (!saved.kept) {
                if (!outcome.failure && saved.failure())
                    outcome.failure = *saved.failure();
                continue;
            }
        }
        for (qsizetype n = 0; n < it.value().size(); ++n)
            outcome.done[it.value()[n]] = changes[n] ? Incoming::Applied::Changed : Incoming::Applied::Same;
    }
    return outcome;
}

} // namespace IncomingNotes
