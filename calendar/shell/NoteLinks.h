#pragma once

#include "platform/Prompt.h"

#include <QString>
#include <QStringView>

// What a double click in a note acts on: a person from the address book, a net or mail address, or else the line as
// the title of one of the day's sub-pages. Nothing is marked in the stored text; this runs anew on every click.
namespace NoteLinks {

struct Link
{
    LinkKind kind = LinkKind::SubPage;
    QString text; // empty: nothing to act on

    bool operator==(const Link &) const = default;
};

// True when every character is one byte in CP932: ASCII and half-width katakana (true for an empty text).
bool isSingleByteText(QStringView text);

// The link at the caret of a note whose lines are separated by "\n"; caret is the number of characters before it.
Link linkAtCaret(const QString &text, int caret);

} // namespace NoteLinks
