#pragma once

#include <QString>

class QWidget;

// The Japanese names (and, where a name is not enough, descriptions) screen readers say for the windows'
// controls, looked up by object name. Pictures and arrows say nothing by themselves.
namespace AccessibleNames {

// The windows share object names such as Text1 (two even call themselves CalendarWindow): each has its own table.
enum class Window { Calendar, SubPage, Search };

struct Entry
{
    QString name;
    QString description;
};

// The entry for an object name; an empty one for names not in the table.
Entry lookup(Window window, const QString &objectName);
// Names every child of root found in the window's table, leaving alone what a widget named itself.
void apply(Window window, QWidget *root);

} // namespace AccessibleNames
