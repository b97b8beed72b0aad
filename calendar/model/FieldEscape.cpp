#include "calendar/model/FieldEscape.h"

#include "common/LineEnds.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

using FieldEscape::kStoredComma;
using FieldEscape::kStoredLineBreak;
using FieldEscape::kStoredWideComma;

const QString kComma = u","_s;
const QString kLineBreak = u"\r\n"_s;
const QString kWideComma = u"，"_s;

// Which characters a stored form stands for.
enum class Form {
    Commas, // the palette: the two commas
    Plain,  // the two commas and CR LF
    Pane,   // the two commas and every line break a pane holds
};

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

// The Windows version's reading: every comma form first, then every line break, then every full-width comma.
QString windowsReading(const QString &stored, Form form)
{
    const QString commas = replaced(stored, kStoredComma, kComma);
    if (form == Form::Commas)
        return replaced(commas, kStoredWideComma, kWideComma);
    return replaced(replaced(commas, kStoredLineBreak, kLineBreak), kStoredWideComma, kWideComma);
}

bool isFormCharacter(QChar c)
{
    return c == u'#' || c == u'$' || c == u'%' || c == u'&';
}

// "&#35;" to "&#38;" stand for '#', '$', '%' and '&'; the character they stand for, or none.
QChar writtenOutAt(QStringView text, qsizetype at)
{
    if (at + 5 > text.size() || text[at] != u'&' || text[at + 1] != u'#' || text[at + 2] != u'3' ||
        text[at + 4] != u';')
        return QChar();
    const QChar digit = text[at + 3];
    return digit >= u'5' && digit <= u'8' ? QChar(char16_t(u'#' + (digit.unicode() - u'5'))) : QChar();
}

QString writtenOut(QChar c)
{
    return u"&#"_s + QString::number(c.unicode()) + u';';
}

// A character of the typed text that has a stored form of its own: its length in the text and that form.
struct Special
{
    qsizetype length = 0;
    QStringView stored;
    QStringView read; // what the Windows version reads the stored form as
};

Special specialAt(QStringView text, qsizetype i, Form form)
{
    const QChar c = text[i];
    if (c == u',')
        return {1, kStoredComma, kComma};
    if (c == u'，')
        return {1, kStoredWideComma, kWideComma};
    if (form == Form::Commas)
        return {};
    // Plain text is a field's: only CR LF is its line break. A pane's text breaks at every break it can hold.
    const qsizetype end = LineEnds::endAt(text, i, form == Form::Pane ? LineEnds::Rule::Any : LineEnds::Rule::Field);
    if (end > 0)
        return {end, kStoredLineBreak, kLineBreak};
    return {};
}

void appendStored(QString &out, QStringView text, qsizetype begin, qsizetype end, Form form, bool writeOut)
{
    for (qsizetype i = begin; i < end;) {
        const Special special = specialAt(text, i, form);
        if (special.length > 0) {
            out += special.stored;
            i += special.length;
        } else if (writeOut) {
            out += writtenOut(text[i++]);
        } else {
            out += text[i++];
        }
    }
}

// Stores a run of specials and form characters. Stored forms side by side read as they were meant, but typed form
// characters beside other ones may not: such a run is checked against the Windows version's reading and its form
// characters are written out where that misreads it, or where the run ends in "&#" and the text goes on with "35;" to
// "38;", which would read as one written-out character.
void appendRun(QString &out, QStringView text, qsizetype begin, qsizetype end, Form form, bool typedFormCharacters)
{
    const bool oneCharacter = end - begin == 1;
    if (!typedFormCharacters || oneCharacter) {
        appendStored(out, text, begin, end, form, false);
        return;
    }
    QString stored;
    appendStored(stored, text, begin, end, form, false);
    QString read;
    for (qsizetype i = begin; i < end;) {
        const Special special = specialAt(text, i, form);
        read += special.length > 0 ? special.read : text.sliced(i, 1);
        i += std::max<qsizetype>(1, special.length);
    }
    QString ending = u"&#"_s;
    ending += text.sliced(end, std::min<qsizetype>(3, text.size() - end));
    const bool looksWrittenOut = stored.endsWith(u"&#") && !writtenOutAt(ending, 0).isNull();
    const bool misread = looksWrittenOut || windowsReading(stored, form) != read;
    if (misread)
        appendStored(out, text, begin, end, form, true);
    else
        out += stored;
}

QString toStoredForm(QStringView text, Form form)
{
    QString out;
    out.reserve(text.size() + text.size() / 8);
    qsizetype copied = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        if (!isFormCharacter(text[i]) && specialAt(text, i, form).length == 0) {
            ++i;
            continue;
        }
        out += text.sliced(copied, i - copied);
        const qsizetype begin = i;
        bool typedFormCharacters = false;
        while (i < text.size()) {
            if (isFormCharacter(text[i])) {
                typedFormCharacters = true;
                ++i;
            } else if (const Special special = specialAt(text, i, form); special.length > 0) {
                i += special.length;
            } else {
                break;
            }
        }
        appendRun(out, text, begin, i, form, typedFormCharacters);
        copied = i;
    }
    out += text.sliced(copied);
    return out;
}

// The written-out characters split the stored text; between them it reads as the Windows version reads it.
QString fromStoredForm(const QString &stored, Form form)
{
    qsizetype at = stored.indexOf(u"&#3");
    if (at < 0)
        return windowsReading(stored, form);
    QString text;
    text.reserve(stored.size());
    qsizetype copied = 0;
    for (; at >= 0; at = stored.indexOf(u"&#3", at)) {
        const QChar character = writtenOutAt(stored, at);
        if (character.isNull()) {
            at += 3;
            continue;
        }
        text += windowsReading(stored.sliced(copied, at - copied), form);
        text += character;
        copied = at = at + 5;
    }
    text += windowsReading(stored.sliced(copied), form);
    return text;
}

} // namespace

QString FieldEscape::toStored(const QString &plain)
{
    return toStoredForm(plain, Form::Plain);
}

QString FieldEscape::toPlain(const QString &stored)
{
    return fromStoredForm(stored, Form::Plain);
}

QString FieldEscape::paneToStored(const QString &paneText)
{
    return toStoredForm(paneText, Form::Pane);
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
    return toStoredForm(plain, Form::Commas);
}

QString FieldEscape::commasToPlain(const QString &stored)
{
    return fromStoredForm(stored, Form::Commas);
}
