#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The file that remembers a program's printer: five lines, the first the printer's device name.
namespace PrinterNameFile {

// <app data folder>/omprt<program name>
QString path(const QString &appDataFolder, const QString &programName);

// The whole first line with surrounding blanks and double quotes removed, so a name holding a comma comes back
// whole; nothing when the file cannot be read or has no lines.
std::optional<QString> read(const QString &path);

// The remembered printer when it is among the names a printer list shows; nothing otherwise.
std::optional<QString> readListed(const QString &path, const QStringList &names);

// False, with the reason, when the file could not be written.
bool write(const QString &path, const QString &printerName, QString *error = nullptr);

} // namespace PrinterNameFile
