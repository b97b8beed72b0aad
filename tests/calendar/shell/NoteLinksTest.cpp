/*
 * Checks how NoteLinks::linkAtCaret classifies the text around a caret as a person, a net or mail
 * address, or a sub-page title. Also checks how isSingleByteText judges characters, and that a
 * double-click in a NoteEdit reports a caret from which the clicked link is found. Data rows give
 * the text, the caret, and the expected kind and text. The double-click test shows a real editor
 * and clicks inside one chosen character.
 */
#include "calendar/shell/NoteLinks.h"
#include "calendar/widgets/NoteEdit.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using NoteLinks::Link;

// Lets LinkKind be stored in QTest data columns and read back with QFETCH.
Q_DECLARE_METATYPE(LinkKind)

class NoteLinksTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void findLinkAtCaret_data();
    void findLinkAtCaret();
    void isSingleByteText_data();
    void isSingleByteText();
    void doubleClickActsWhereClicked_data();
    void doubleClickActsWhereClicked();
};

namespace {

// A person entry is a name, three spaces, then a bracketed pair split by a colon.
const QString kPerson = u"山田 太郎   [株式会社ＡＢＣ:営業部]"_s;

} // namespace

void NoteLinksTest::findLinkAtCaret_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<LinkKind>("kind");
    QTest::addColumn<QString>("found");

    const QString pasted = u"電話 ＜"_s + kPerson + u"＞ まで"_s;
    // open and close index the full-width brackets, so rows can put the caret just before ＜,
    // inside it, or just after ＞.
    const int open = int(pasted.indexOf(u'＜'));
    const int close = int(pasted.indexOf(u'＞'));
    // A person is returned without its brackets. Just after ＞ the caret belongs to the whole line
    // instead, which comes back with each half-width space turned full-width.
    QTest::newRow("caret inside the person") << pasted << open + 4 << LinkKind::Person << kPerson;
    QTest::newRow("caret right before ＜") << pasted << open << LinkKind::Person << kPerson;
    QTest::newRow("caret right after ＞ takes the line")
        << pasted << close + 1 << LinkKind::SubPage << u"電話　＜山田　太郎　　　[株式会社ＡＢＣ:営業部]＞　まで"_s;
    // left(9) cuts the text to nine characters, dropping ＞, and no person is expected from it.
    QTest::newRow("line under 10 characters is no person")
        << u"＜a   [b:]＞"_s.left(9) << 2 << LinkKind::SubPage << u"＜a　　　[b:]"_s;
    QTest::newRow("colon too early") << u"＜a:b   [cdefg]＞ x"_s << 2 << LinkKind::SubPage
                                     << u"＜a:b　　　[cdefg]＞　x"_s;

    QTest::newRow("net address") << u"見る https://example.org/a?b=1 今日"_s << 10 << LinkKind::NetAddress
                                 << u"https://example.org/a?b=1"_s;
    // The address runs from index 3 to 20, after the space at 2, so carets 3 and 21 sit at its two
    // ends and both still find it.
    QTest::newRow("caret right after the space before it")
        << u"見る http://example.org 今日"_s << 3 << LinkKind::NetAddress << u"http://example.org"_s;
    QTest::newRow("caret right before the space after it")
        << u"見る http://example.org 今日"_s << 21 << LinkKind::NetAddress << u"http://example.org"_s;
    QTest::newRow("capital scheme is a title")
        << u"HTTP://example.org"_s << 5 << LinkKind::SubPage << u"HTTP://example.org"_s;
    // A mail address needs an ASCII @ with single-byte characters around it: a full-width ＠ or
    // kanji make it a title, while half-width katakana do not.
    QTest::newRow("mail address") << u"宛先　taro@example.jp　まで"_s << 5 << LinkKind::MailAddress
                                  << u"taro@example.jp"_s;
    QTest::newRow("full-width at sign is no mail")
        << u"taro＠example.jp"_s << 3 << LinkKind::SubPage << u"taro＠example.jp"_s;
    QTest::newRow("kanji in the address is no mail")
        << u"太郎@example.jp"_s << 3 << LinkKind::SubPage << u"太郎@example.jp"_s;
    QTest::newRow("half-width katakana is single-byte")
        << u"ｶﾀｶﾅ@example.jp"_s << 2 << LinkKind::MailAddress << u"ｶﾀｶﾅ@example.jp"_s;

    // Caret 4 is just past the newline at index 3, so the second line is the one read.
    QTest::newRow("second line, caret at its start")
        << u"一行目\n会議 資料"_s << 4 << LinkKind::SubPage << u"会議　資料"_s;
    QTest::newRow("caret at the very start") << u"議事録\nx"_s << 0 << LinkKind::SubPage << u"議事録"_s;
    QTest::newRow("caret at the end") << u"a\nhttp://x.jp"_s << 12 << LinkKind::NetAddress << u"http://x.jp"_s;
    // Caret 2 sits on the empty middle line, so nothing is found, and for an empty result the kind
    // is not checked.
    QTest::newRow("empty line") << u"一\n\n三"_s << 2 << LinkKind::SubPage << QString();
    QTest::newRow("empty text") << QString() << 0 << LinkKind::SubPage << QString();
}

