// Times what the user does with a note of one very long line in the calendar window: opening its month, typing
// into it at its end and at its start, saving it as the pane loses the focus, and pasting a long person from the
// address book. Runs the real window on the offscreen platform and prints medians against 100 ms, the time in which
// an answer still feels immediate (and well inside the second a signal or a logout may wait).

#include "bench/BenchSupport.h"
#include "calendar/shell/CalendarWindow.h"
#include "common/TextFile.h"
#include "platform/Clock.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <functional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr double kBudgetMs = 100;

class FixedDay : public Clock
{
public:
    QDate today() const override { return QDate(2026, 6, 15); }
    QTime timeOfDay() const override { return QTime(12, 0); }
};

QString longLine(qsizetype length)
{
    const QString unit = u"今日は会議です。meeting at 10 "_s;
    QString line;
    line.reserve(length + unit.size());
    while (line.size() < length)
        line += unit;
    line.truncate(length);
    return line;
}

double timeOnce(const std::function<void()> &step)
{
    QElapsedTimer timer;
    timer.start();
    step();
    // What the event loop does next: the updates the step asked for are painted.
    QCoreApplication::processEvents();
    return double(timer.nsecsElapsed()) / 1e6;
}

double median(int runs, const std::function<void()> &step)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
        times.push_back(timeOnce(step));
    return BenchSupport::median(times);
}

void report(const char *what, double ms)
{
    std::printf("%-46s %9.1f ms  (%5.2f times the budget of %.0f ms)\n", what, ms, ms / kBudgetMs, kBudgetMs);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const qsizetype length = argc > 1 ? QByteArray(argv[1]).toLongLong() : 1'000'000;
    const int runs = 9;

    // On the disk the user's notes live on, not in a memory file system: writes must cost what they cost.
    QTemporaryDir root(QDir::currentPath() + u"/long-note-XXXXXX"_s);
    const SystemFolders folders{root.path() + u"/program"_s, root.path() + u"/home"_s, root.path() + u"/config"_s,
                                root.path() + u"/Desktop"_s};
    const QString data = folders.home + u"/Mirelo_Data"_s;
    QDir().mkpath(data);
    QDir().mkpath(folders.programFolder);
    QDir().mkpath(folders.config + u"/program"_s);
    QStringList lines(MonthFile::kLines);
    lines[63] = u"Ver.14"_s;
    lines[1 + 2 * 9] = longLine(length); // the schedule of the 10th
    if (!TextFile::writeLines(data + u"/202606"_s, lines) ||
        !TextFile::writeLines(folders.config + u"/program/pSelect.sys"_s, {longLine(length * 3 / 10)}))
        return 1;

    BenchSupport::CountingPrompt prompt;
    BenchSupport::CountingLauncher launcher;
    FixedDay clock;
    CalendarWindow window({prompt, launcher, clock, folders});
    window.startUp();
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "the window was not shown\n");
        return 1;
    }
    auto *schedule = window.findChild<QPlainTextEdit *>(u"Text1(0)"_s);
    QWidget *grid = window.findChild<QWidget *>(u"PictureTavoVmain"_s);

    std::printf("a note of one line of %lld characters (%.1f MB in the month file), offscreen\n",
                static_cast<long long>(length), double(QFileInfo(data + u"/202606"_s).size()) / 1e6);
    report("opening its month (load, fill, draw)", median(runs, [&] {
               window.showDay(QDate(2026, runs % 2 ? 5 : 7, 10));
               QCoreApplication::processEvents();
               window.showDay(QDate(2026, 6, 10));
           }));
    schedule->setFocus();
    schedule->moveCursor(QTextCursor::End);
    QCoreApplication::processEvents();
    report("a key typed at its end", median(runs, [&] { QTest::keyClick(schedule, Qt::Key_Z); }));
    schedule->moveCursor(QTextCursor::Start);
    QCoreApplication::processEvents();
    report("a key typed at its start", median(runs, [&] { QTest::keyClick(schedule, Qt::Key_Z); }));
    report("saving as the pane loses the focus", median(runs, [&] {
               QTest::keyClick(schedule, Qt::Key_Z);
               grid->setFocus();
               QCoreApplication::processEvents();
               schedule->setFocus();
           }));
    std::printf("a person of %lld characters from the address book\n", static_cast<long long>(length * 3 / 10));
    report("pasting it into an empty day", median(runs, [&] {
               window.showDay(QDate(2026, 6, 11));
               schedule->setFocus();
               window.handleKey(123, 1);
           }));
    if (prompt.boxes) {
        std::fprintf(stderr, "%d message boxes were shown\n", prompt.boxes);
        return 1;
    }
    return 0;
}
