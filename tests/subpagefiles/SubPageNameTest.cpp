/*
 * Table-driven tests for the sub-page name rules. isSafe is checked for byte length, path
 * characters, dot names and surrogate pairing, and split is checked into year, month, day, hour,
 * minute and title and back through compose. fullWidthTitle is checked for mapping typed text to
 * its stored full-width form, and forNewPage and fromArguments for how names are built. Each _data
 * function fills the columns that its test function fetches once per row.
 */
#include "subpagefiles/SubPageName.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// That is 14 ASCII bytes plus five kanji of 3 bytes each.
const QString kPrefix = u"2026年05月03日_--時--分_"_s; // 29 bytes in UTF-8

} // namespace

class SubPageNameTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void isSafe_data();
    void isSafe();
    void split_data();
    void split();
    void fullWidthTitle_data();
    void fullWidthTitle();
    void newPageName();
    void fromArguments_data();
    void fromArguments();
};

void SubPageNameTest::isSafe_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("safe");

    QTest::newRow("plain page") << kPrefix + u"サブページ"_s << true;
    QTest::newRow("tavo's numbered title, blanks") << kPrefix + u"サブページ(1) 旅 行"_s << true;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("slash") << kPrefix + u"a/b"_s << false;
    QTest::newRow("slash alone") << u"/"_s << false;
    QTest::newRow("NUL") << kPrefix + u"a"_s + QChar(u'\0') + u"b"_s << false;
    QTest::newRow("CR") << kPrefix + u"a\rb"_s << false;
    QTest::newRow("LF") << kPrefix + u"a\nb"_s << false;
    QTest::newRow("dot") << u"."_s << false;
    QTest::newRow("dot dot") << u".."_s << false;
    // Only the exact names . and .. are refused, so a longer run of dots is an ordinary name.
    QTest::newRow("three dots are a name") << u"..."_s << true;
    // Only the ASCII slash separates paths, so its full-width form is allowed in a title.
    QTest::newRow("full-width slash") << kPrefix + u"a／b"_s << true;
    // The album folder adds ".files" (6 bytes) to the name and must stay within 255 bytes.
    const QString kanji(73, QChar(u'旅'));
    // The 29 prefix bytes plus 73 kanji of 3 bytes each give 248. One more ASCII letter reaches
    // the 249-byte limit (249 + 6 = 255). A second letter, or another 3-byte kanji (251), goes
    // past it.
    QCOMPARE((kPrefix + kanji).toUtf8().size(), 248);
    QTest::newRow("249 bytes") << kPrefix + kanji + u"a"_s << true;
    QTest::newRow("250 bytes") << kPrefix + kanji + u"ab"_s << false;
    QTest::newRow("251 bytes, one kanji more") << kPrefix + kanji + u"旅"_s << false;
    QTest::newRow("255 bytes") << kPrefix + kanji + u"旅abcd"_s << false;
    // A proper pair is 4 bytes in UTF-8 and is accepted, while the rows after it show that a half
    // alone or a reversed pair is refused.
    QTest::newRow("emoji, a surrogate pair") << kPrefix + u"\U0001F600"_s << true;
    QTest::newRow("lone high surrogate") << kPrefix + u"a"_s + QChar(char16_t(0xD83D)) << false;
    QTest::newRow("lone low surrogate") << kPrefix + QChar(char16_t(0xDE00)) + u"a"_s << false;
    // Found by fuzzing: a leading byte-order mark vanishes when the folder is read back.
    QTest::newRow("leading byte-order mark") << QChar(char16_t(0xFEFF)) + kPrefix << false;
    // Only a mark at the very start is refused, so one after the prefix stays in the name.
    QTest::newRow("byte-order mark inside") << kPrefix + QChar(char16_t(0xFEFF)) << true;
    QTest::newRow("pair in the wrong order") << kPrefix + QChar(char16_t(0xDE00)) + QChar(char16_t(0xD83D)) << false;
}

