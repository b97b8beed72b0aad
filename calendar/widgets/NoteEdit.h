#pragma once

#include <QPlainTextEdit>

// The note text box; reports focus changes that matter to saving. A long line is held in pieces (see NotePieces):
// the note's text and positions are read and written through this class, never through the document.
class NoteEdit : public QPlainTextEdit
{
    Q_OBJECT
public:
    using QPlainTextEdit::QPlainTextEdit;

    // The note with LF line breaks; the box starts at its beginning with no undo history.
    void setNoteText(const QString &text);
    QString noteText() const;
    // The note position of a position in the document: the characters of the note before it.
    int notePosition(int position) const;
    // Inserts the text at the cursor, which then stands after it; one step to undo.
    void insertNoteText(QTextCursor &cursor, const QString &text);

Q_SIGNALS:
    void gotFocus();
    void lostFocus();
    // After the box's own handling (which selects the word): the note position nearest to the click.
    void doubleClicked(int caret);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    void insertPieces(QTextCursor &cursor, QStringView text);
};
