#include "calendar/shell/NoteLinks.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace NoteLinks {

namespace {

constexpr QChar kWideSpace(0x3000);

bool isSingleByte(QChar c)
{
    return c.unicode() < 0x80 || (c.unicode() >= 0xFF61 && c.unicode() <= 0xFF9F);
}

// The person text the address book pastes: a name, blanks, "[", a part holding ":", "]".
bool isPerson(const QString &text)
{
    return text.endsWith(u']') && text.indexOf(u"   ["_s) >= 2 && text.indexOf(u':') >= 6;
}

} // namespace

bool isSingleByteText(QStringView text)
{
    return std::all_of(text.begin(), text.end(), isSingleByte);
}

Link linkAtCaret(const QString &text, int caret)
{
    if (text.isEmpty())
        return {};
    const qsizetype q = std::clamp<qsizetype>(caret, 0, text.size());
    const qsizetype start = q > 0 ? text.lastIndexOf(u'\n', q - 1) + 1 : 0;
    qsizetype end = text.indexOf(u'\n', q);
    if (end < 0)
        end = text.size();
    const QString line = text.sliced(start, end - start);
    if (line.isEmpty())
        return {};

    // 1-based: c is the character just before the caret (the first one at the very start), j the one after it.
    const qsizetype c = std::max<qsizetype>(q, 1) - start;
    const qsizetype j = c + 1;

    if (line.size() >= 10) {
        const qsizetype from = std::min(j, line.size());
        const qsizetype open = from >= 1 ? line.lastIndexOf(u'＜', from - 1) : -1;
        const qsizetype close = j <= line.size() ? line.indexOf(u'＞', j - 1) : -1;
        if (open >= 0 && close > open) {
            const QString person = line.sliced(open + 1, close - open - 1);
            if (isPerson(person))
                return {LinkKind::Person, person};
        }
    }

    QString spaced = line;
    spaced.replace(u' ', kWideSpace);
    spaced += kWideSpace;
    // The word touching the caret: from after the last space at or before c to before the first one from j on.
    const qsizetype before = c >= 1 ? spaced.lastIndexOf(kWideSpace, c - 1) : -1;
    const qsizetype after = spaced.indexOf(kWideSpace, j - 1);
    const qsizetype wordStart = before + 1;
    const QString word = after > wordStart ? spaced.sliced(wordStart, after - wordStart) : QString();
    if (isSingleByteText(word)) {
        if (word.startsWith(u"http://"_s) || word.startsWith(u"https://"_s))
            return {LinkKind::NetAddress, word};
        if (word.contains(u'@'))
            return {LinkKind::MailAddress, word};
    }
    spaced.chop(1);
    return {LinkKind::SubPage, spaced};
}

} // namespace NoteLinks