void NoteLinksTest::findLinkAtCaret()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(LinkKind, kind);
    QFETCH(QString, found);
    const Link link = NoteLinks::linkAtCaret(text, caret);
    QCOMPARE(link.text, found);
    if (!found.isEmpty())
        QCOMPARE(link.kind, kind);
}

void NoteLinksTest::isSingleByteText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("single");
    // Half-width katakana, including the sound mark ﾞ and ｡, count as single-byte, and so does the
    // empty string. A single full-width letter makes the whole string fail.
    QTest::newRow("empty") << QString() << true;
    QTest::newRow("ASCII") << u"a-Z_0 ~"_s << true;
    QTest::newRow("half-width katakana") << u"ｱﾞｰ｡"_s << true;
    QTest::newRow("full-width letter") << u"aＡ"_s << false;
    QTest::newRow("kana") << u"かな"_s << false;
}

void NoteLinksTest::isSingleByteText()
{
    QFETCH(QString, text);
    QFETCH(bool, single);
    QCOMPARE(NoteLinks::isSingleByteText(text), single);
}

// The box's word selection may start before the "＜" of a person pasted straight after text; the link is found from
// the character the user clicked.
void NoteLinksTest::doubleClickActsWhereClicked_data()
{
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<LinkKind>("kind");
    QTest::newRow("surname") << u"佐"_s << LinkKind::Person;
    QTest::newRow("end of the surname") << u"藤"_s << LinkKind::Person;
    QTest::newRow("given name") << u"花"_s << LinkKind::Person;
    QTest::newRow("text before the person") << u"記"_s << LinkKind::SubPage;
}

void NoteLinksTest::doubleClickActsWhereClicked()
{
    QFETCH(QString, clicked);
    QFETCH(LinkKind, kind);
    const QString person = u"佐藤 花子   [自宅:東京]"_s;
    const QString text = u"日記＜"_s + person + u"＞"_s;
    NoteEdit edit;
    edit.resize(600, 200);
    edit.setNoteText(text);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QSignalSpy clicks(&edit, &NoteEdit::doubleClicked);

    QTextCursor cursor = edit.textCursor();
    cursor.setPosition(int(text.indexOf(clicked)));
    // cursorRect before and after the character gives its left and right edges, and the click
    // point is a third of the way across, on its line.
    const QRect before = edit.cursorRect(cursor);
    cursor.movePosition(QTextCursor::NextCharacter);
    const QRect after = edit.cursorRect(cursor);
    // A little left of the character's middle, on its line.
    const QPoint inside((before.center().x() * 2 + after.center().x()) / 3, before.center().y());
    QTest::mouseDClick(edit.viewport(), Qt::LeftButton, {}, inside);
    // There must be exactly one doubleClicked emission; its first argument is the caret used to
    // look up the link.
    QCOMPARE(clicks.size(), 1);
    const Link link = NoteLinks::linkAtCaret(edit.noteText(), clicks[0][0].toInt());
    QCOMPARE(link.kind, kind);
    // Only a person's text is compared; the sub-page row checks the kind alone.
    if (kind == LinkKind::Person)
        QCOMPARE(link.text, person);
}

QTEST_MAIN(NoteLinksTest)
#include "NoteLinksTest.moc"
