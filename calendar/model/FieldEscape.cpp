#include "calendar/model/FieldEscape.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

using FieldEscape::kStoredComma;
using FieldEscape::kStoredLineBreak;
using FieldEscape::kStoredWideComma;

const QString kComma = u","_s;
const QString kLineBreak = u"\r\n"_s;
const QString kWideComma = u"，"_s;

// QString::replace moves the rest of the text for every batch of matches it finds, which in a long note full of
// commas or line breaks grows with the square of its length. This writes the result once, left to right as
// replace() would.
QString replaced(const QString &text, QStringView before, QStringView after)
{
    qsizetype found = text.indexOf(before);
    if (found < 0)
        return text;
    QString result;
    result.reserve(text.size() + std::max<qsizetype>(0, after.size() - before.size()) * 64);
    qsizetype from = 0;
    for (; found >= 0; found = text.indexOf(before, from)) {
        result.append(QStringView(text).sliced(from, found - from));
        result.append(after);
        from = found + before.size();
    }
    result.append(QStringView(text).sliced(from));
    return result;
}

} // namespace

QString FieldEscape::toStored(const QString &plain)
{
    return replaced(replaced(replaced(plain, kComma, kStoredComma), kLineBreak, kStoredLineBreak), kWideComma,
                    kStoredWideComma);
}

QString FieldEscape::toPlain(const QString &stored)
{
    return replaced(replaced(replaced(stored, kStoredComma, kComma), kStoredLineBreak, kLineBreak), kStoredWideComma,
                    kWideComma);
}

QString FieldEscape::paneToStored(const QString &paneText)
{
    // One pass does what turning every line break into CR LF and then toStored() would do.
    QString text;
    text.reserve(paneText.size() + paneText.size() / 8);
    qsizetype copied = 0;
    for (qsizetype i = 0; i < paneText.size(); ++i) {
        const QChar c = paneText.at(i);
        QStringView stored;
        qsizetype next = i + 1;
        if (c == u',') {
            stored = kStoredComma;
        } else if (c == u'，') {
            stored = kStoredWideComma;
        } else if (c == u'\r' || c == u'\n' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator) {
            stored = kStoredLineBreak;
            if (c == u'\r' && next < paneText.size() && paneText.at(next) == u'\n')
                ++next;
        } else {
            continue;
        }
        text.append(QStringView(paneText).sliced(copied, i - copied));
        text.append(stored);
        copied = next;
        i = next - 1;
    }
    text.append(QStringView(paneText).sliced(copied));
    return text;
}

QString FieldEscape::storedToPane(const QString &stored)
{
    QString text = replaced(toPlain(stored), kLineBreak, u"\n");
    text.replace(u'\r', u'\n');
    return text;
}

QString FieldEscape::lineEndsToStored(const QString &field)
{
    QString text = field;
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        if (text.at(i) == u'\r' || text.at(i) == u'\n')
            text.replace(i, 1, kStoredLineBreak);
    }
    return text;
}

QString FieldEscape::commasToStored(const QString &plain)
{
    return replaced(replaced(plain, kComma, kStoredComma), kWideComma, kStoredWideComma);
}

QString FieldEscape::commasToPlain(const QString &stored)
{
    return replaced(replaced(stored, kStoredComma, kComma), kStoredWideComma, kWideComma);
}
