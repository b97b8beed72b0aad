#pragma once

#include "calendar/feed/IcsImport.h"

#include <QList>
#include <QString>

#include <functional>

class MonthStore;
struct MonthNews;

// Imported events into the month files: first what would change, then the change.
namespace NoteImport {

struct Preview
{
    int days = 0;       // days that get at least one line
    int lines = 0;      // lines added in all
    QStringList months; // yyyymm of the months that change
};

// Reads the months (the shown one from the store, whose tables already hold the panes) and writes nothing.
Preview preview(const IcsImport::Parsed &parsed, const QString &dataFolder, const MonthStore &shown);

struct Outcome
{
    int days = 0;
    int lines = 0;
    QStringList failedMonths; // yyyymm of the months that could not be read or written; their boxes said why
};

// Adds the lines to each month through a month store, as typing would: its backup, its merge with what another
// computer wrote, its checked write. The shown month goes through the window's store. tell gets each step's news
// for the user as it happens.
Outcome apply(const IcsImport::Parsed &parsed, const QString &dataFolder, MonthStore &shown,
              const std::function<void(const QList<MonthNews> &)> &tell);

} // namespace NoteImport
