/*
 * Publishes the month grid to assistive tools as a table of MonthGrid::kRows by
 * MonthGrid::kColumns cells, read on demand from the grid's current MonthPicture. The factory
 * create builds the table only for a MonthGridWidget. The table makes one DayCell per position on
 * the first child request, registers each with QAccessible for a stable Id, and deletes them all
 * when it goes. A DayCell holds only a guarded pointer to the grid and its index, so its name,
 * state and place reflect the picture at the moment of the query. The grid's setPicture calls
 * selectedDayChanged, which sends the selection and focus events.
 */
#include "calendar/widgets/MonthGridAccessible.h"

#include "calendar/model/DayCellText.h"
#include "calendar/widgets/MonthGridWidget.h"
#include "common/DateText.h"

using namespace Qt::StringLiterals;

namespace {

class DayCell : public QAccessibleInterface, public QAccessibleTableCellInterface
{
public:
    DayCell(MonthGridWidget *grid, int index) : m_grid(grid), m_index(index) {}

    // Once the grid is destroyed, the QPointer reads null, the cell reports itself invalid, and
    // each query returns an empty value.
    bool isValid() const override { return m_grid; }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_grid ? m_grid->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_grid); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString &) override {}
    QAccessible::Role role() const override { return QAccessible::Cell; }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface *>(this) : nullptr;
    }

    QString text(QAccessible::Text t) const override
    {
        if (!m_grid)
            return QString();
        const MonthPicture &picture = m_grid->picture();
        const MonthPicture::Cell &cell = picture.cells[m_index];
        // The month passed to the description comes from the selected cell's date, reduced to the
        // first of its month.
        const QDate shown = picture.cells[picture.selectedRow * MonthGrid::kColumns + picture.selectedColumn].date;
        switch (t) {
        case QAccessible::Name:
            return DayCellText::name(cell);
        case QAccessible::Description:
            return DayCellText::description(cell, QDate(shown.year(), shown.month(), 1));
        default:
            return QString();
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!m_grid)
            return s;
        s.selectable = true;
        s.focusable = true;
        const MonthPicture::Cell &cell = m_grid->picture().cells[m_index];
        s.selected = cell.selected;
        // A cell is focused only when it is the selected one and only while the grid itself has
        // focus; every cell stays selectable and focusable.
        s.focused = cell.selected && m_grid->hasFocus();
        s.invisible = !m_grid->isVisible();
        return s;
    }

    QRect rect() const override
    {
        if (!m_grid)
            return QRect();
        // Position comes from the index: with 7 columns, index 9 is row 1, column 2, so the cell
        // starts two cell widths across and one cell height down. That point is then mapped to
        // screen coordinates, since accessibility rectangles are global.
        const QPoint origin(columnIndex() * MonthGrid::kCellWidth, rowIndex() * MonthGrid::kCellHeight);
        return QRect(m_grid->mapToGlobal(origin), QSize(MonthGrid::kCellWidth, MonthGrid::kCellHeight));
    }

    bool isSelected() const override { return state().selected; }
    QList<QAccessibleInterface *> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_index % MonthGrid::kColumns; }
    int rowIndex() const override { return m_index / MonthGrid::kColumns; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return parent(); }

private:
    QPointer<MonthGridWidget> m_grid;
    int m_index;
};

constexpr int kCellCount = MonthGrid::kRows * MonthGrid::kColumns;

} // namespace

MonthGridAccessible::MonthGridAccessible(MonthGridWidget *grid) : QAccessibleWidget(grid, QAccessible::Table)
{}

MonthGridAccessible::~MonthGridAccessible()
{
    // The cells were registered in child(); deleting them by Id removes them from QAccessible's
    // cache, so none outlives the table.
    for (QAccessible::Id id : std::as_const(m_cells))
        QAccessible::deleteAccessibleInterface(id);
}

QAccessibleInterface *MonthGridAccessible::create(const QString &className, QObject *object)
{
    // Any other class gets nullptr, leaving Qt to pick its usual interface.
    if (className == u"MonthGridWidget"_s && object && object->isWidgetType())
        return new MonthGridAccessible(static_cast<MonthGridWidget *>(object));
    return nullptr;
}

