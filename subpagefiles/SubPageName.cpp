/*
 * Checks, builds and takes apart sub-page names. check runs its tests in a fixed order and reports
 * only the first problem it meets, and isSafe turns that problem into a sentence for the user.
 * split and compose work by fixed character positions, so for a name of the usual form
 * compose(split(name)) gives the name back. fromArguments turns raw command-line bytes into a name
 * and marks bytes that don't round-trip so that check refuses them.
 */
#include "subpagefiles/SubPageName.h"

#include "common/FullWidth.h"

#include <QFile>

#include <string_view>

using namespace Qt::StringLiterals;

namespace SubPageName {

Problem check(const QString &name)
{
    if (name.isEmpty())
        return Problem::Empty;
    if (name.contains(u'/'))
        return Problem::Slash;
    for (const QChar c : name) {
        if (c == u'\0' || c == u'\r' || c == u'\n')
            return Problem::ControlCharacter;
    }
    // A lone surrogate has no UTF-8 form, and a leading byte-order mark is dropped when the folder is read back:
    // either way the file would get another name than the window.
    if (!name.isValidUtf16() || QFile::decodeName(QFile::encodeName(name)) != name)
        return Problem::NotText;
    if (name == u"."_s || name == u".."_s)
        return Problem::DotName;
    // Bytes, not characters, are counted: a name of 83 three-byte characters is 249 bytes and
    // passes, while 84 such characters are refused.
    if (name.toUtf8().size() > kMaxBytes)
        return Problem::TooLong;
    return Problem::None;
}

bool isSafe(const QString &name, QString *reason)
{
    const Problem problem = check(name);
    // When the name passes, *reason is left as it was.
    if (reason) {
        switch (problem) {
        case Problem::None:
            break;
        case Problem::Empty:
            *reason = u"名前が空です"_s;
            break;
        case Problem::Slash:
            *reason = u"名前に「/」は使えません"_s;
            break;
        case Problem::ControlCharacter:
            *reason = u"名前に改行やNUL文字は使えません"_s;
            break;
        case Problem::DotName:
            *reason = u"「.」と「..」は名前に使えません"_s;
            break;
        case Problem::TooLong:
            *reason = u"名前が長すぎます（UTF-8で%1バイトまで）"_s.arg(kMaxBytes);
            break;
        case Problem::NotText:
            *reason = u"名前に文字として読めない部分があります"_s;
            break;
        }
    }
    return problem == Problem::None;
}

QString fromArguments(const QByteArrayList &arguments)
{
    QStringList texts;
    for (const QByteArray &argument : arguments) {
        QString text = QFile::decodeName(argument);
        // When the decoded text does not encode back to the same bytes, it is rebuilt byte by
        // byte. ASCII bytes stay as they are, and byte 0xE9 becomes 0xDC00 + 0xE9 = 0xDCE9, a lone
        // low surrogate that check reports as NotText.
        if (QFile::encodeName(text) != argument) {
            text.clear();
            for (const char byte : argument) {
                const auto value = static_cast<unsigned char>(byte);
                text += QChar(char16_t(value < 0x80 ? value : 0xDC00 + value));
            }
        }
        texts.append(text);
    }
    // With no arguments, the result is empty and check reports Problem::Empty.
    return texts.join(u' ');
}

Parts split(const QString &name)
{
    return {name.mid(0, 4), name.mid(5, 2), name.mid(8, 2), name.mid(12, 2), name.mid(15, 2), name.mid(19)};
}

QString compose(const Parts &parts)
{
    return parts.year + u'年' + parts.month + u'月' + parts.day + u"日_"_s + parts.hour + u'時' + parts.minute +
           u"分_"_s + parts.title;
}

QString fullWidthTitle(const QString &title)
{
    return FullWidth::title(title);
}

QString forNewPage(const QString &dayPattern, const QString &title)
{
    return dayPattern + u"_--時--分_"_s + title;
}

} // namespace SubPageName
