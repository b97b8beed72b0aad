#pragma once

#include <QList>
#include <QStringView>

// A note pane lays out a whole paragraph again on every change, and a paragraph of a megabyte takes seconds. The pane
// therefore holds a long line as several paragraphs: a piece ends a shown line without ending the note's line.
namespace NotePieces {

// Pieces are no longer than this: a change costs about as much as in a paragraph of a few wrapped lines.
constexpr qsizetype kLength = 1000;

struct Piece
{
    QStringView text;
    bool continues = false; // joins the piece before it without a line break
};

// The text cut at its line breaks (CR LF, CR, LF, paragraph separator) and its long lines cut into pieces; a
// surrogate pair is never cut. Joining the pieces with a line feed before each one that does not continue gives the
// text back with LF line breaks.
QList<Piece> split(QStringView text);

} // namespace NotePieces