void SubPageNameTest::isSafe()
{
    QFETCH(QString, name);
    QFETCH(bool, safe);
    // The reason starts as a marker so the test can tell whether isSafe wrote it: a safe name must
    // leave it alone, and a refused one must replace it with a non-empty text.
    QString reason = u"untouched"_s;
    QCOMPARE(SubPageName::isSafe(name, &reason), safe);
    if (safe)
        QCOMPARE(reason, u"untouched"_s);
    else
        QVERIFY(!reason.isEmpty() && reason != u"untouched"_s);
}

void SubPageNameTest::split_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("parts");
    QTest::addColumn<bool>("composesBack");

    // Parts come in the order year, month, day, hour, minute, title, and an unset hour or minute
    // stays as "--".
    QTest::newRow("no time") << u"2026年05月03日_--時--分_サブページ"_s
                             << QStringList{u"2026"_s, u"05"_s, u"03"_s, u"--"_s, u"--"_s, u"サブページ"_s} << true;
    // Only the separators before the title split the name, so underscores and blanks after the
    // minute belong to the title.
    QTest::newRow("time, title with separators")
        << u"2009年12月31日_23時59分_大_晦 日_"_s
        << QStringList{u"2009"_s, u"12"_s, u"31"_s, u"23"_s, u"59"_s, u"大_晦 日_"_s} << true;
    QTest::newRow("hour only") << u"2026年05月03日_07時--分_"_s
                               << QStringList{u"2026"_s, u"05"_s, u"03"_s, u"07"_s, u"--"_s, QString()} << true;
    // A name cut short fills the parts as far as it reaches and leaves the rest empty, so
    // composing would not give the input back.
    QTest::newRow("stops within the month")
        << u"2026年0"_s << QStringList{u"2026"_s, u"0"_s, QString(), QString(), QString(), QString()} << false;
    // A name not in the form still puts its first four characters into the year part.
    QTest::newRow("name not in the form")
        << u"買い物メモ"_s << QStringList{u"買い物メ"_s, QString(), QString(), QString(), QString(), QString()}
        << false;
    QTest::newRow("empty") << QString() << QStringList(6, QString()) << false;
}

void SubPageNameTest::split()
{
    QFETCH(QString, name);
    QFETCH(QStringList, parts);
    QFETCH(bool, composesBack);

    const SubPageName::Parts split = SubPageName::split(name);
    // The parts are compared as one list, so a failing row shows every field at once.
    QCOMPARE((QStringList{split.year, split.month, split.day, split.hour, split.minute, split.title}), parts);
    // Only rows marked as complete are composed back, because partial names cannot reproduce the
    // input.
    if (composesBack)
        QCOMPARE(SubPageName::compose(split), name);
}

