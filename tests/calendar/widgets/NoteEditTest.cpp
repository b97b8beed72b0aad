#include "calendar/widgets/NoteEdit.h"
#include "calendar/model/NotePieces.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QTest>
#include <QTextBlock>

using namespace Qt::StringLiterals;

// A long line is held in pieces; the note the user typed must come back unchanged and edit as one line.
class NoteEditTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void noteComesBack_data();
    void noteComesBack();
    void editsBetweenPieces_data();
    void editsBetweenPieces();
    void insertedBreaksStay_data();
    void insertedBreaksStay();
    void pasteOverALongNoteKeepsBreaks();

private:
    static int longestParagraph(const NoteEdit &edit);
};

int NoteEditTest::longestParagraph(const NoteEdit &edit)
{
    int longest = 0;
    for (QTextBlock block = edit.document()->begin(); block.isValid(); block = block.next())
        longest = std::max(longest, block.length() - 1);
    return longest;
}

void NoteEditTest::noteComesBack_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected"); // with LF line breaks

    const qsizetype n = NotePieces::kLength;
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("short lines") << u"朝\n\n夕\n"_s << u"朝\n\n夕\n"_s;
    QTest::newRow("CR LF and lone CR") << u"a\r\nb\rc"_s << u"a\nb\nc"_s;
    QTest::newRow("one piece exactly") << QString(n, u'あ') << QString(n, u'あ');
    const QString line = QString(2 * n + 17, u'会') + u"x"_s;
    QTest::newRow("long line between short ones") << u"前\n"_s + line + u"\n後"_s << u"前\n"_s + line + u"\n後"_s;
    // An emoji whose two halves would fall on both sides of a cut.
    const QString pair = QString(n - 1, u'a') + u"😀"_s + QString(n, u'b');
    QTest::newRow("surrogate pair at a cut") << pair << pair;
}

void NoteEditTest::noteComesBack()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);

    for (const NotePieces::Piece &piece : NotePieces::split(text)) {
        QVERIFY(piece.text.size() <= NotePieces::kLength);
        QVERIFY(piece.text.isEmpty() || !piece.text.back().isHighSurrogate());
    }
    NoteEdit edit;
    edit.setNoteText(text);
    QCOMPARE(edit.noteText(), expected);
    QVERIFY(longestParagraph(edit) <= NotePieces::kLength);
    QVERIFY(!edit.document()->isUndoAvailable());

    // Pasted, the text is held the same way and is one step to undo.
    edit.setNoteText(u"<>"_s);
    QTextCursor cursor = edit.textCursor();
    cursor.setPosition(1);
    edit.setTextCursor(cursor);
    QApplication::clipboard()->setText(text);
    edit.paste();
    QCOMPARE(edit.noteText(), u"<"_s + expected + u">"_s);
    QVERIFY(longestParagraph(edit) <= NotePieces::kLength + 2); // with the "<>" it went into
    edit.undo();
    QCOMPARE(edit.noteText(), u"<>"_s);
}

void NoteEditTest::editsBetweenPieces_data()
{
    QTest::addColumn<int>("position"); // in the document
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("expected");

    // The first piece ends with X, the second begins with Y.
    const QString a(NotePieces::kLength - 1, u'a');
    const QString b(500, u'b');
    const int end = int(NotePieces::kLength);
    QTest::newRow("return at the start of a piece") << end + 1 << int(Qt::Key_Return) << a + u"X\nY"_s + b;
    QTest::newRow("return at the end of a piece") << end << int(Qt::Key_Enter) << a + u"X\nY"_s + b;
    QTest::newRow("backspace at the start of a piece") << end + 1 << int(Qt::Key_Backspace) << a + u"Y"_s + b;
    QTest::newRow("delete at the end of a piece") << end << int(Qt::Key_Delete) << a + u"X"_s + b;
    QTest::newRow("typing at the start of a piece") << end + 1 << int(Qt::Key_Z) << a + u"XzY"_s + b;
}

