#pragma once

#include <QString>

// A related person as the address book hands it over: the name, blanks, "[" and a bracketed part.
namespace PersonText {

// The text before the first "  [": the name and one space. A text without it is all name.
QString displayName(const QString &entry);

} // namespace PersonText
