/*
 * Reads, steps and tidies the copies field's text, narrowing full-width characters first.
 */
#include "subpage/PrintCopies.h"

#include "common/FullWidth.h"
#include "common/TextFields.h"

using namespace Qt::StringLiterals;

namespace PrintCopies {

int count(const QString &text)
{
    return qBound(1, TextFields::roundHalfEven(TextFields::leadingNumber(FullWidth::narrow(text))), kMost);
}

QString step(const QString &text, int delta)
{
    return QString::number(qBound(1, count(text) + delta, kMost));
}

QString normalised(const QString &text)
{
    const QString narrow = FullWidth::narrow(text);
    // A leading number below 1 gives "1"; otherwise the whole narrowed text is kept, including any
    // characters after the number.
    return TextFields::leadingNumber(narrow) < 1 ? u"1"_s : narrow;
}

} // namespace PrintCopies
