#include "subpage/SubPageFile.h"

#include "common/LineEnds.h"
#include "common/TextFile.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace SubPageFile {

namespace {

const QString kHeader = u"omTavo SubFile Ver.17"_s;
// Sections 7 to A are kept for later versions; each is written as one empty line and never read.
constexpr char16_t kReservedTail[] = {u'7', u'8', u'9', u'A'};

QChar textSection(int index)
{
    return QChar(char16_t(u'1' + index));
}

bool isMarker(QStringView line)
{
    const QStringView dashes = u"----------";
    return line.size() == 23 && line.startsWith(dashes) && line.endsWith(dashes) && line[10] == u'<' &&
           line[12] == u'>';
}

// A typed line that reads as a marker would cut its section short: it is written with its '-' as "&#45;", which the
// Windows version shows as it stands and this reader takes back. A typed line of that written-out form has its '&'
// written out as "&#38;", and so on: "&#38;" + rest reads as '&' + rest wherever that reads as something else.
bool readsAsOther(QStringView line)
{
    if (!line.startsWith(u'&'))
        return false;
    // After k steps the line reads as '&' followed by line[1 + 4k...].
    qsizetype at = 1;
    while (line.sliced(at).startsWith(u"#38;"))
        at += 4;
    return line.sliced(at).startsWith(u"#45;") && isMarker(u'-' + line.sliced(at + 4).toString());
}

QString writtenLine(const QString &line)
{
    if (isMarker(line))
        return u"&#45;"_s + line.mid(1);
    if (readsAsOther(line))
        return u"&#38;"_s + line.mid(1);
    return line;
}

QString readLine(const QString &line)
{
    if (!readsAsOther(line))
        return line;
    return QChar(line.startsWith(u"&#45;") ? u'-' : u'&') + line.mid(5);
}

// The text box may hand over CR LF or a lone CR; each is one line break, as it reads back from the file.
// Written whole and followed by a line break: an empty text is one empty line, a text ending in a break one more.
QStringList textLines(const QString &text)
{
    QStringList lines = LineEnds::split(text, LineEnds::Rule::Typed, LineEnds::Last::Always);
    for (QString &line : lines)
        line = writtenLine(line);
    return lines;
}

} // namespace

QString marker(QChar section)
{
    return u"----------<"_s + section + u">----------"_s;
}

QStringList toLines(const SubPage &page)
{
    QStringList lines{kHeader, marker(u'0')};
    for (const QString &person : page.persons)
        lines.append(writtenLine(person));
    lines.append(marker(u'1'));
    lines += textLines(page.text);
    for (int i = 0; i < kReservedSections; ++i) {
        lines.append(marker(textSection(i + 1)));
        lines += textLines(page.reserved[i]);
    }
    for (const char16_t section : kReservedTail) {
        lines.append(marker(section));
        lines.append(QString());
    }
    return lines;
}

SubPage fromLines(const QStringList &lines)
{
    SubPage page;
    // The header and the <0> marker are skipped whatever they hold.
    qsizetype next = 2;
    const auto readUntil = [&](const QString &end, const auto &take) {
        while (next < lines.size()) {
            const QString &line = lines[next++];
            if (line == end)
                return;
            take(line);
        }
    };

    readUntil(marker(u'1'), [&](const QString &line) {
        if (!line.isEmpty())
            page.persons.append(readLine(line));
    });
    for (int i = 0; i <= kReservedSections; ++i) {
        QString &field = i == 0 ? page.text : page.reserved[i - 1];
        readUntil(marker(textSection(i + 1)), [&](const QString &line) {
            // Joining to an empty field starts it afresh, which drops the text's leading empty lines. Appended in
            // place: a page of many lines must not be copied once per line.
            if (field.isEmpty()) {
                field = readLine(line);
            } else {
                field += u'\n';
                field += readLine(line);
            }
        });
    }
    return page;
}

std::optional<SubPage> load(const QString &path, QString *error, LoadStatus *status, const Reader &read)
{
    // Only "no such entry" makes a page new: any other failure to look is a file we cannot see, not a missing one.
    struct stat entry
    {
    };
    if (::lstat(QFile::encodeName(path).constData(), &entry) != 0 && errno == ENOENT) {
        if (error)
            *error = u"ファイル %1 がありません"_s.arg(QDir::toNativeSeparators(path));
        if (status)
            *status = LoadStatus::Missing;
        return std::nullopt;
    }
    std::optional<QStringList> lines;
    FileIo::ReadFailure failure = FileIo::ReadFailure::None;
    if (!read) {
        lines = TextFile::readLines(path, kMaxBytes, error, &failure);
    } else if (const auto bytes = read(path, error)) {
        lines = TextFile::linesOf(*bytes);
    }
    if (!lines) {
        if (status)
            *status = failure == FileIo::ReadFailure::TooLarge ? LoadStatus::TooLarge : LoadStatus::Unreadable;
        return std::nullopt;
    }
    if (lines->size() < 2) {
        if (error)
            *error = u"ファイル %1 はサブページのファイルではありません（%2行しかありません）"_s.arg(
                QDir::toNativeSeparators(path), QString::number(lines->size()));
        if (status)
            *status = LoadStatus::TooShort;
        return std::nullopt;
    }
    if (status)
        *status = LoadStatus::Loaded;
    return fromLines(*lines);
}

bool save(const QString &path, const SubPage &page, QString *error)
{
    return TextFile::writeLines(path, toLines(page), error);
}

} // namespace SubPageFile
