/*
 * Cuts a note into pane paragraphs: split walks its shown lines, and appendLine slices each into
 * pieces of at most kLength characters, marking every later piece as continuing.
 */
#include "calendar/model/NotePieces.h"

#include "common/LineEnds.h"

namespace NotePieces {

namespace {

void appendLine(QList<Piece> &pieces, QStringView line)
{
    bool continues = false;
    do {
        qsizetype length = std::min(line.size(), kLength);
        // Backing off one keeps a surrogate pair whole: a pair at indices 999 and 1000 ends this
        // piece at 999 characters.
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
    // The pane's shown lines, as a QTextDocument starts its paragraphs.
    for (const QStringView line : LineEnds::lines(text, LineEnds::Rule::Shown, LineEnds::Last::Always))
        appendLine(pieces, line);
    return pieces;
}

} // namespace NotePieces
