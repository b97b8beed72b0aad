#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Whole-file reading and writing that knows every byte reached the disk before it says so.
namespace FileIo {

// Reads the whole file. std::nullopt with *error set (in Japanese, with the system's reason) when it fails.
std::optional<QByteArray> readAll(const QString &path, QString *error = nullptr);

// Replaces the file with bytes: they go into a temporary file in the same folder whose name is never longer
// than 8 bytes (so a target at the 255-byte name limit can still be saved), are flushed to the disk, and only
// then renamed over the old file. On any failure the temporary file is removed, the old file stays as it was,
// *error says why and false is returned. A full disk is a failure, never a short file.
bool writeAll(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// A complete copy through writeAll: the target is replaced only when the whole source was read and written.
bool copy(const QString &from, const QString &to, QString *error = nullptr);

// The system's reason for an errno value, in Japanese.
QString reason(int errorNumber);

} // namespace FileIo
