// Times a month switch in the calendar window as the user causes it: the panes are stored, the month left is
// written when it changed, the next month is loaded (and its backup refreshed), and the window is drawn again.
// Runs the real window on the offscreen platform over three years of dense notes copied from a make_search_data
// folder, and prints the medians against the budget of 1% of a 60 Hz frame.

#include "bench/BenchSupport.h"
#include "calendar/shell/CalendarWindow.h"
#include "platform/Clock.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr double kBudgetMs = 16.7 / 100;

class FixedDay : public Clock
{
public:
    QDate today() const override { return QDate(2026, 6, 15); }
    QTime timeOfDay() const override { return QTime(12, 0); }
};

// Milliseconds of each call, one call per month of 2026 back and forth.
std::vector<double> timeSwitches(int rounds, const std::function<void(const QDate &)> &step)
{
    std::vector<double> times;
    for (int round = 0; round < rounds; ++round) {
        for (int i = 0; i < 24; ++i) {
            const int month = i < 12 ? i + 1 : 24 - i;
            QElapsedTimer timer;
            timer.start();
            step(QDate(2026, month, 10));
            times.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
    }
    return times;
}

void report(const char *what, const std::vector<double> &times)
{
    const double ms = BenchSupport::median(times);
    std::printf("%-44s %8.3f ms  (%5.2f times the budget of %.3f ms)\n", what, ms, ms / kBudgetMs, kBudgetMs);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: month_switch_bench SEARCH_DATA_FOLDER [ROUNDS]\n");
        return 2;
    }
    const int rounds = args.size() > 2 ? std::max(1, args.at(2).toInt()) : 20;

    // On the disk the user's notes live on, not in a memory file system: writes must cost what they cost.
    QTemporaryDir root(QDir::currentPath() + u"/month-switch-XXXXXX"_s);
    const SystemFolders folders{root.path() + u"/program"_s, root.path() + u"/home"_s, root.path() + u"/config"_s,
                                root.path() + u"/Desktop"_s};
    const QString data = folders.home + u"/Mirelo_Data"_s;
    QDir().mkpath(data);
    QDir().mkpath(folders.programFolder);
    if (!BenchSupport::copyMonths(args.at(1), data, 2025, 2027))
        return 1;

    BenchSupport::CountingPrompt prompt;
    BenchSupport::CountingLauncher launcher;
    FixedDay clock;
    CalendarWindow window({prompt, launcher, clock, folders});
    window.startUp();
    window.show();
    for (int i = 0; i < 10; ++i)
        app.processEvents();
    if (!window.windowHandle() || !window.windowHandle()->isExposed()) {
        std::fprintf(stderr, "the window was not shown\n");
        return 1;
    }

    const auto browse = [&](const QDate &date) {
        window.showDay(date);
        // What the event loop does next: the updates the switch asked for are painted.
        QCoreApplication::processEvents();
    };
    auto *schedule = window.findChild<QPlainTextEdit *>(u"Text1(0)"_s);
    // The pane is filled from the tables, so every switch leaves a month changed by one more character.
    const auto edit = [&](const QDate &date) {
        schedule->moveCursor(QTextCursor::End);
        schedule->insertPlainText(u"。"_s);
        browse(date);
    };
    const auto modelOnly = [&](const QDate &date) {
        window.controller().store().selectDay(date, window.controller().store().schedulePane(),
                                              window.controller().store().diaryPane());
    };
    QImage canvas(window.size(), QImage::Format_ARGB32_Premultiplied);
    const auto renderAll = [&](const QDate &) { window.render(&canvas); };

    // Fonts, glyphs and the page cache are warm after one round, as after the first minute of use.
    timeSwitches(1, browse);
    std::printf("month switch over 36 month files of dense notes, %d switches each, offscreen\n", rounds * 24);
    report("browsing: store, load, fill and draw", timeSwitches(rounds, browse));
    report("  of which store and load (no window)", timeSwitches(rounds, modelOnly));
    report("  drawing every control once", timeSwitches(rounds, renderAll));
    report("after typing: store, write, load, draw", timeSwitches(rounds, edit));
    if (prompt.boxes) {
        std::fprintf(stderr, "%d message boxes were shown\n", prompt.boxes);
        return 1;
    }
    return 0;
}
