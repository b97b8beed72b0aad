#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

// The parent's child of that type and name (any name when empty). A missing one ends the test with what was looked
// for: a renamed control is told as such, not found later as a null pointer.
template <typename T> T *child(const QObject &parent, const QString &name = QString())
{
    T *found = parent.findChild<T *>(name);
    if (!found)
        qFatal("%s has no child %s named \"%s\"", qPrintable(parent.objectName()),
               std::remove_pointer_t<T>::staticMetaObject.className(), qPrintable(name));
    return found;
}
