#include "TextFile.h"

#include "Cp932.h"
#include "FileIo.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

bool isBreak(QChar c)
{
    return c == u'\r' || c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

} // namespace

std::optional<QStringList> TextFile::readLines(const QString &path, qint64 maxBytes, QString *error,
                                               FileIo::ReadFailure *failure)
{
    const std::optional<QByteArray> bytes = FileIo::readAll(path, maxBytes, error, failure);
    if (!bytes)
        return std::nullopt;

    // CR and LF are never part of a CP932 double-byte character, so the decoded text splits as the bytes would.
    return fileLines(Cp932::decode(*bytes));
}

QStringList TextFile::fileLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r')
            continue;
        lines.append(text.sliced(start, i - start));
        if (i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.sliced(start));
    return lines;
}

QStringList TextFile::splitLines(const QString &text, bool keepLast)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.sliced(start, i - start));
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (keepLast || start < text.size())
        lines.append(text.sliced(start));
    return lines;
}

QString TextFile::firstLine(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isBreak(text[i]))
            return text.first(i);
    }
    return text;
}

QString TextFile::withoutBreaks(const QString &line)
{
    if (std::none_of(line.begin(), line.end(), isBreak))
        return line;
    QString clean;
    clean.reserve(line.size());
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (!isBreak(line[i])) {
            clean += line[i];
            continue;
        }
        clean += u' ';
        if (line[i] == u'\r' && i + 1 < line.size() && line[i + 1] == u'\n')
            ++i;
    }
    return clean;
}

bool TextFile::writeLines(const QString &path, const QStringList &lines, QString *error)
{
    QByteArray bytes;
    for (const QString &line : lines) {
        bytes += Cp932::encode(withoutBreaks(line));
        bytes += "\r\n";
    }
    return FileIo::writeAll(path, bytes, error);
}
