/*
 * Tests the CP932 codec in Cp932: encode, decode and canEncode. A character that CP932 cannot hold
 * is written as a decimal "&#N;" reference, and decode turns such a reference back into its
 * character. Typed text that only looks like a reference is kept apart by writing its '&' as
 * "&#38;". Three data tables check the paths between text and bytes: both ways, text that comes
 * back in CP932's own form, and bytes that come back rewritten. Three loops then go through every
 * code point, every single byte and every lead/trail pair.
 */
#include "common/Cp932.h"

#include <QTest>

#include <utility>

using namespace Qt::StringLiterals;

// Each *_data slot fills named columns and rows; QtTest runs the slot of the same name once per
// row, and QFETCH reads that row's values.
class Cp932Test : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTrip_data();
    void roundTrip();
    void writtenInCp932Form_data();
    void writtenInCp932Form();
    void readFromOtherForms_data();
    void readFromOtherForms();
    void canEncode_data();
    void canEncode();
    void everyCharacterSurvives();
    void everySingleByteSurvives();
    void everyDoubleByteCharacterSurvives();
};

// Text that is written as exactly these bytes and read back unchanged.
void Cp932Test::roundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    // A null QString and an empty QByteArray must map to each other, with no terminator or marker
    // added.
    QTest::newRow("empty") << QString() << QByteArray();
    QTest::newRow("ascii, backslash and tilde stay") << u"C:\\Notes\\ ~user, 1+1=2"_s << "C:\\Notes\\ ~user, 1+1=2"_ba;
    QTest::newRow("half-width katakana") << u"ﾐﾚﾛ ｱｲｳ"_s << "\xD0\xDA\xDB \xB1\xB2\xB3"_ba;
    QTest::newRow("hiragana and kanji") << u"日記 あ"_s << "\x93\xFA\x8B\x4C \x82\xA0"_ba;
    // Inside a double-byte pair the trail byte 0x5C belongs to the character, so neither the
    // encoder nor the decoder may treat it as a backslash; only the final lone 0x5C is one.
    QTest::newRow("trail byte 0x5C is no backslash") << u"表ソ\\"_s << "\x95\x5C\x83\x5C\x5C"_ba;
    QTest::newRow("NEC row 13 and the JIS row for nearly equal") << u"①Ⅰ㈱≒"_s << "\x87\x40\x87\x54\x87\x8A\x81\xE0"_ba;
    QTest::newRow("IBM extensions") << u"髙ⅰ"_s << "\xFB\xFC\xFA\x40"_ba;
    QTest::newRow("full-width tilde") << u"～"_s << "\x81\x60"_ba;
    QTest::newRow("full-width comma") << u"a，x"_s << "a\x81\x43x"_ba;
    // These bytes sit outside the lead-byte ranges yet are not ASCII; each maps to its own code
    // point, so they survive in both directions.
    QTest::newRow("Windows single bytes") << u"\u0080\uF8F0\uF8F1\uF8F2\uF8F3"_s << "\x80\xA0\xFD\xFE\xFF"_ba;
    // The emoji is a surrogate pair in the QString but becomes one reference for the whole code
    // point, not one per surrogate.
    QTest::newRow("emoji as one reference") << u"予定🙂!"_s << "\x97\x5C\x92\xE8&#128578;!"_ba;
    QTest::newRow("rare kanji outside the BMP") << u"𠮷野家"_s << "&#134071;\x96\xEC\x89\xC6"_ba;
    // Only the kanji CP932 lacks becomes a reference; its neighbours stay as double-byte pairs in
    // the same output.
    QTest::newRow("kanji missing from CP932") << u"森鷗外"_s << "\x90\x58&#40407;\x8A\x4F"_ba;
    QTest::newRow("yen sign and overline are not 0x5C and 0x7E") << u"¥‾"_s << "&#165;&#8254;"_ba;
    QTest::newRow("replacement character") << u"\uFFFD"_s << "&#65533;"_ba;
    // decode leaves a reference to a character CP932 can hold as typed text, because encode would
    // never have written that character as a reference; compare the U+FFFD row above, which decode
    // does turn back into a character.
    QTest::newRow("typed reference to an encodable character") << u"&#12354;"_s << "&#12354;"_ba;
    // This row and the five after it are malformed references (no digits, out of range,
    // hexadecimal, no ';'). decode passes them through as plain text. encode changes only the real
    // emoji that follows, and does not join it to the broken text before it.
    QTest::newRow("reference without digits") << u"&#;"_s << "&#;"_ba;
    QTest::newRow("reference beyond Unicode") << u"&#99999999;"_s << "&#99999999;"_ba;
    QTest::newRow("hexadecimal reference") << u"&#x1F642;"_s << "&#x1F642;"_ba;
    QTest::newRow("unterminated reference") << u"&#12"_s << "&#12"_ba;
    QTest::newRow("unterminated before a reference") << u"&#12🙂"_s << "&#12&#128578;"_ba;
    QTest::newRow("ampersand hash before a reference") << u"&#🙂"_s << "&#&#128578;"_ba;
    // A typed reference keeps its '&' as a reference of its own; a typed "&#38;" stays as it is unless it would
    // stand for such an '&'.
    QTest::newRow("typed reference to an emoji") << u"code &#128512;"_s << "code &#38;#128512;"_ba;
    QTest::newRow("typed reference to a surrogate") << u"&#55296;"_s << "&#38;#55296;"_ba;
    // Trace of the first half: the typed "&#38;#128512;" would itself decode to "&#128512;", so
    // its '&' is written as "&#38;". decode then turns only that leading "&#38;" back into '&'.
    // The zero-padded "&#038;" form is never one that encode writes, so decode leaves it as typed.
    QTest::newRow("typed written-out ampersand before a reference")
        << u"&#38;#128512; &#038;#38;#9DD7;"_s << "&#38;#38;#128512; &#038;#38;#9DD7;"_ba;
    // "&#38;" becomes '&' only where it is followed by what would form a reference; here it is
    // not, so the typed text is written and read unchanged.
    QTest::newRow("typed written-out ampersand") << u"AT&#38;T &#38;#65;"_s << "AT&#38;T &#38;#65;"_ba;
    // A bare '&' or a typed "&#38;" directly before the emoji's reference stays as it is; only the
    // emoji itself is written out.
    QTest::newRow("ampersand before an emoji") << u"&🙂 &#38;🙂"_s << "&&#128578; &#38;&#128578;"_ba;
}

