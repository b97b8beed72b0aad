#include "calendar/model/NotePieces.h"

namespace NotePieces {

namespace {

bool isBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator;
}

void appendLine(QList<Piece> &pieces, QStringView line)
{
    bool continues = false;
    do {
        qsizetype length = std::min(line.size(), kLength);
        if (length < line.size() && line.at(length - 1).isHighSurrogate() && line.at(length).isLowSurrogate())
            --length;
        pieces.append({line.first(length), continues});
        line = line.sliced(length);
        continues = true;
    } while (!line.isEmpty());
}

} // namespace

QList<Piece> split(QStringView text)
{
    QList<Piece> pieces;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isBreak(text.at(i)))
            continue;
        appendLine(pieces, text.sliced(start, i - start));
        if (i + 1 < text.size() && text.at(i) == u'\r' && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    return pieces;
}

} // namespace NotePieces
