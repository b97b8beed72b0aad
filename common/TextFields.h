#pragma once

#include <QString>
#include <QStringView>

// Values in the files read and written the way the old program's BASIC did ("Input #", "Val", "Print #").
namespace TextFields {

// 0 to 9 only; full-width and other scripts' digits are not numbers in the files.
inline bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The first field of a line: the text up to the first comma or the line end, surrounding spaces and tabs ignored,
// surrounding double quotes removed. A field that starts with a double quote runs to the closing quote (or the
// line end), so commas inside quotes belong to it.
QString firstField(QStringView line);

// The decimal number at the start of a text: leading spaces and tabs skipped, an optional sign, digits and an
// optional fraction after '.'; whatever follows is ignored ("5mm" is 5, "1e3" is 1) and no number reads as 0.
double leadingNumber(QStringView text);

// Rounds to the nearest integer, halves to the even neighbour (2.5 is 2, 3.5 is 4, -2.5 is -2), clamped to int;
// NaN gives 0.
int roundHalfEven(double value);

// A number in plain decimal digits, never with an exponent (which the readers would stop at): 15 significant
// digits, no trailing zeros, "0" for zero and for what is not a finite number. 0.00001 is "0.00001".
QString plainDecimal(double value);

// A number as "Print #" writes it: a non-negative value is preceded by one space, a negative one by its minus
// sign, and every value is followed by one space. Like BASIC, a value between -1 and 1 has no 0 before the
// point: 1 is " 1 ", -2 is "-2 ", 2.5 is " 2.5 ", 0.5 is " .5 ".
QString printedNumber(double value);

} // namespace TextFields
