#pragma once

#include "common/FileIo.h"

#include <QString>
#include <QStringList>

#include <optional>

// The program's text files: CP932 with CR LF line ends, read and written whole.
class TextFile
{
public:
    // Reads a CP932 text file into lines. CR LF and a lone CR end a line, as the Windows version's reader does; a
    // lone LF belongs to the line. A final line without terminator counts; a file ending in a terminator has no
    // extra empty last line; an empty file has no lines.
    // Returns std::nullopt (and sets *error to a message naming the path, *failure to why) when the file cannot be
    // opened or read, or holds more than maxBytes.
    static std::optional<QStringList> readLines(const QString &path, qint64 maxBytes, QString *error = nullptr,
                                                FileIo::ReadFailure *failure = nullptr);
    static std::optional<QStringList> readLines(const QString &path, QString *error = nullptr)
    {
        return readLines(path, FileIo::kDefaultMaxBytes, error);
    }
    // The lines of a file's decoded text, split as readLines splits them.
    static QStringList fileLines(const QString &text);

    // Writes every line in CP932, each followed by CR LF, into a temporary file in the same folder that then
    // replaces the old file. A CR or LF inside a line would shift every later line, so each break inside a line is
    // written as one space. On failure the old file stays as it was and false is returned with *error set.
    static bool writeLines(const QString &path, const QStringList &lines, QString *error = nullptr);
    // Splits the text of a text box at CR LF, lone CR and lone LF. What follows the last break is a line when it is not
    // empty, or always with keepLast (then an empty text is one empty line, and a closing break adds one).
    static QStringList splitLines(const QString &text, bool keepLast = false);
    // The text up to its first line break: what a one-line field keeps of a pasted text.
    static QString firstLine(const QString &text);
    // The line as it can be written: every CR LF, CR, LF, U+2028 and U+2029 becomes one space.
    static QString withoutBreaks(const QString &line);
};