// The same bytes must both come from encode and go back through decode, so every row checks the
// mapping in both directions.
void Cp932Test::roundTrip()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(Cp932::encode(text), bytes);
    QCOMPARE(Cp932::decode(bytes), text);
}

// Text that CP932 writes in its own form, and so reads back in that form.
void Cp932Test::writtenInCp932Form_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("readBack");
    // The wave dash is written with the same bytes as the full-width tilde row above, so it reads
    // back as U+FF5E. Each row here is a character whose bytes CP932 shares with another
    // character.
    QTest::newRow("wave dash") << u"\u301C"_s << "\x81\x60"_ba << u"\uFF5E"_s;
    QTest::newRow("minus sign") << u"\u2212"_s << "\x81\x7C"_ba << u"\uFF0D"_s;
    QTest::newRow("double vertical line") << u"\u2016"_s << "\x81\x61"_ba << u"\u2225"_s;
    QTest::newRow("em dash") << u"\u2014"_s << "\x81\x5C"_ba << u"\u2015"_s;
    QTest::newRow("cent sign") << u"\u00A2"_s << "\x81\x91"_ba << u"\uFFE0"_s;
    QTest::newRow("pound sign") << u"\u00A3"_s << "\x81\x92"_ba << u"\uFFE1"_s;
    QTest::newRow("not sign") << u"\u00AC"_s << "\x81\xCA"_ba << u"\uFFE2"_s;
    // A lone surrogate keeps its own number, so nothing pasted changes on the way through a file.
    QTest::newRow("lone high surrogate") << QString(QChar(0xD83D)) + u"x"_s << "&#55357;x"_ba
                                         << QString(QChar(0xD83D)) + u"x"_s;
    QTest::newRow("lone low surrogate") << u"x"_s + QChar(0xDE42) << "x&#56898;"_ba << u"x"_s + QChar(0xDE42);
    QTest::newRow("high surrogate at the end") << u"x"_s + QChar(0xD83D) << "x&#55357;"_ba << u"x"_s + QChar(0xD83D);
}

