/*
 * Maps one key press on the month grid to an Answer: a menu request, a write request, or a move
 * whose target date always passes through moveTo and so through MonthGrid::bounded. Keys are
 * judged after the keypad flag is dropped, so the keypad's arrows behave like the others.
 */
#include "calendar/model/GridKey.h"

#include "calendar/model/MonthGrid.h"

namespace GridKey {

namespace {

Answer moveTo(const QDate &date)
{
    return {Action::Move, MonthGrid::bounded(date)};
}

} // namespace

Answer forKey(const QDate &current, int key, Qt::KeyboardModifiers modifiers, int weekStart)
{
    // The keypad's keys count as the others.
    const Qt::KeyboardModifiers mods = modifiers & ~Qt::KeypadModifier;
    // Exact matches: Shift together with Ctrl is neither, so such combinations fall through to an
    // empty Answer.
    const bool shift = mods == Qt::ShiftModifier;
    const bool control = mods == Qt::ControlModifier;
    if (key == Qt::Key_Menu || (key == Qt::Key_F10 && shift))
        return {Action::Menu, current};
    if (mods == Qt::NoModifier && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space))
        return {Action::Write, current};
    // Column 0 of the grid is the week's first day.
    const int column = MonthGrid::columnOf(current.dayOfWeek() % 7 + 1, weekStart);
    // Plain keys only; the Shift and Ctrl combinations are handled below.
    if (mods == Qt::NoModifier) {
        switch (key) {
        case Qt::Key_Left:
            return moveTo(current.addDays(-1));
        case Qt::Key_Right:
            return moveTo(current.addDays(1));
        case Qt::Key_Up:
            return moveTo(current.addDays(-7));
        case Qt::Key_Down:
            return moveTo(current.addDays(7));
        case Qt::Key_PageUp:
            // QDate::addMonths keeps the day where it can and otherwise clamps to the month's last
            // day: 31 March goes to 28 or 29 February.
            return moveTo(current.addMonths(-1));
        case Qt::Key_PageDown:
            return moveTo(current.addMonths(1));
        case Qt::Key_Home:
            // column counts days since the week's first day, so subtracting it lands on column 0.
            // Qt's Monday 1 to Sunday 7 was first turned into Sunday 1 to Saturday 7 to match
            // weekStart: a Sunday (7) becomes 1.
            return moveTo(current.addDays(-column));
        case Qt::Key_End:
            return moveTo(current.addDays(MonthGrid::kColumns - 1 - column));
        default:
            return {};
        }
    }
    if (shift && (key == Qt::Key_PageUp || key == Qt::Key_PageDown))
        return moveTo(current.addYears(key == Qt::Key_PageUp ? -1 : 1));
    if (control && key == Qt::Key_Home)
        return moveTo(QDate(current.year(), current.month(), 1));
    if (control && key == Qt::Key_End)
        return moveTo(QDate(current.year(), current.month(), current.daysInMonth()));
    // Any other key or modifier gives Action::None.
    return {};
}

} // namespace GridKey
