#include "subpage/PrintCopies.h"

#include "common/TextFields.h"

using namespace Qt::StringLiterals;

namespace PrintCopies {

QString Narrow(const QString &text)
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

int Count(const QString &text)
{
    return qBound(1, TextFields::roundHalfEven(TextFields::leadingNumber(Narrow(text))), kMost);
}

QString Step(const QString &text, int delta)
{
    return QString::number(qBound(1, Count(text) + delta, kMost));
}

QString Normalised(const QString &text)
{
    const QString narrow = Narrow(text);
    return TextFields::leadingNumber(narrow) < 1 ? u"1"_s : narrow;
}

} // namespace PrintCopies
