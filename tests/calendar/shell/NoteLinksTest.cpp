#include "calendar/shell/NoteLinks.h"

#include <QTest>

using namespace Qt::StringLiterals;
using NoteLinks::Link;

Q_DECLARE_METATYPE(LinkKind)

class NoteLinksTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void findLinkAtCaret_data();
    void findLinkAtCaret();
    void isSingleByteText_data();
    void isSingleByteText();
};

namespace {

const QString kPerson = u"山田 太郎   [株式会社ＡＢＣ:営業部]"_s;

} // namespace

void NoteLinksTest::findLinkAtCaret_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<LinkKind>("kind");
    QTest::addColumn<QString>("found");

    const QString pasted = u"電話 ＜"_s + kPerson + u"＞ まで"_s;
    const int open = int(pasted.indexOf(u'＜'));
    const int close = int(pasted.indexOf(u'＞'));
    QTest::newRow("caret inside the person") << pasted << open + 4 << LinkKind::Person << kPerson;
    QTest::newRow("caret right before ＜") << pasted << open << LinkKind::Person << kPerson;
    QTest::newRow("caret right after ＞ takes the line")
        << pasted << close + 1 << LinkKind::SubPage << u"電話　＜山田　太郎　　　[株式会社ＡＢＣ:営業部]＞　まで"_s;
    QTest::newRow("line under 10 characters is no person")
        << u"＜a   [b:]＞"_s.left(9) << 2 << LinkKind::SubPage << u"＜a　　　[b:]"_s;
    QTest::newRow("colon too early") << u"＜a:b   [cdefg]＞ x"_s << 2 << LinkKind::SubPage
                                     << u"＜a:b　　　[cdefg]＞　x"_s;

    QTest::newRow("net address") << u"見る https://example.org/a?b=1 今日"_s << 10 << LinkKind::NetAddress
                                 << u"https://example.org/a?b=1"_s;
    QTest::newRow("caret right after the space before it")
        << u"見る http://example.org 今日"_s << 3 << LinkKind::NetAddress << u"http://example.org"_s;
    QTest::newRow("caret right before the space after it")
        << u"見る http://example.org 今日"_s << 21 << LinkKind::NetAddress << u"http://example.org"_s;
    QTest::newRow("capital scheme is a title")
        << u"HTTP://example.org"_s << 5 << LinkKind::SubPage << u"HTTP://example.org"_s;
    QTest::newRow("mail address") << u"宛先　taro@example.jp　まで"_s << 5 << LinkKind::MailAddress
                                  << u"taro@example.jp"_s;
    QTest::newRow("full-width at sign is no mail")
        << u"taro＠example.jp"_s << 3 << LinkKind::SubPage << u"taro＠example.jp"_s;
    QTest::newRow("kanji in the address is no mail")
        << u"太郎@example.jp"_s << 3 << LinkKind::SubPage << u"太郎@example.jp"_s;
    QTest::newRow("half-width katakana is single-byte")
        << u"ｶﾀｶﾅ@example.jp"_s << 2 << LinkKind::MailAddress << u"ｶﾀｶﾅ@example.jp"_s;

    QTest::newRow("second line, caret at its start")
        << u"一行目\n会議 資料"_s << 4 << LinkKind::SubPage << u"会議　資料"_s;
    QTest::newRow("caret at the very start") << u"議事録\nx"_s << 0 << LinkKind::SubPage << u"議事録"_s;
    QTest::newRow("caret at the end") << u"a\nhttp://x.jp"_s << 12 << LinkKind::NetAddress << u"http://x.jp"_s;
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

QTEST_GUILESS_MAIN(NoteLinksTest)
#include "NoteLinksTest.moc"
