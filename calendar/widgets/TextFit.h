#pragma once

#include <QFont>
#include <QSizeF>
#include <QString>

// Shrinks a label's font until its text fits its room, where a label cannot grow.
namespace TextFit {

// The font as given when every line of the text fits the room; otherwise the largest smaller size, in steps of a
// quarter point, at which it does (or the smallest readable size).
QFont fitted(QFont font, const QString &text, const QSizeF &room);

} // namespace TextFit
