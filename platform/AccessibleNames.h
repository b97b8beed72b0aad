#pragma once

#include <QString>

class QWidget;

// The Japanese names (and, where a name is not enough, descriptions) screen readers say for the controls whose
// own text says too little: arrows, pictures, colour squares, text boxes and lists. Each is named where it is made,
// by what it is, so that its object name (kept for peers and the layout) can change without losing it.
namespace AccessibleNames {

enum class Control {
    // The calendar's month view: the buttons show only "<" and ">".
    YearBack,
    YearNext,
    MonthBack,
    MonthNext,
    // The calendar's panes.
    Schedule,
    Diary,
    SubPageList,
    EarlierYears,
    // The print panel's colour squares, in PrintDispatch's order.
    Grey,
    Pink,
    Orange,
    Yellow,
    Green,
    BlueGreen,
    Blue,
    Purple,
    Black,
    // The sub-page editor.
    AlbumTool,
    RenamePage,
    RelatedPersons,
    PageText,
    // The search window.
    SearchKeyword,
    SearchStart,
    SearchHits,
};

struct Entry
{
    QString name;
    QString description;
};

Entry entry(Control control);
// The print panel's colour square for PrintDispatch's colour index.
Control colour(int index);
// Gives the widget the name and description of what it is.
void name(QWidget *widget, Control control);

} // namespace AccessibleNames
