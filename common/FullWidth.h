#pragma once

#include <QString>

namespace FullWidth {

// A title as sub-page names carry it: half-width characters in their full-width forms (the ASCII space as "　"),
// the voiced sound marks of half-width katakana joined to their kana, and every yen sign (a backslash included) as
// "□", so that the title holds none of the characters file names exclude.
QString title(const QString &title);

// Digits as full-width characters, a space as the ideographic space: "2009 12" prints as ２００９　１２.
QString number(const QString &digits);
QString number(int number);

// Full-width letters, digits and signs as their ASCII twins, the ideographic space as a space.
QString narrow(const QString &text);

} // namespace FullWidth
