#include "calendar/search/NoteSearch.h"

#include "calendar/model/FieldEscape.h"
#include "calendar/model/MonthTables.h"
#include "common/Cp932.h"
#include "common/FileIo.h"

#include <QFile>

#include <algorithm>

#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype kMarkerIndex = MonthFile::kMarkerIndex;
constexpr qsizetype kTipBytes = qsizetype{12} * SearchHit::kTipLength;

bool isLeadByte(unsigned char byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// Whether a character starts at `at`. Every lead byte is also a valid trail byte, so a run of lead bytes pairs up
// from its start; the byte before such a run always ends a character (line breaks do too).
bool startsCharacter(const char *data, qsizetype lineBegin, qsizetype at)
{
    qsizetype leads = 0;
    while (at - leads > lineBegin && isLeadByte(static_cast<unsigned char>(data[at - leads - 1])))
        ++leads;
    return leads % 2 == 0;
}

// Day d's lines, counted from 0: schedule, diary, day setting and the line after it.
std::array<qsizetype, 4> linesOfDay(int day)
{
    using MonthFile::Field;
    return {MonthFile::lineOf(day, Field::Schedule), MonthFile::lineOf(day, Field::Diary),
            MonthFile::lineOf(day, Field::DayMark), MonthFile::lineOf(day, Field::Spare)};
}

// Whether the split lines can be a month, as the calendar decides when it loads one: one read by the search would
// otherwise list its notes under other days.
bool isMonth(QByteArrayView bytes, const std::vector<MonthFile::Span> &lines)
{
    const qsizetype count = qsizetype(lines.size());
    bool markerInPlace = false;
    if (count > kMarkerIndex) {
        const MonthFile::Span marker = lines[size_t(kMarkerIndex)];
        markerInPlace = bytes.sliced(marker.begin, marker.end - marker.begin) == QByteArrayView(MonthFile::kMarker);
    }
    // Lines past the day settings are never split off: a longer file counts as one of MonthFile::kLines here.
    return MonthFile::hasMonthShape(count, markerInPlace);
}

} // namespace

QString SearchHit::noteText() const
{
    const std::optional<QByteArray> read = FileIo::readAll(file, MonthFile::kMaxBytes);
    if (!read)
        return QString();
    const QByteArray &bytes = *read;
    std::vector<MonthFile::Span> lines;
    MonthFile::splitLines(bytes, lines);
    QString text;
    for (int i = 0; i < matchingCount && text.size() < kTipLength; ++i) {
        const size_t index = size_t(matchingLines[size_t(i)]);
        if (index >= lines.size())
            break;
        const MonthFile::Span &line = lines[index];
        // Enough stored bytes for the tip's characters even when each one was written as a long "&#N;".
        qsizetype end = std::min(line.end, line.begin + kTipBytes);
        if (end < line.end && !startsCharacter(bytes.constData(), line.begin, end))
            --end;
        if (!text.isEmpty())
            text += u'\n';
        text += FieldEscape::storedToPane(Cp932::decode(QByteArrayView(bytes).sliced(line.begin, end - line.begin)));
    }
    // A character outside the BMP is not cut in half.
    qsizetype length = std::min<qsizetype>(text.size(), kTipLength);
    if (length < text.size() && text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length);
}

QString NoteSearch::halfWidthSpaces(const QString &text)
{
    QString replaced = text;
    replaced.replace(u'\u3000', u' ');
    return replaced;
}

std::array<QString, 2> NoteSearch::splitKeywords(const QString &text)
{
    const qsizetype space = text.indexOf(u' ');
    if (space < 0)
        return {text, text};
    return {text.left(space), text.mid(space + 1)};
}

QStringList NoteSearch::listFiles(const QString &folder)
{
    // What QDir's list of files holds (regular files and links to them, no hidden ones), from the folder's own
    // entries: QDir asks the system about every one of a thousand files, where the entry mostly says it already.
    // An empty path is the current folder, as for QDir.
    const QByteArray path = folder.isEmpty() ? QByteArray(".") : QFile::encodeName(folder);
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return {};
    DIR *entries = ::fdopendir(fd);
    if (!entries) {
        ::close(fd);
        return {};
    }
    QStringList files;
    while (const dirent *entry = ::readdir(entries)) {
        if (entry->d_name[0] == '.')
            continue;
        bool plain = entry->d_type == DT_REG;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat info
            {
            };
            plain = ::fstatat(fd, entry->d_name, &info, 0) == 0 && S_ISREG(info.st_mode);
        }
        if (plain)
            files.append(QFile::decodeName(entry->d_name));
    }
    ::closedir(entries);
    std::sort(files.begin(), files.end());
    return files;
}

bool NoteSearch::isMonthFileName(const QString &name)
{
    if (name.size() != 6)
        return false;
    for (QChar c : name) {
        if (c < u'0' || c > u'9')
            return false;
    }
    const int year = name.left(4).toInt();
    const int month = name.right(2).toInt();
    return year >= 2000 && year <= 2100 && month >= 1 && month <= 12;
}

