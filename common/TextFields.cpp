/*
 * Implements the BASIC-style field reading and number printing declared in TextFields.h as
 * stateless functions. Each reader walks the text by index and hands only the slice it recognised
 * to Qt. printedNumber builds on plainDecimal, which picks a QString::number precision from the
 * value's magnitude and then trims it.
 */
#include "TextFields.h"

#include <algorithm>
#include <climits>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

} // namespace

namespace TextFields {

QString firstField(QStringView line)
{
    qsizetype start = 0;
    while (start < line.size() && isBlank(line[start]))
        ++start;
    // A quoted field skips the comma search entirely, so "a,b" gives a,b; with no closing quote
    // the rest of the line is the field.
    if (start < line.size() && line[start] == u'"') {
        const QStringView quoted = line.sliced(start + 1);
        const qsizetype close = quoted.indexOf(u'"');
        return (close < 0 ? quoted : quoted.first(close)).toString();
    }
    const qsizetype comma = line.indexOf(u',', start);
    qsizetype end = comma < 0 ? line.size() : comma;
    // Blanks before the comma are dropped, so " 12 ,x" gives "12".
    while (end > start && isBlank(line[end - 1]))
        --end;
    return line.sliced(start, end - start).toString();
}

double leadingNumber(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    const qsizetype start = i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    qsizetype digits = 0;
    const auto skipDigits = [&] {
        for (; i < text.size() && TextFields::isAsciiDigit(text[i]); ++i)
            ++digits;
    };
    skipDigits();
    if (i < text.size() && text[i] == u'.') {
        ++i;
        skipDigits();
    }
    return digits == 0 ? 0.0 : text.sliced(start, i - start).toDouble();
}

int roundHalfEven(double value)
{
    if (std::isnan(value))
        return 0;
    const double below = std::floor(value);
    const double fraction = value - below;
    // Example: 2.5 has below 2, which is even, so it stays 2; -2.5 has below -3 and fraction .5,
    // and -3 is odd, so it goes up to -2.
    const bool up = fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0.0);
    const double rounded = up ? below + 1.0 : below;
    if (rounded >= double(INT_MAX))
        return INT_MAX;
    if (rounded <= double(INT_MIN))
        return INT_MIN;
    return static_cast<int>(rounded);
}

QString plainDecimal(double value)
{
    if (value == 0.0 || !std::isfinite(value))
        return u"0"_s;
    // The precision is 14 minus the decimal exponent, leaving 15 significant digits: 123.4 has
    // exponent 2 and gets 12 decimals, and 0.00001 has exponent -5 and gets 19 decimals before
    // trimming.
    const int exponent = int(std::floor(std::log10(std::fabs(value))));
    QString text = QString::number(value, 'f', std::clamp(14 - exponent, 0, 340));
    // Zeros are trimmed only after a point, so "100" keeps its zeros.
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text;
}

QString printedNumber(double value)
{
    if (value == 0.0)
        value = 0.0; // no "-0"
    // 15 significant digits, as BASIC prints a Double, but never an exponent: it would not read back.
    QString digits = plainDecimal(std::fabs(value));
    // Example: 0.5 becomes "0.5", then ".5", then " .5 ".
    if (digits.startsWith(u"0."))
        digits.remove(0, 1);
    return (value < 0.0 ? u"-"_s : u" "_s) + digits + u' ';
}

} // namespace TextFields
