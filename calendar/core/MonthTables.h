#pragma once

#include <QString>
#include <QStringList>

#include <array>

// One month in memory; slot d belongs to day d, slot 0 is never a day.
struct MonthTables
{
    static constexpr int kSlots = 32;
    std::array<QString, kSlots> ScheduleText; // stored form
    std::array<QString, kSlots> DiaryText;    // stored form
    std::array<QString, kSlots> DayMarkText;  // plain text with its colour suffix
    std::array<QString, kSlots> HolidayText;  // never stored

    void clear();
};

// The month file: 126 lines (or the older 63-line layout without day settings).
namespace MonthFile {

constexpr int kLines = 126;
constexpr int kOldLines = 63;

QStringList toLines(const MonthTables &tables);

// Fills notes and day settings from the lines of a month file. False when the file is damaged
// (too short); the days read before the gap keep what was read.
bool fromLines(const QStringList &lines, MonthTables &tables);

} // namespace MonthFile
