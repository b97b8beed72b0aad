/*
 * Escapes note text so it fits one comma-separated line. The ASCII comma, the CR LF pair and the
 * full-width comma are each replaced by a fixed marker, and restored in the same order. The pane
 * functions first bring every kind of line break to CR LF; the comma-only pair leaves line breaks
 * alone.
 */
#include "calendar/core/FieldEscape.h"

using namespace Qt::StringLiterals;

namespace {

const QString kComma = u","_s;
const QString kCommaStored = u"#$%&"_s;
const QString kLineBreak = u"\r\n"_s;
const QString kLineBreakStored = u"&%$#"_s;
const QString kWideComma = u"，"_s;
const QString kWideCommaStored = u"##$$%%&&"_s;

} // namespace

QString FieldEscape::toStored(const QString &plain)
{
    QString text = plain;
    // Example: "a,b" becomes "a#$%&b".
    text.replace(kComma, kCommaStored);
    text.replace(kLineBreak, kLineBreakStored);
    text.replace(kWideComma, kWideCommaStored);
    return text;
}

QString FieldEscape::toPlain(const QString &stored)
{
    QString text = stored;
    text.replace(kCommaStored, kComma);
    text.replace(kLineBreakStored, kLineBreak);
    text.replace(kWideCommaStored, kWideComma);
    return text;
}

QString FieldEscape::paneToStored(const QString &paneText)
{
    QString text;
    text.reserve(paneText.size() + 16);
    for (qsizetype i = 0; i < paneText.size(); ++i) {
        const QChar c = paneText.at(i);
        // A CR LF pair, a lone CR, a lone LF and the two Unicode separators each become one CR LF,
        // so "a\r\nb\nc" turns into "a\r\nb\r\nc" before escaping.
        if (c == u'\r') {
            text += kLineBreak;
            if (i + 1 < paneText.size() && paneText.at(i + 1) == u'\n')
                ++i;
        } else if (c == u'\n' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator) {
            text += kLineBreak;
        } else {
            text += c;
        }
    }
    return toStored(text);
}

QString FieldEscape::storedToPane(const QString &stored)
{
    QString text = toPlain(stored);
    // Pairs are replaced first so one CR LF does not turn into two LFs; a lone CR left over
    // becomes LF too.
    text.replace(kLineBreak, u"\n"_s);
    text.replace(u'\r', u'\n');
    return text;
}

QString FieldEscape::commasToStored(const QString &plain)
{
    QString text = plain;
    text.replace(kComma, kCommaStored);
    text.replace(kWideComma, kWideCommaStored);
    return text;
}

QString FieldEscape::commasToPlain(const QString &stored)
{
    QString text = stored;
    text.replace(kCommaStored, kComma);
    text.replace(kWideCommaStored, kWideComma);
    return text;
}
