// What the feed costs a save on ten years of daily notes: the save alone, the save with the feed on (the window only
// wakes the feed's thread), and the look that thread then makes (the changed month read again, both files put
// together, compared and written), against a budget of a few milliseconds. Run it on a Release build and a folder
// from make_search_data.

#include "bench/BenchSupport.h"
#include "calendar/feed/FeedFiles.h"
#include "calendar/feed/FeedUpdater.h"
#include "calendar/model/FieldEscape.h"
#include "calendar/model/MonthStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr double kBudgetMs = 5;
constexpr int kRuns = 21;

double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (app.arguments().size() < 2) {
        std::fprintf(stderr, "usage: feed_bench SEARCH_DATA_FOLDER\n");
        return 2;
    }
    // In the working folder, on the disk the notes would live on, not in a memory file system.
    QTemporaryDir dir(QDir::currentPath() + u"/feed-bench-XXXXXX"_s);
    const QString data = dir.path() + u"/Mirelo_Data"_s;
    if (!QDir().mkpath(data + u"/Bak"_s) || !BenchSupport::copyMonths(app.arguments().at(1), data, 2016, 2025))
        return 1;
    BenchSupport::CountingPrompt prompt;

    FeedFiles feed(data);
    QElapsedTimer timer;
    timer.start();
    const FeedOutcome first = feed.update();
    const double firstMs = msSince(timer);
    if (first.kind != FeedOutcome::Kind::Written)
        return 1;
    const qint64 feedBytes = QFileInfo(FeedFiles::path(data, NoteFeed::Kind::Schedule)).size() +
                             QFileInfo(FeedFiles::path(data, NoteFeed::Kind::Diary)).size();

    MonthStore store(data);
    qsizetype news = 0; // what the store would have the user read
    store.selectDay(QDate(2025, 6, 15), QString(), QString());
    FeedUpdater updater(data);
    std::vector<double> saves, wakes, looks;
    for (int run = 0; run < kRuns; ++run) {
        store.storePanes(store.schedulePane() + u"x"_s, store.diaryPane());
        timer.start();
        news += store.save().news.size();
        saves.push_back(msSince(timer));

        store.storePanes(store.schedulePane() + u"y"_s, store.diaryPane());
        timer.start();
        news += store.save().news.size();
        updater.request();
        wakes.push_back(msSince(timer));

        // The thread's look, timed on its own once the month is on disk.
        store.storePanes(store.schedulePane() + u"z"_s, store.diaryPane());
        news += store.save().news.size();
        timer.start();
        const FeedOutcome look = feed.update();
        looks.push_back(msSince(timer));
        if (look.kind != FeedOutcome::Kind::Written || look.monthsRead != 1) {
            std::fprintf(stderr, "the look read %d months\n", look.monthsRead);
            return 1;
        }
    }
    updater.finish();
    const double save = BenchSupport::median(saves);
    const double wake = BenchSupport::median(wakes);
    const double look = BenchSupport::median(looks);
    std::printf("feed of ten years of daily notes: %.1f MB in two files, first build %.1f ms\n",
                double(feedBytes) / 1e6, firstMs);
    std::printf(
        "feed: save %.2f ms, save with the feed on %.2f ms (+%.2f ms in the window: %.2f of the %.0f ms budget)\n",
        save, wake, wake - save, (wake - save) / kBudgetMs, kBudgetMs);
    std::printf("feed: the look after a save in the feed's thread %.2f ms (%.2f of the %.0f ms budget)\n", look,
                look / kBudgetMs, kBudgetMs);
    return prompt.boxes == 0 && news == 0 ? 0 : 1;
}
