/*
 * Wraps FileIo's whole-file reads and writes with CP932 conversion and LineEnds splitting. The
 * readers decode the entire byte array before splitting it. writeLines flattens each line through
 * writtenLine, appends CR LF to each one and passes everything to a single FileIo::writeAll call.
 */
#include "TextFile.h"

#include "Cp932.h"
#include "FileIo.h"
#include "LineEnds.h"

using namespace Qt::StringLiterals;

std::optional<QStringList> TextFile::readLines(const QString &path, qint64 maxBytes, QString *error,
                                               FileIo::ReadFailure *failure)
{
    const std::optional<QByteArray> bytes = FileIo::readAll(path, maxBytes, error, failure);
    if (!bytes)
        return std::nullopt;
    return linesOf(*bytes);
}

QStringList TextFile::linesOf(QByteArrayView bytes)
{
    // CR and LF are never part of a CP932 double-byte character, so the decoded text splits as the bytes would.
    return LineEnds::split(Cp932::decode(bytes), LineEnds::Rule::LineInput);
}

std::optional<QString> TextFile::readFirstLine(const QString &path, qint64 maxBytes)
{
    // No error text or failure reason is asked for here, so any failure is just std::nullopt.
    const std::optional<QByteArray> bytes = FileIo::readAll(path, maxBytes);
    if (!bytes)
        return std::nullopt;
    return LineEnds::firstLine(Cp932::decode(*bytes), LineEnds::Rule::Any).toString();
}

QString TextFile::writtenLine(const QString &line)
{
    return LineEnds::spaced(line, LineEnds::Rule::Any);
}

bool TextFile::writeLines(const QString &path, const QStringList &lines, QString *error)
{
    QByteArray bytes;
    for (const QString &line : lines) {
        bytes += Cp932::encode(writtenLine(line));
        // CR LF follows every line, the last one included.
        bytes += "\r\n";
    }
    return FileIo::writeAll(path, bytes, error);
}