void MonthGridAccessible::selectedDayChanged(MonthGridWidget *grid)
{
    // Without an active assistive client, no event is built and no interfaces are created.
    if (!QAccessible::isActive())
        return;
    const MonthPicture &picture = grid->picture();
    // The child index is row-major, row times column count plus column, the same numbering child()
    // and cellAt use.
    const int child = picture.selectedRow * MonthGrid::kColumns + picture.selectedColumn;
    QAccessibleEvent selection(grid, QAccessible::Selection);
    selection.setChild(child);
    QAccessible::updateAccessibility(&selection);
    // The focus event goes out only while the grid holds keyboard focus, so a day changed from
    // elsewhere does not pull the reader to the grid.
    if (grid->hasFocus()) {
        QAccessibleEvent focus(grid, QAccessible::Focus);
        focus.setChild(child);
        QAccessible::updateAccessibility(&focus);
    }
}

MonthGridWidget *MonthGridAccessible::grid() const
{
    return static_cast<MonthGridWidget *>(widget());
}

void *MonthGridAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

int MonthGridAccessible::childCount() const
{
    // Every position counts, including cells whose date is invalid and which are drawn empty.
    return kCellCount;
}

QAccessibleInterface *MonthGridAccessible::child(int index) const
{
    if (index < 0 || index >= kCellCount)
        return nullptr;
    // All cells are built on the first request and kept, which is why m_cells is mutable; later
    // calls return the same interface for an index.
    if (m_cells.isEmpty()) {
        for (int i = 0; i < kCellCount; ++i)
            m_cells.append(QAccessible::registerAccessibleInterface(new DayCell(grid(), i)));
    }
    return QAccessible::accessibleInterface(m_cells[index]);
}

int MonthGridAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    // Returns -1 before any cell is built, or for an interface that is not one of these cells.
    for (int i = 0; i < m_cells.size(); ++i) {
        if (QAccessible::accessibleInterface(m_cells[i]) == child)
            return i;
    }
    return -1;
}

QAccessibleInterface *MonthGridAccessible::childAt(int x, int y) const
{
    const QPoint local = grid()->mapFromGlobal(QPoint(x, y));
    const int column = local.x() / MonthGrid::kCellWidth;
    const int row = local.y() / MonthGrid::kCellHeight;
    // Negative coordinates are refused because C++ division truncates toward zero: an x of -5
    // divided by the cell width gives column 0. Points past the right or bottom give indices
    // beyond the limits, which cellAt rejects.
    return local.x() < 0 || local.y() < 0 ? nullptr : cellAt(row, column);
}

QAccessibleInterface *MonthGridAccessible::focusChild() const
{
    // No cell is focused while focus is elsewhere, matching DayCell::state.
    if (!grid()->hasFocus())
        return nullptr;
    return cellAt(grid()->picture().selectedRow, grid()->picture().selectedColumn);
}

QAccessibleInterface *MonthGridAccessible::cellAt(int row, int column) const
{
    // Out-of-range positions give nullptr rather than reaching child().
    if (row < 0 || row >= MonthGrid::kRows || column < 0 || column >= MonthGrid::kColumns)
        return nullptr;
    return child(row * MonthGrid::kColumns + column);
}

QList<QAccessibleInterface *> MonthGridAccessible::selectedCells() const
{
    // Returns the one selected day, matching selectedCellCount of 1; row and column selection are
    // not offered.
    return {cellAt(grid()->picture().selectedRow, grid()->picture().selectedColumn)};
}

QString MonthGridAccessible::columnDescription(int column) const
{
    // Each column is named from gridStart plus the column's offset, giving that column's weekday;
    // an invalid gridStart leaves the header empty.
    const QDate day = grid()->picture().gridStart.addDays(column);
    return day.isValid() ? DateText::weekdayChar(day) + u"曜日"_s : QString();
}

QString MonthGridAccessible::rowDescription(int row) const
{
    // Weeks are numbered from 1, so row 0 reads as the first week.
    return u"第%1週"_s.arg(row + 1);
}

int MonthGridAccessible::columnCount() const
{
    return MonthGrid::kColumns;
}

int MonthGridAccessible::rowCount() const
{
    return MonthGrid::kRows;
}
