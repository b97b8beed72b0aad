#pragma once

#include <QAccessible>
#include <QList>
#include <QObject>
#include <QString>
#include <QtGlobal>

// The parent's child of that type that a screen reader calls accessibleName: a control found by what it is, as a
// user finds it, whatever its object name. A missing one ends the test with the name looked for.
template <typename T> T *named(const QObject &parent, const QString &accessibleName)
{
    const QList<T *> candidates = parent.findChildren<T *>();
    for (T *candidate : candidates) {
        // The name the control was given, or else what a screen reader makes of it (a button's or label's text).
        QString name = candidate->accessibleName();
        if (name.isEmpty()) {
            if (const QAccessibleInterface *item = QAccessible::queryAccessibleInterface(candidate))
                name = item->text(QAccessible::Name);
        }
        if (name == accessibleName)
            return candidate;
    }
    qFatal("%s has no %s that a screen reader calls \"%s\"", qPrintable(parent.objectName()),
           std::remove_pointer_t<T>::staticMetaObject.className(), qPrintable(accessibleName));
    return nullptr;
}
