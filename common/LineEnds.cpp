/*
 * Splits and flattens text using the line ends endAt finds under each Rule. lines is the core
 * splitter and split copies its views. firstLine and firstLineWithText scan for the first end, and
 * spaced puts one space in place of each end. splitBytes applies the CR and LF part of the rules
 * to undecoded bytes and gives spans instead of text.
 */
#include "common/LineEnds.h"

#include <cstring>

namespace LineEnds {

QList<QStringView> lines(QStringView text, Rule rule, Last last)
{
    QList<QStringView> found;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype end = endAt(text, i, rule);
        // endAt gives 0 inside a line. Adding its length to i takes CR LF as one end, so it never
        // makes an extra empty line.
        if (end == 0) {
            ++i;
            continue;
        }
        found.append(text.sliced(start, i - start));
        i += end;
        start = i;
    }
    // Under Typed, "a\r\n" gives ["a"] with IfNotEmpty and ["a", ""] with Always. Empty text gives
    // [] or [""].
    if (last == Last::Always || start < text.size())
        found.append(text.sliced(start));
    return found;
}

QStringList split(QStringView text, Rule rule, Last last)
{
    QStringList copies;
    for (const QStringView line : lines(text, rule, last))
        copies.append(line.toString());
    return copies;
}

QStringView firstLine(QStringView text, Rule rule)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (endAt(text, i, rule) > 0)
            return text.first(i);
    }
    return text;
}

QString firstLineWithText(QStringView text)
{
    for (qsizetype i = 0; i < text.size();) {
        const QStringView line = firstLine(text.sliced(i), Rule::Typed);
        const QStringView trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            return trimmed.toString();
        i += line.size();
        // The bounds check is needed because endAt reads text[at] with no check of its own.
        i += i < text.size() ? endAt(text, i, Rule::Typed) : 0;
    }
    return QString();
}

QString spaced(QStringView text, Rule rule)
{
    QString clean;
    clean.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype end = endAt(text, i, rule);
        if (end == 0) {
            clean += text[i++];
        } else {
            clean += u' ';
            i += end;
        }
    }
    return clean;
}

void splitBytes(QByteArrayView bytes, Rule rule, std::vector<Span> &lines, qsizetype maxLines)
{
    lines.clear();
    const char *data = bytes.data();
    const qsizetype size = bytes.size();
    // Only CR and LF are bytes; a month's megabytes are looked through for the next CR alone.
    const bool lfEnds = rule != Rule::Field && rule != Rule::LineInput;
    qsizetype at = 0;
    while (at < size && qsizetype(lines.size()) < maxLines) {
        qsizetype end = at;
        qsizetype length = 0;
        while (end < size) {
            const void *found = lfEnds ? nullptr : std::memchr(data + end, '\r', size_t(size - end));
            if (!lfEnds) {
                if (!found) {
                    end = size;
                    break;
                }
                end = static_cast<const char *>(found) - data;
            }
            if (data[end] == '\r' && end + 1 < size && data[end + 1] == '\n') {
                length = 2;
                break;
            }
            // Under Field a lone CR falls through to ++end, and the next memchr searches past it.
            // So "a\rb\r\nc" gives spans [0,3) and [5,6), while LineInput gives [0,1), [2,3) and
            // [5,6).
            if ((data[end] == '\r' && rule != Rule::Field) || (data[end] == '\n' && lfEnds)) {
                length = 1;
                break;
            }
            ++end;
        }
        lines.push_back({at, end});
        // A closing end moves at to size and the loop stops without an empty span, as IfNotEmpty
        // does.
        at = end + length;
    }
}

} // namespace LineEnds
