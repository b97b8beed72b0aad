#include "calendar/widgets/NoteEdit.h"

#include "calendar/model/NotePieces.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextBlock>

namespace {

// A paragraph that continues the line of the one before it carries a number of its own. A line break that reaches
// the document past this class (an input method's commit, an assistive tool's insertion) gives the paragraph it
// starts a copy of the split one's format: a paragraph that carries the number of the one before it therefore ends
// a line. A block format survives undo and redo, where a block's user state does not.
constexpr int kPieceNumber = QTextFormat::UserProperty + 1;

qint64 pieceNumber(const QTextBlock &block)
{
    return block.blockFormat().property(kPieceNumber).toLongLong();
}

bool continues(const QTextBlock &block)
{
    const qint64 number = pieceNumber(block);
    return number != 0 && block.previous().isValid() && number != pieceNumber(block.previous());
}

QTextBlockFormat pieceFormat(bool continuesLine)
{
    static qint64 lastNumber = 0;
    QTextBlockFormat format;
    if (continuesLine)
        format.setProperty(kPieceNumber, ++lastNumber);
    return format;
}

} // namespace

void NoteEdit::setNoteText(const QString &text)
{
    document()->setUndoRedoEnabled(false);
    setPlainText(QString());
    QTextCursor cursor(document());
    // As one edit, the box lays out only the paragraphs it shows, not every piece as it arrives.
    insertNoteText(cursor, text);
    document()->setUndoRedoEnabled(true);
    // Filling the box is not typing.
    document()->setModified(false);
    moveCursor(QTextCursor::Start);
}

QString NoteEdit::noteText() const
{
    // The box's own plain text, without the breaks between pieces of one line.
    const QString plain = toPlainText();
    QString text;
    text.reserve(plain.size());
    qsizetype copied = 0;
    for (QTextBlock block = document()->begin().next(); block.isValid(); block = block.next()) {
        if (!continues(block))
            continue;
        const qsizetype pieceBreak = block.position() - 1;
        text.append(QStringView(plain).sliced(copied, pieceBreak - copied));
        copied = pieceBreak + 1;
    }
    text.append(QStringView(plain).sliced(copied));
    return text;
}

int NoteEdit::notePosition(int position) const
{
    int pieceBreaks = 0;
    for (QTextBlock block = document()->begin().next(); block.isValid() && block.position() <= position;
         block = block.next()) {
        if (continues(block))
            ++pieceBreaks;
    }
    return position - pieceBreaks;
}

void NoteEdit::insertNoteText(QTextCursor &cursor, const QString &text)
{
    cursor.beginEditBlock();
    insertPieces(cursor, text);
    cursor.endEditBlock();
}

void NoteEdit::insertPieces(QTextCursor &cursor, QStringView text)
{
    const QList<NotePieces::Piece> pieces = NotePieces::split(text);
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        // The paragraph split here keeps its own format; the new one says whether it ends a line of the note.
        if (i > 0)
            cursor.insertBlock(pieceFormat(pieces[i].continues), cursor.charFormat());
        cursor.insertText(pieces[i].text.toString());
    }
}

void NoteEdit::focusInEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusInEvent(event);
    Q_EMIT gotFocus();
}

void NoteEdit::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    // A context menu borrows the focus without the user leaving the note.
    if (event->reason() != Qt::PopupFocusReason)
        Q_EMIT lostFocus();
}

void NoteEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    QPlainTextEdit::mouseDoubleClickEvent(event);
    // Where the user clicked: the box's word selection may start before a "＜" that follows text straight away.
    Q_EMIT doubleClicked(notePosition(cursorForPosition(event->position().toPoint()).position()));
}

void NoteEdit::keyPressEvent(QKeyEvent *event)
{
    QTextCursor cursor = textCursor();
    const bool plain = !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
    if (event->matches(QKeySequence::InsertParagraphSeparator)) {
        // The box would give the new paragraph the format of the one it splits: a piece's would join the lines.
        cursor.beginEditBlock();
        cursor.removeSelectedText();
        cursor.insertBlock(pieceFormat(false), cursor.charFormat());
        cursor.endEditBlock();
        setTextCursor(cursor);
        ensureCursorVisible();
        return;
    }
    // Between two pieces the keys delete the character the user sees, not the invisible break.
    if (!cursor.hasSelection() && plain) {
        if (event->key() == Qt::Key_Backspace && cursor.atBlockStart() && continues(cursor.block())) {
            cursor.movePosition(QTextCursor::PreviousCharacter);
            setTextCursor(cursor);
        } else if (event->key() == Qt::Key_Delete && cursor.atBlockEnd() && continues(cursor.block().next())) {
            cursor.movePosition(QTextCursor::NextCharacter);
            setTextCursor(cursor);
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

void NoteEdit::insertFromMimeData(const QMimeData *source)
{
    if (!source->hasText() || isReadOnly()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    insertPieces(cursor, source->text());
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
}
