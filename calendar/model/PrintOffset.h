#pragma once

#include <QString>

// How the text of a print offset box is read, by the printing and by the settings file alike.
namespace PrintOffset {

// The text as it is read: a decimal comma stands for the point.
QString normalised(QString typed);
// Millimetres: the leading number of the normalised text, 0 when it holds none.
double millimetres(const QString &typed);

} // namespace PrintOffset
