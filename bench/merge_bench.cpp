// Times the merge of two versions of a month in which every day's schedule, diary and day setting was changed on
// both sides since the common version, against the budget of 5 ms. Run it on a Release build and a folder from
// make_search_data.

#include "bench/BenchSupport.h"
#include "calendar/model/MonthMerge.h"
#include "common/FileIo.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// What one side typed into a field: a word at its start and one at its end.
QString edited(const QString &field, const QString &start, const QString &end)
{
    return start + field + end;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (app.arguments().size() < 2) {
        std::fprintf(stderr, "usage: merge_bench FOLDER\n");
        return 2;
    }
    const QString file = app.arguments().at(1) + u"/200006"_s;
    const auto bytes = FileIo::readAll(file, MonthFile::kMaxBytes);
    MonthTables base;
    if (!bytes || !MonthFile::fromLines(MonthFile::linesOf(*bytes), base)) {
        std::fprintf(stderr, "no month file %s\n", qPrintable(file));
        return 1;
    }
    MonthTables ours = base;
    MonthTables theirs = base;
    for (int day = 1; day < MonthTables::kSlots; ++day) {
        ours.scheduleText[day] = edited(base.scheduleText[day], u"朝"_s, u"こちらで追記"_s);
        theirs.scheduleText[day] = edited(base.scheduleText[day], QString(), u"あちらで追記"_s);
        ours.diaryText[day] = edited(base.diaryText[day], QString(), u"こちら"_s);
        theirs.diaryText[day] = edited(base.diaryText[day], u"晴れ"_s, QString());
        ours.dayMarkText[day] = u"こちら《1《"_s;
        theirs.dayMarkText[day] = u"あちら《2《"_s;
    }
    std::vector<double> times;
    int conflicts = 0;
    for (int run = 0; run < 31; ++run) {
        QElapsedTimer timer;
        timer.start();
        const MonthMerge::Result merged = MonthMerge::merge(base, ours, theirs);
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        conflicts = int(merged.bothDays.size());
    }
    const double median = BenchSupport::median(times);
    std::printf("merge of a month changed on both sides on every day (%d of them with a changed day setting): "
                "%.2f ms against 5 ms: %.2f times\n",
                conflicts, median, median / 5.0);
    return 0;
}
