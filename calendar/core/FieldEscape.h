#pragma once

#include <QString>

// Keeps stored note text on one line and free of commas, reversibly.
namespace FieldEscape {

QString toStored(const QString &plain);
QString toPlain(const QString &stored);

// Note panes break lines with LF (or a lone CR); the month file's stored form knows only CR LF.
QString paneToStored(const QString &paneText);
QString storedToPane(const QString &stored);

// The palette file keeps line breaks as they are and escapes only the two commas.
QString commasToStored(const QString &plain);
QString commasToPlain(const QString &stored);

} // namespace FieldEscape