void Cp932Test::writtenInCp932Form()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, readBack);
    QCOMPARE(Cp932::encode(text), bytes);
    QCOMPARE(Cp932::decode(bytes), readBack);
}

// Bytes that read as a character which CP932 writes in another form (or not at all, for invalid bytes).
void Cp932Test::readFromOtherForms_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("rewritten");
    // decode accepts duplicate codes for one character, but encode always picks a single pair for
    // it. So the rewritten bytes differ from the bytes that were read.
    QTest::newRow("NEC-selected IBM kanji") << "\xED\x40"_ba << u"纊"_s << "\xFA\x5C"_ba;
    QTest::newRow("NEC-selected IBM roman numeral") << "\xEE\xEF"_ba << u"ⅰ"_s << "\xFA\x40"_ba;
    QTest::newRow("IBM roman numeral") << "\xFA\x4A"_ba << u"Ⅰ"_s << "\x87\x54"_ba;
    QTest::newRow("IBM not sign") << "\xFA\x54"_ba << u"￢"_s << "\x81\xCA"_ba;
    QTest::newRow("NEC because") << "\x87\x9A"_ba << u"∵"_s << "\x81\xE6"_ba;
    QTest::newRow("NEC nearly equal") << "\x87\x90"_ba << u"≒"_s << "\x81\xE0"_ba;
    // A lead byte followed by a byte outside the trail range becomes U+FFFD, and the next byte is
    // still read on its own. U+FFFD then goes out as a reference, because canEncode rejects it.
    QTest::newRow("lead byte before a space") << "\x81 a"_ba << u"\uFFFD a"_s << "&#65533; a"_ba;
    QTest::newRow("lead byte before a line end") << "\x81\r\n"_ba << u"\uFFFD\r\n"_s << "&#65533;\r\n"_ba;
    QTest::newRow("lead byte at the end") << "a\x81"_ba << u"a\uFFFD"_s << "a&#65533;"_ba;
    // A valid-looking but unassigned pair replaces only the lead byte; the trail byte reads as the
    // single character '@'.
    QTest::newRow("unassigned double byte") << "\x85\x40"_ba << u"\uFFFD@"_s << "&#65533;@"_ba;
}

void Cp932Test::readFromOtherForms()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(QByteArray, rewritten);
    QCOMPARE(Cp932::decode(bytes), text);
    QCOMPARE(Cp932::encode(text), rewritten);
}

void Cp932Test::canEncode_data()
{
    // canEncode takes any uint, so values beyond the Unicode range must also answer false rather
    // than fail.
    QTest::addColumn<uint>("codePoint");
    QTest::addColumn<bool>("held");
    QTest::newRow("NUL") << 0x0000u << true;
    QTest::newRow("letter") << uint('A') << true;
    QTest::newRow("hiragana") << 0x3042u << true;
    QTest::newRow("IBM extension") << 0x9AD9u << true;
    QTest::newRow("full-width tilde") << 0xFF5Eu << true;
    // canEncode is true for the wave dash because it has bytes, even though those bytes read back
    // as a different character.
    QTest::newRow("wave dash, written as full-width tilde") << 0x301Cu << true;
    QTest::newRow("Windows single byte") << 0xF8F3u << true;
    QTest::newRow("yen sign") << 0x00A5u << false;
    QTest::newRow("overline") << 0x203Eu << false;
    QTest::newRow("kanji missing from CP932") << 0x9DD7u << false;
    QTest::newRow("replacement character") << 0xFFFDu << false;
    QTest::newRow("surrogate") << 0xD800u << false;
    QTest::newRow("emoji") << 0x1F642u << false;
    QTest::newRow("beyond Unicode") << 0x110000u << false;
}

