#include "calendar/core/MonthTables.h"

#include "calendar/core/FieldEscape.h"

using namespace Qt::StringLiterals;

void MonthTables::clear()
{
    for (auto *table : {&ScheduleText, &DiaryText, &DayMarkText, &HolidayText})
        table->fill(QString());
}

QStringList MonthFile::toLines(const MonthTables &tables)
{
    QStringList lines;
    lines.reserve(kLines);
    lines << QString();
    for (int d = 1; d <= 31; ++d)
        lines << tables.ScheduleText[d] << tables.DiaryText[d];
    lines << u"Ver.14"_s;
    for (int d = 1; d <= 31; ++d)
        lines << FieldEscape::toStored(tables.DayMarkText[d]) << QString();
    return lines;
}

bool MonthFile::fromLines(const QStringList &lines, MonthTables &tables)
{
    tables.HolidayText.fill(QString());
    qsizetype next = 1; // line 1 is empty and skipped
    auto take = [&](QString &slot) {
        if (next >= lines.size())
            return false;
        // A lone LF belongs to the field; kept raw it would break the line when written back.
        slot = lines.at(next++);
        slot.replace(u'\n', u"&%$#"_s);
        return true;
    };
    if (lines.isEmpty())
        return false;
    for (int d = 1; d <= 31; ++d) {
        if (!take(tables.ScheduleText[d]) || !take(tables.DiaryText[d]))
            return false;
    }
    if (next >= lines.size()) {
        // The older layout ends here: it has no day settings.
        for (int d = 1; d <= 31; ++d)
            tables.DayMarkText[d].clear();
        return true;
    }
    ++next; // the marker; its content is not examined
    for (int d = 1; d <= 31; ++d) {
        QString stored;
        if (!take(stored))
            return false;
        tables.DayMarkText[d] = FieldEscape::toPlain(stored);
        QString spare;
        if (!take(spare))
            return false;
    }
    return true;
}
