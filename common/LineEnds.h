#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

// Where a line ends, for every reader of text in both programs. Every writer here ends a stored line with CR LF;
// what a lone CR or LF means depends on what is being read, and each kind of reading has its rule here.
namespace LineEnds {

enum class Rule {
    // A month file: only CR LF ends a line. A lone CR or LF read inside a field is a break typed into that field
    // (the Windows version and sync engines' copies hold such notes) and stays in it, so no later field moves.
    Field,
    // The other stored text files: CR LF or a lone CR ends a line, as the Windows version's line reader ends one;
    // a lone LF stays in its line.
    LineInput,
    // Text typed or pasted into a box: CR LF, a lone CR and a lone LF each end a line.
    Typed,
    // A note pane's shown lines: as Typed, and a paragraph separator (U+2029) too.
    Shown,
    // Every break a text can hold: as Shown, and a line separator (U+2028) too. What a one-line field keeps no
    // more of, and what a written line must not hold.
    Any,
};

// The length of the line end that starts at text[at] under rule: 2 for CR LF, 1 for a single break, 0 for none.
inline qsizetype endAt(QStringView text, qsizetype at, Rule rule)
{
    const QChar c = text[at];
    if (c == u'\r')
        return at + 1 < text.size() && text[at + 1] == u'\n' ? 2 : (rule == Rule::Field ? 0 : 1);
    if (c == u'\n')
        return rule == Rule::Field || rule == Rule::LineInput ? 0 : 1;
    if (c == QChar::ParagraphSeparator)
        return rule == Rule::Shown || rule == Rule::Any ? 1 : 0;
    if (c == QChar::LineSeparator)
        return rule == Rule::Any ? 1 : 0;
    return 0;
}

// What follows the last line end: a line only when it is not empty (a file's last line end closes its last line),
// or always (a text box's text: an empty text is one empty line, and a closing break adds one).
enum class Last { IfNotEmpty, Always };

QStringList split(QStringView text, Rule rule, Last last = Last::IfNotEmpty);
// The same lines as views into text.
QList<QStringView> lines(QStringView text, Rule rule, Last last = Last::IfNotEmpty);

// The text up to its first line end under rule.
QStringView firstLine(QStringView text, Rule rule);

// The first line that holds more than blanks, trimmed; empty when there is none. A note's title.
QString firstLineWithText(QStringView text);

// The text with each line end under rule replaced by one space.
QString spaced(QStringView text, Rule rule);

// Where a line lies in a file's bytes, end not included.
struct Span
{
    qsizetype begin;
    qsizetype end;
};

// Where the lines of a file's bytes lie under rule, split as split() does with Last::IfNotEmpty. CP932 never uses
// CR or LF inside a character, so the bytes split as their decoded text would. At most maxLines are split off;
// the rest is not looked at.
void splitBytes(QByteArrayView bytes, Rule rule, std::vector<Span> &lines, qsizetype maxLines);

} // namespace LineEnds