void NoteEditTest::editsBetweenPieces()
{
    QFETCH(int, position);
    QFETCH(int, key);
    QFETCH(QString, expected);

    NoteEdit edit;
    const QString text = QString(NotePieces::kLength - 1, u'a') + u"XY"_s + QString(500, u'b');
    edit.setNoteText(text);
    QCOMPARE(edit.document()->blockCount(), 2);
    QTextCursor cursor = edit.textCursor();
    cursor.setPosition(position);
    edit.setTextCursor(cursor);
    QCOMPARE(edit.notePosition(position), int(NotePieces::kLength));

    QTest::keyClick(&edit, Qt::Key(key));
    QCOMPARE(edit.noteText(), expected);
    // Undone and redone, a break the user made still ends a line and a piece still continues its line.
    edit.undo();
    QCOMPARE(edit.noteText(), text);
    edit.redo();
    QCOMPARE(edit.noteText(), expected);
}

// An input method's commit and an assistive tool's insertion go past the box's key and paste handling, straight into
// the document; a line break they bring must still end a line of the note.
void NoteEditTest::insertedBreaksStay_data()
{
    QTest::addColumn<bool>("inputMethod"); // else the accessible text interface
    QTest::addColumn<int>("position");     // in the document
    QTest::addColumn<QString>("inserted");

    const int end = int(NotePieces::kLength);
    for (const bool inputMethod : {true, false}) {
        const QString how = inputMethod ? u"input method"_s : u"accessible"_s;
        const QString lineBreak = inputMethod ? u"X\u2029Y"_s : u"X\nY"_s;
        QTest::newRow(qPrintable(how + u", inside the first piece"_s)) << inputMethod << 300 << lineBreak;
        QTest::newRow(qPrintable(how + u", at the end of a piece"_s)) << inputMethod << end << lineBreak;
        QTest::newRow(qPrintable(how + u", at the start of a piece"_s)) << inputMethod << end + 1 << lineBreak;
        QTest::newRow(qPrintable(how + u", inside a later piece"_s)) << inputMethod << 1801 << u"X\n\nY"_s;
    }
}

void NoteEditTest::insertedBreaksStay()
{
    QFETCH(bool, inputMethod);
    QFETCH(int, position);
    QFETCH(QString, inserted);

    NoteEdit edit;
    const QString text = QString(2500, u'a');
    edit.setNoteText(text);
    QCOMPARE(edit.document()->blockCount(), 3);
    const int at = edit.notePosition(position);
    if (inputMethod) {
        QTextCursor cursor = edit.textCursor();
        cursor.setPosition(position);
        edit.setTextCursor(cursor);
        QInputMethodEvent commit;
        commit.setCommitString(inserted);
        QApplication::sendEvent(&edit, &commit);
    } else {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&edit);
        QVERIFY(accessible && accessible->editableTextInterface());
        accessible->editableTextInterface()->insertText(position, inserted);
    }
    QString expected = text;
    expected.insert(at, QString(inserted).replace(QChar::ParagraphSeparator, u'\n'));
    QCOMPARE(edit.noteText(), expected);
    edit.undo();
    QCOMPARE(edit.noteText(), text);
    edit.redo();
    QCOMPARE(edit.noteText(), expected);
}

// What is left of a long note after all of it is selected and pasted over takes breaks like any line.
void NoteEditTest::pasteOverALongNoteKeepsBreaks()
{
    NoteEdit edit;
    edit.setNoteText(u"b\n"_s + QString(2500, u'a'));
    const QString pasted = QString(800, u'p') + u"\n"_s + QString(1500, u'q');
    QApplication::clipboard()->setText(pasted);
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit.noteText(), pasted);

    QTextCursor cursor = edit.textCursor();
    cursor.setPosition(500);
    edit.setTextCursor(cursor);
    QInputMethodEvent commit;
    commit.setCommitString(u"X\u2029Y"_s);
    QApplication::sendEvent(&edit, &commit);
    QCOMPARE(edit.noteText(), QString(pasted).insert(500, u"X\nY"_s));
}

QTEST_MAIN(NoteEditTest)
#include "NoteEditTest.moc"
