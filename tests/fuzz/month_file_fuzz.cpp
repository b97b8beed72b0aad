#include "FuzzSupport.h"
#include "calendar/model/MonthStore.h"
#include "calendar/model/MonthTables.h"
#include "common/Cp932.h"
#include "common/TextFile.h"

#include <QDate>

using namespace FuzzSupport;

namespace {

// The bytes writeLines puts on disk for these tables.
QByteArray written(const MonthTables &tables)
{
    QByteArray out;
    for (const QString &line : MonthFile::toLines(tables))
        out += Cp932::encode(TextFile::writtenLine(line)) + "\r\n";
    return out;
}

bool sameNotes(const MonthTables &a, const MonthTables &b)
{
    return a.scheduleText == b.scheduleText && a.diaryText == b.diaryText && a.dayMarkText == b.dayMarkText;
}

} // namespace

// A month file that loads is written so that it loads to the same notes, and what was written once is written
// again byte for byte; a file that fails to load is left as it is on disk.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = bytes(data, size);
    MonthTables tables;
    if (MonthFile::fromLines(MonthFile::linesOf(input), tables)) {
        const QByteArray out = written(tables);
        MonthTables again;
        check(MonthFile::fromLines(MonthFile::linesOf(out), again), "a written month loads");
        check(sameNotes(tables, again), "a written month loads to the same notes");
        check(written(again) == out, "a month written twice is the same bytes");
        check(out.count("\r\n") == MonthFile::kLines && out.count('\n') == MonthFile::kLines, "126 whole lines");
        return 0;
    }

    static const QString folder = scratchFolder() + u"/Mirelo_Data"_s;
    QDir().mkpath(folder + u"/Bak"_s);
    QFile::remove(folder + u"/Bak/202612"_s);
    writeFile(folder + u"/202612"_s, input);
    MonthStore store(folder);
    const MonthOutcome step = store.selectDay(QDate(2026, 12, 1), QString(), QString());
    check(step.news.size() == 1, "a damaged month is reported");
    check(readFile(folder + u"/202612"_s) == input, "a month that fails to load stays as it was");
    check(!QFile::exists(folder + u"/Bak/202612"_s), "no backup is made of a damaged month");
    return 0;
}
