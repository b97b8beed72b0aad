#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

// Whole-file reading and writing that knows every byte reached the disk before it says so.
namespace FileIo {

// Why a read gave nothing. A file that could not be read is not damaged: it is told and left alone. A file larger
// than its format can hold is damaged.
enum class ReadFailure {
    None,
    Unreadable, // could not be opened or read (no permission, an I/O error, a folder or a pipe in its place)
    TooLarge,   // more bytes than the caller's bound
};

// Reads the whole file, at most maxBytes. Only a regular file is read, and opening never waits (a pipe or a device
// in the file's place is refused at once). std::nullopt with *error set (in Japanese, with the system's reason)
// and *failure saying why when it fails.
std::optional<QByteArray> readAll(const QString &path, qint64 maxBytes, QString *error = nullptr,
                                  ReadFailure *failure = nullptr);
// Files whose reader states no bound of its own: far above any file of the program, far below what would exhaust
// the memory.
inline constexpr qint64 kDefaultMaxBytes = qint64{64} * 1024 * 1024;
inline std::optional<QByteArray> readAll(const QString &path, QString *error = nullptr)
{
    return readAll(path, kDefaultMaxBytes, error);
}
// The same into a buffer the caller keeps, so reading many files reuses one allocation.
bool readInto(const QString &path, qint64 maxBytes, QByteArray &bytes, QString *error = nullptr,
              ReadFailure *failure = nullptr);

// Replaces the file with bytes: they go into a temporary file in the same folder whose name is never longer
// than 8 bytes (so a target at the 255-byte name limit can still be saved), are flushed to the disk, and only
// then renamed over the old file, and the folder is flushed after the rename. On any failure the temporary file
// is removed, the old file stays as it was, *error says why and false is returned. A full disk is a failure,
// never a short file.
bool writeAll(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// A complete copy through writeAll: the target is replaced only when the whole source (at most maxBytes) was read
// and written.
bool copy(const QString &from, const QString &to, qint64 maxBytes, QString *error = nullptr);
inline bool copy(const QString &from, const QString &to, QString *error = nullptr)
{
    return copy(from, to, kDefaultMaxBytes, error);
}

// Whether a file name is one of writeAll's temporary names.
bool isTemporaryName(const QString &name);
// Removes the temporary files a killed run of writeAll left in the folder (they hold whole notes), when they are
// older than minAge: a younger one may still be written by a program running beside us. Returns how many went.
int removeLeftovers(const QString &folder, std::chrono::seconds minAge = std::chrono::seconds(60));

// The system's reason for an errno value, in Japanese.
QString reason(int errorNumber);

// A seam for tests: before each system call on a file, the hook may answer an errno to fail it with (0: go on).
// Writes name their target, not the temporary file.
enum class Call { Open, Read, Write, Sync, Rename, OpenFolder };
using FaultHook = std::function<int(Call call, const QString &path)>;
void setFaultHook(FaultHook hook);

} // namespace FileIo