NoteSearch::NoteSearch(const QString &folder, const QString &keywordText) : m_folder(folder)
{
    const auto keywords = splitKeywords(keywordText);
    m_emptyKeyword = keywords[0].isEmpty() || keywords[1].isEmpty();
    // Notes are stored escaped; the keyword is compared in the same form.
    m_finders[0] = Finder(Cp932::encode(FieldEscape::paneToStored(keywords[0])));
    if (keywords[1] != keywords[0])
        m_finders[1] = Finder(Cp932::encode(FieldEscape::paneToStored(keywords[1])));
}

SearchResult NoteSearch::search(const QStringList &files)
{
    SearchResult result;
    for (qsizetype i = files.size() - 1; i >= 0; --i) {
        if (!searchMonthFile(files.at(i), result.hits))
            ++result.skipped;
    }
    return result;
}

SearchResult NoteSearch::search(const QString &folder, const QString &keywordText)
{
    return NoteSearch(folder, keywordText).search(listFiles(folder));
}

bool NoteSearch::searchMonthFile(const QString &name, QList<SearchHit> &hits)
{
    if (!isMonthFileName(name))
        return false;
    const QString path = m_folder + u'/' + name;
    // One buffer for every file: the search reads a thousand of them. A file larger than any month is damaged.
    if (!FileIo::readInto(path, MonthFile::kMaxBytes, m_buffer))
        return false;

    MonthFile::splitLines(m_buffer, m_lines);
    if (!isMonth(m_buffer, m_lines))
        return false;

    m_lineHit.fill(false);
    if (m_emptyKeyword) {
        // An empty keyword occurs in every line that is not empty.
        for (qsizetype i = 1; i < qsizetype(m_lines.size()); ++i)
            m_lineHit[i] = i != kMarkerIndex && m_lines[i].end > m_lines[i].begin;
    } else {
        for (Finder &finder : m_finders) {
            if (!finder.isEmpty())
                markKeyword(finder);
        }
    }

    const int year = name.left(4).toInt();
    const int month = name.right(2).toInt();
    const QString monthText = name.left(4) + u"年"_s + name.right(2) + u"月"_s;
    for (int day = 31; day >= 1; --day) {
        SearchHit hit;
        for (qsizetype index : linesOfDay(day)) {
            if (index < qsizetype(m_lines.size()) && m_lineHit[index])
                hit.matchingLines[size_t(hit.matchingCount++)] = int(index);
        }
        if (hit.matchingCount == 0)
            continue;
        // A day past the month's end cannot be shown; its slot is never filled by the program.
        hit.date = QDate(year, month, day);
        if (!hit.date.isValid())
            continue;
        hit.entry = monthText + QChar(u'0' + day / 10) + QChar(u'0' + day % 10) + u'日';
        hit.file = path;
        hits.append(std::move(hit));
    }
    return true;
}

void NoteSearch::markKeyword(Finder &finder)
{
    // Keywords hold no line break once stored, and CP932 never uses CR or LF inside a character, so a match
    // always lies within one line.
    const char *data = m_buffer.constData();
    const qsizetype end = m_lines.back().end;
    qsizetype at = m_lines[1].begin;
    size_t line = 1;
    while (at < end) {
        const qsizetype match = finder.find(data, at, end);
        if (match < 0)
            return;
        while (m_lines[line].end <= match)
            ++line;
        if (line == kMarkerIndex || m_lineHit[line]) {
            at = m_lines[line].end;
        } else if (startsCharacter(data, m_lines[line].begin, match)) {
            m_lineHit[line] = true;
            at = m_lines[line].end;
        } else {
            at = match + 1;
        }
    }
}

void NoteSearch::Finder::tune(const char *data, qsizetype size)
{
    // The keyword's byte that is rarest in the first file: a fast byte scan finds the few places worth comparing.
    // Japanese text repeats its lead bytes a lot; when no byte of the keyword is rare, a general search does better.
    std::array<qsizetype, 256> count{};
    for (qsizetype i = 0; i < size; ++i)
        ++count[static_cast<unsigned char>(data[i])];
    m_rare = 0;
    for (qsizetype i = 1; i < m_keyword.size(); ++i) {
        if (count[static_cast<unsigned char>(m_keyword[i])] < count[static_cast<unsigned char>(m_keyword[m_rare])])
            m_rare = i;
    }
    if (count[static_cast<unsigned char>(m_keyword[m_rare])] * 64 > size)
        m_rare = m_keyword.size();
}

qsizetype NoteSearch::Finder::find(const char *data, qsizetype from, qsizetype to)
{
    const qsizetype length = m_keyword.size();
    if (to - from < length)
        return -1;
    if (m_rare < 0)
        tune(data, to);
    if (m_rare == length) {
        const void *found = memmem(data + from, size_t(to - from), m_keyword.constData(), size_t(length));
        return found ? static_cast<const char *>(found) - data : -1;
    }
    const char rare = m_keyword[m_rare];
    const char *at = data + from + m_rare;
    const char *const limit = data + to - length + m_rare + 1;
    while (at < limit) {
        const auto *found = static_cast<const char *>(std::memchr(at, rare, size_t(limit - at)));
        if (!found)
            return -1;
        const char *start = found - m_rare;
        if (std::memcmp(start, m_keyword.constData(), size_t(length)) == 0)
            return start - data;
        at = found + 1;
    }
    return -1;
}
