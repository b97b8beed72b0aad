#pragma once

#include <QString>

// Keeps stored note text on one line and free of commas, reversibly.
namespace FieldEscape {

// The stored forms: each of these stands in a stored field for a comma, a full-width comma and a line break (CR LF).
inline const QString kStoredComma = QStringLiteral("#$%&");
inline const QString kStoredWideComma = QStringLiteral("##$$%%&&");
inline const QString kStoredLineBreak = QStringLiteral("&%$#");

// Typed text that these forms would misread (a typed "#$%&", or "$%" between two line breaks) is stored with each of
// its '#', '$', '%' and '&' written as "&#35;", "&#36;", "&#37;" and "&#38;"; the Windows version shows those as
// they stand, and the readers here take them back. Any other text is stored as the Windows version stores it.
QString toStored(const QString &plain);
QString toPlain(const QString &stored);

// Note panes break lines with LF (or a lone CR, U+2028 or U+2029); the month file's stored form knows only CR LF.
QString paneToStored(const QString &paneText);
QString storedToPane(const QString &stored);
// A field read from a month file may hold a lone CR or LF (typed inside it); each becomes a stored line break, so
// that writing the field back cannot break its line.
QString lineEndsToStored(const QString &field);

// The palette file keeps line breaks as they are and escapes only the two commas.
QString commasToStored(const QString &plain);
QString commasToPlain(const QString &stored);

} // namespace FieldEscape
