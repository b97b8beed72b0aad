#pragma once

#include "calendar/model/KoyomiText.h"

#include <QColor>
#include <QDate>
#include <QString>

#include <array>
#include <functional>

struct MonthTables;

// Geometry and date arithmetic of the month grid: 7 columns of 32 pixels, 6 rows of 24.
namespace MonthGrid {

constexpr int kColumns = 7;
constexpr int kRows = 6;
constexpr int kCellWidth = 32;
constexpr int kCellHeight = 24;

inline const QDate kFirstDate{2000, 1, 1};
inline const QDate kLastDate{2100, 12, 31};

QDate bounded(const QDate &date);
// The date in row 0, column 0: a month starting on the week's first weekday begins in row 1.
QDate gridStart(const QDate &current, int weekStart);
// Column of a weekday (1 = Sunday ... 7 = Saturday).
int columnOf(int weekday, int weekStart);
// The date under a point of the grid; points outside the cells give dates the same formula gives.
QDate dateAt(const QDate &gridStart, int x, int y);

} // namespace MonthGrid

// What one drawing of the month shows; computed without any window.
struct MonthPicture
{
    struct Cell
    {
        QDate date;
        bool inMonth = false;
        bool selected = false;
        bool today = false;
        bool scheduleMark = false;
        bool diaryMark = false;
        bool subPageMark = false;
        QColor numberColour;
        QString holidayName;
        QString dayMark; // the day setting's text
        QString rokuyo;  // when shown
        bool operator==(const Cell &) const = default;
    };

    QDate gridStart;
    int selectedColumn = 0;
    int selectedRow = 0;
    std::array<Cell, MonthGrid::kRows * MonthGrid::kColumns> cells;
    QString dateLabel;
    QColor dateLabelColour;
    bool operator==(const MonthPicture &) const = default;

    // Fills tables.holidayText for the month of current.
    static MonthPicture compose(const QDate &current, const QDate &today, int weekStart, MonthTables &tables,
                                const std::function<bool(const QDate &)> &hasSubPage, const KoyomiShown &koyomi = {});
};
