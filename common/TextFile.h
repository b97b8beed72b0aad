#pragma once

#include "common/FileIo.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <optional>

// The program's text files: CP932 with CR LF line ends, read and written whole.
class TextFile
{
public:
    // Reads a CP932 text file into lines, split as LineEnds::Rule::LineInput says. A final line without a line end
    // counts; a file ending in a line end has no extra empty last line; an empty file has no lines.
    // Returns std::nullopt (and sets *error to a message naming the path, *failure to why) when the file cannot be
    // opened or read, or holds more than maxBytes.
    static std::optional<QStringList> readLines(const QString &path, qint64 maxBytes, QString *error = nullptr,
                                                FileIo::ReadFailure *failure = nullptr);
    static std::optional<QStringList> readLines(const QString &path, QString *error = nullptr)
    {
        return readLines(path, FileIo::kDefaultMaxBytes, error);
    }
    // The lines of a file's bytes, read as readLines reads them.
    static QStringList linesOf(QByteArrayView bytes);
    // A file of one line, such as a pointer or a peer's answer: its text up to the first line end of any kind (one
    // written on Linux ends with LF alone). Empty for an empty file; std::nullopt as for readLines.
    static std::optional<QString> readFirstLine(const QString &path, qint64 maxBytes);

    // Writes every line in CP932, each followed by CR LF, into a temporary file in the same folder that then
    // replaces the old file. A CR or LF inside a line would shift every later line, so each break inside a line
    // (LineEnds::Rule::Any) is written as one space. On failure the old file stays as it was and false is returned
    // with *error set.
    static bool writeLines(const QString &path, const QStringList &lines, QString *error = nullptr);
    // The line as writeLines writes it.
    static QString writtenLine(const QString &line);
};
