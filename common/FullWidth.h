#pragma once

#include <QString>

namespace FullWidth {

// A title as sub-page names carry it: half-width characters in their full-width forms (the ASCII space as "　"),
// the voiced sound marks of half-width katakana joined to their kana, and every yen sign (a backslash included) as
// "□", so that the title holds none of the characters file names exclude.
QString title(const QString &title);

} // namespace FullWidth