void Cp932Test::canEncode()
{
    QFETCH(uint, codePoint);
    QFETCH(bool, held);
    QCOMPARE(Cp932::canEncode(codePoint), held);
}

// Whatever is typed comes back, but for the input-method characters that CP932 writes in its own form.
void Cp932Test::everyCharacterSurvives()
{
    // These are the seven characters of writtenInCp932Form that read back in another form; leaving
    // them out lets the whole string compare equal.
    const QList<char32_t> inCp932Form = {0x301C, 0x2212, 0x2016, 0x2014, 0x00A2, 0x00A3, 0x00AC};
    QString text;
    // The string holds every code point up to 0x10FFFF except surrogate code points, which are no
    // characters on their own; lone surrogates are covered by writtenInCp932Form.
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (!QChar::isSurrogate(c) && !inCp932Form.contains(c))
            text += QStringView(QChar::fromUcs4(c));
    }
    // One pass over the whole string means that references written next to each other, and next to
    // double-byte pairs, must still split apart the same way on reading.
    QCOMPARE(Cp932::decode(Cp932::encode(text)), text);
}

// Every byte that is no lead byte is one character and is written back as the same byte.
void Cp932Test::everySingleByteSurvives()
{
    for (int b = 0; b < 0x100; ++b) {
        // Bytes 0x81–0x9F and 0xE0–0xFC start a pair, so they are left to
        // everyDoubleByteCharacterSurvives; every other byte, including 0x80, 0xA0 and 0xFD–0xFF,
        // must stand alone.
        if ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC))
            continue;
        const QByteArray byte(1, char(b));
        const QString text = Cp932::decode(byte);
        QCOMPARE(text.size(), 1);
        // The decoded character must be encodable, otherwise encode would write a reference
        // instead of the single byte.
        QVERIFY(Cp932::canEncode(text[0].unicode()));
        QCOMPARE(Cp932::encode(text), byte);
    }
}

// A file read and saved again keeps every character, though not always the byte pair it came in.
void Cp932Test::everyDoubleByteCharacterSurvives()
{
    int characters = 0;
    for (const auto &[firstLead, lastLead] : {std::pair(0x81, 0x9F), std::pair(0xE0, 0xFC)}) {
        for (int lead = firstLead; lead <= lastLead; ++lead) {
            // Each lead byte is tried with every trail byte from 0x40 to 0xFC; pairs that decode
            // to U+FFFD are unassigned or invalid and are skipped.
            for (int trail = 0x40; trail <= 0xFC; ++trail) {
                const char pair[] = {char(lead), char(trail)};
                const QString text = Cp932::decode(QByteArrayView(pair, 2));
                if (text.contains(QChar::ReplacementCharacter))
                    continue;
                QCOMPARE(text.size(), 1);
                QVERIFY(Cp932::canEncode(text[0].unicode()));
                const QByteArray written = Cp932::encode(text);
                // Only the length and the decoded text are compared, because duplicate codes are
                // written back as their chosen pair, as readFromOtherForms shows.
                QCOMPARE(written.size(), 2);
                QCOMPARE(Cp932::decode(written), text);
                ++characters;
            }
        }
    }
    // JIS X 0208 (6879), NEC row 13 (83), NEC-selected IBM (374), IBM extensions (388), user-defined area (1880).
    QCOMPARE(characters, 6879 + 83 + 374 + 388 + 1880);
}

QTEST_GUILESS_MAIN(Cp932Test)
#include "Cp932Test.moc"
