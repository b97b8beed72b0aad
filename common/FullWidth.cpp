#include "common/FullWidth.h"

#include <string_view>

using namespace Qt::StringLiterals;

namespace {

constexpr char16_t kVoicedMark = 0xFF9E;
constexpr char16_t kSemiVoicedMark = 0xFF9F;
constexpr char16_t kFullWidthYen = 0xFFE5;
constexpr char16_t kSquare = 0x25A1; // □

bool isHalfWidthKana(char16_t c)
{
    return c >= 0xFF61 && c <= 0xFF9D;
}

// Kana that take the voiced (dakuten) mark as the next code point, and those that take the semi-voiced one as the
// code point after that.
constexpr std::u16string_view kVoiceable = u"カキクケコサシスセソタチツテトハヒフヘホ";
constexpr std::u16string_view kSemiVoiceable = u"ハヒフヘホ";

// The kana joined with its mark, where Japanese text has such a character; 0 where it has none (ワ゛).
char16_t joined(char16_t kana, char16_t mark)
{
    if (mark == kSemiVoicedMark)
        return kSemiVoiceable.find(kana) != std::u16string_view::npos ? kana + 2 : 0;
    if (kana == u'ウ')
        return u'ヴ';
    return kVoiceable.find(kana) != std::u16string_view::npos ? kana + 1 : 0;
}

// Half-width signs outside ASCII whose full-width twins sit at U+FFE0 to U+FFE6.
char16_t wideSign(char16_t c)
{
    switch (c) {
    case 0x00A2:
        return 0xFFE0; // ¢
    case 0x00A3:
        return 0xFFE1; // £
    case 0x00AC:
        return 0xFFE2; // ¬
    case 0x00AF:
        return 0xFFE3; // ¯
    case 0x00A6:
        return 0xFFE4; // ¦
    case 0x00A5:
        return kFullWidthYen;
    case 0x20A9:
        return 0xFFE6; // ₩
    default:
        return 0;
    }
}

} // namespace

namespace FullWidth {

QString title(const QString &title)
{
    QString wide;
    wide.reserve(title.size());
    for (qsizetype i = 0; i < title.size(); ++i) {
        const char16_t c = title[i].unicode();
        if (c == u'\\') {
            // On a Japanese system the backslash byte is the yen sign, and its full-width form is "￥".
            wide += QChar(kFullWidthYen);
        } else if (c == u' ') {
            wide += QChar(0x3000);
        } else if (c >= 0x21 && c <= 0x7E) {
            wide += QChar(char16_t(c + 0xFEE0));
        } else if (const char16_t sign = wideSign(c)) {
            wide += QChar(sign);
        } else if (c == kVoicedMark || c == kSemiVoicedMark) {
            // A mark after a half-width kana joins it where Japanese has the joined character (ｶﾞ is ガ, ﾜﾞ stays
            // ワ゛); anywhere else it becomes the full-width mark on its own.
            const char16_t kana =
                i > 0 && isHalfWidthKana(title[i - 1].unicode()) ? joined(wide.back().unicode(), c) : 0;
            if (kana)
                wide.back() = QChar(kana);
            else
                wide += QChar(c == kVoicedMark ? 0x309B : 0x309C);
        } else if (QChar::decompositionTag(c) == QChar::Narrow) {
            // Half-width kana and the other half-width forms decompose to their full-width twins.
            wide += QChar::decomposition(c);
        } else {
            wide += QChar(c);
        }
    }
    // A yen sign would be a path separator on Windows; the page names never carry one.
    wide.replace(QChar(kFullWidthYen), QChar(kSquare));
    return wide;
}

QString number(const QString &digits)
{
    QString wide = digits;
    for (QChar &c : wide) {
        if (c >= u'0' && c <= u'9')
            c = QChar(c.unicode() - u'0' + u'０');
        else if (c == u' ')
            c = u'\u3000';
    }
    return wide;
}

QString number(int number)
{
    return FullWidth::number(QString::number(number));
}

QString narrow(const QString &text)
{
    QString narrow = text;
    for (QChar &c : narrow) {
        if (c >= u'！' && c <= u'～')
            c = QChar(c.unicode() - u'！' + u'!');
        else if (c == u'\u3000')
            c = u' ';
    }
    return narrow;
}

} // namespace FullWidth
