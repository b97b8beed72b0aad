#pragma once

#include <QDate>

// What a key on the month grid does, as a calendar grid is expected to answer it: arrows step a day or a week,
// Page Up and Page Down a month (with Shift a year), Home and End go to the week's ends (with Ctrl the month's),
// Enter and Space start writing the day's notes, the menu key and Shift+F10 open the day's menu.
namespace GridKey {

enum class Action { None, Move, Write, Menu };

struct Answer
{
    Action action = Action::None;
    QDate date; // where Move goes, within the calendar's years
};

// weekStart: 1 Sunday to 7 Saturday, as the grid shows it.
Answer forKey(const QDate &current, int key, Qt::KeyboardModifiers modifiers, int weekStart);

} // namespace GridKey
