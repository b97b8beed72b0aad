#include "calendar/model/MonthTables.h"

#include "calendar/model/FieldEscape.h"
#include "common/Cp932.h"

#include <limits>

using namespace Qt::StringLiterals;

void MonthTables::clear()
{
    for (auto *table : {&scheduleText, &diaryText, &dayMarkText, &holidayText})
        table->fill(QString());
}

QStringList MonthFile::toLines(const MonthTables &tables)
{
    QStringList lines;
    lines.reserve(kLines);
    lines << QString();
    for (int d = 1; d <= 31; ++d)
        lines << tables.scheduleText[d] << tables.diaryText[d];
    lines << QString::fromLatin1(kMarker);
    for (int d = 1; d <= 31; ++d)
        lines << FieldEscape::toStored(tables.dayMarkText[d]) << QString();
    return lines;
}

void MonthFile::splitLines(QByteArrayView bytes, std::vector<Span> &lines, qsizetype maxLines)
{
    LineEnds::splitBytes(bytes, LineEnds::Rule::Field, lines, maxLines);
}

QStringList MonthFile::linesOf(QByteArrayView bytes)
{
    std::vector<Span> spans;
    splitLines(bytes, spans, std::numeric_limits<qsizetype>::max());
    QStringList lines;
    lines.reserve(qsizetype(spans.size()));
    for (const Span &span : spans)
        lines.append(Cp932::decode(bytes.sliced(span.begin, span.end - span.begin)));
    return lines;
}

bool MonthFile::hasMonthShape(qsizetype lineCount, bool markerInPlace)
{
    return lineCount == kOldLines || (lineCount >= kLines && markerInPlace);
}

bool MonthFile::fromLines(const QStringList &lines, MonthTables &tables)
{
    tables.clear();
    const bool markerInPlace = lines.size() > kMarkerIndex && lines.at(kMarkerIndex) == QLatin1StringView(kMarker);
    // With the marker out of place no line can be trusted to hold its day's note.
    if (lines.size() > kMarkerIndex && !markerInPlace)
        return false;
    // A lone CR or LF is a break typed inside the field; kept raw it would break the line when written back.
    const auto field = [&](int day, Field which) {
        return FieldEscape::lineEndsToStored(lines.at(lineOf(day, which)));
    };
    // A file cut short keeps what lies before the cut: those lines are in their places.
    for (int d = 1; d <= 31; ++d) {
        if (lineOf(d, Field::Schedule) < lines.size())
            tables.scheduleText[d] = field(d, Field::Schedule);
        if (lineOf(d, Field::Diary) < lines.size())
            tables.diaryText[d] = field(d, Field::Diary);
        if (lineOf(d, Field::DayMark) < lines.size())
            tables.dayMarkText[d] = FieldEscape::toPlain(field(d, Field::DayMark));
    }
    return hasMonthShape(lines.size(), markerInPlace);
}