void SubPageNameTest::fullWidthTitle_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");

    // Printable ASCII moves to its full-width form, and the blank becomes the ideographic space.
    QTest::newRow("letters, digits, blank") << u"Trip 2026"_s << u"Ｔｒｉｐ　２０２６"_s;
    QTest::newRow("ASCII signs, both ends") << u"!\"#(~)"_s << u"！＂＃（～）"_s;
    // The full-width yen sign, the Latin-1 yen sign and the backslash all become □ in the stored
    // title.
    QTest::newRow("full-width yen") << u"￥100"_s << u"□１００"_s;
    QTest::newRow("backslash is the yen sign") << u"C:\\tmp"_s << u"Ｃ：□ｔｍｐ"_s;
    QTest::newRow("Latin-1 yen sign") << u"¥500"_s << u"□５００"_s;
    QTest::newRow("other Latin-1 signs") << u"¢£¬"_s << u"￠￡￢"_s;
    QTest::newRow("half-width katakana") << u"ｱｲｳｴｵｯｰﾝｦ"_s << u"アイウエオッーンヲ"_s;
    QTest::newRow("half-width punctuation") << u"｡｢｣､･"_s << u"。「」、・"_s;
    // A half-width voiced or semi-voiced mark joins the kana before it into one character where
    // one exists, as ｶﾞ becomes ガ. The next row shows that without such a character the mark stays
    // apart in full width.
    QTest::newRow("voiced marks join") << u"ｶﾞｻﾞﾀﾞﾊﾞﾊﾟﾎﾟｳﾞ"_s << u"ガザダバパポヴ"_s;
    QTest::newRow("mark with no joined form") << u"ﾜﾞｱﾟ"_s << u"ワ゛ア゜"_s;
    QTest::newRow("marks alone") << u"ﾞx ﾟ"_s << u"゛ｘ　゜"_s;
    // Joining applies only after half-width kana, so a mark after a full-width カ is converted
    // alone.
    QTest::newRow("mark after full-width kana stays apart") << u"カﾞ"_s << u"カ゛"_s;
    // Text already in the stored form comes out as it went in.
    QTest::newRow("full-width and kanji unchanged") << u"日記ＡＢ　ガ□"_s << u"日記ＡＢ　ガ□"_s;
    QTest::newRow("slash") << u"a/b"_s << u"ａ／ｂ"_s;
    QTest::newRow("line with a blank") << u"会議 資料"_s << u"会議　資料"_s;
    QTest::newRow("empty") << QString() << QString();
}

void SubPageNameTest::fullWidthTitle()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QCOMPARE(SubPageName::fullWidthTitle(typed), stored);
}

void SubPageNameTest::newPageName()
{
    // The time is left unset as --時--分 between the day text and the title.
    QCOMPARE(SubPageName::forNewPage(u"2026年05月03日"_s, u"サブページ(1)"_s),
             u"2026年05月03日_--時--分_サブページ(1)"_s);
}

void SubPageNameTest::fromArguments_data()
{
    QTest::addColumn<QByteArrayList>("arguments");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("safe");

    QTest::newRow("one argument") << QByteArrayList{kPrefix.toUtf8() + "x"} << kPrefix + u"x"_s << true;
    // The arguments are joined with one blank each, so an empty argument leaves two blanks in a
    // row.
    QTest::newRow("blanks join the arguments")
        << QByteArrayList{kPrefix.toUtf8() + "a", "b", "", "c"} << kPrefix + u"a b  c"_s << true;
    // Qt's own options are part of the name: the name is taken before Qt sees them.
    QTest::newRow("looks like a Qt option") << QByteArrayList{"-style", "x"} << u"-style x"_s << true;
    // No arguments give an empty name, which isSafe refuses.
    QTest::newRow("no arguments") << QByteArrayList{} << QString() << false;
    // Each byte that is not valid UTF-8 becomes 0xDC00 plus the byte (0xFF gives 0xDCFF). The
    // result is a lone low surrogate, so the name keeps every byte but is refused as unsafe.
    QTest::newRow("bytes that are no UTF-8")
        << QByteArrayList{"a\xff", "b"} << u"a"_s + QChar(char16_t(0xDCFF)) + u" b"_s << false;
    // A surrogate encoded in UTF-8 counts as invalid, and each of its three bytes is mapped the
    // same way.
    QTest::newRow("encoded surrogate") << QByteArrayList{"\xed\xa0\x80"}
                                       << QString(QChar(char16_t(0xDCED))) + QChar(char16_t(0xDCA0)) +
                                              QChar(char16_t(0xDC80))
                                       << false;
}

void SubPageNameTest::fromArguments()
{
    QFETCH(QByteArrayList, arguments);
    QFETCH(QString, name);
    QFETCH(bool, safe);
    const QString made = SubPageName::fromArguments(arguments);
    QCOMPARE(made, name);
    // Every row is also run through isSafe, because a name taken from arguments is checked before
    // it is used.
    QCOMPARE(SubPageName::isSafe(made), safe);
}

QTEST_GUILESS_MAIN(SubPageNameTest)
#include "SubPageNameTest.moc"
