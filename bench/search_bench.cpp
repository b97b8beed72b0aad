// Times the keyword search over a data folder against `grep -F -l` for the same keyword over the same files,
// and prints both medians and their ratio. Run it on a Release build and a folder from make_search_data.

#include "bench/BenchSupport.h"
#include "calendar/model/FieldEscape.h"
#include "calendar/search/NoteSearch.h"
#include "common/Cp932.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryFile>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: search_bench FOLDER [KEYWORD] [RUNS]\n");
        return 2;
    }
    const QString folder = args.at(1);
    const QString keyword = args.size() > 2 ? args.at(2) : u"歯医者"_s;
    const int runs = args.size() > 3 ? std::max(1, args.at(3).toInt()) : 11;

    const QStringList files = NoteSearch::listFiles(folder);
    if (files.isEmpty()) {
        std::fprintf(stderr, "no files in %s\n", qPrintable(folder));
        return 1;
    }
    // grep gets the keyword as the month files hold it: stored form, CP932. One keyword, so no space in it.
    QTemporaryFile pattern;
    if (!pattern.open())
        return 1;
    pattern.write(Cp932::encode(FieldEscape::paneToStored(keyword)) + '\n');
    pattern.close();
    QStringList grepArgs{u"-F"_s, u"-l"_s, u"-f"_s, pattern.fileName(), u"--"_s};
    grepArgs += files;

    qint64 bytes = 0;
    std::vector<double> listing, reading, searching, grepping;
    qsizetype hits = 0;
    int grepFiles = 0;
    // One round of each first, to have the files in the page cache.
    for (int round = -1; round < runs; ++round) {
        QElapsedTimer timer;
        timer.start();
        const QStringList listed = NoteSearch::listFiles(folder);
        const double list = msSince(timer);

        // The floor: opening and reading every file, nothing else.
        timer.start();
        QByteArray buffer;
        bytes = 0;
        for (const QString &name : listed) {
            QFile file(folder + u'/' + name);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            buffer.resize(file.size());
            bytes += file.read(buffer.data(), buffer.size());
        }
        const double read = msSince(timer);

        timer.start();
        const SearchResult result = NoteSearch::search(folder, keyword);
        const double search = msSince(timer);
        hits = result.hits.size();

        QProcess grep;
        grep.setWorkingDirectory(folder);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"LC_ALL"_s, u"C"_s);
        grep.setProcessEnvironment(environment);
        timer.start();
        grep.start(u"grep"_s, grepArgs);
        if (!grep.waitForFinished(-1) || grep.exitStatus() != QProcess::NormalExit || grep.exitCode() > 1) {
            std::fprintf(stderr, "grep failed: %s\n", qPrintable(grep.errorString()));
            return 1;
        }
        const double grepTime = msSince(timer);
        grepFiles = int(grep.readAllStandardOutput().count('\n'));
        if (round < 0)
            continue;
        listing.push_back(list);
        reading.push_back(read);
        searching.push_back(search);
        grepping.push_back(grepTime);
    }

    const double searchMedian = BenchSupport::median(searching);
    const double grepMedian = BenchSupport::median(grepping);
    std::printf("folder: %lld files, %.1f MB; keyword %s; %d runs\n", qlonglong(files.size()), double(bytes) / 1e6,
                qPrintable(keyword), runs);
    std::printf("search: %lld days listed\n", qlonglong(hits));
    std::printf("grep -F -l: %d files listed\n", grepFiles);
    std::printf("median search      %8.2f ms  (listing the folder %.2f ms, opening and reading the files %.2f ms)\n",
                searchMedian, BenchSupport::median(listing), BenchSupport::median(reading));
    std::printf("median grep -F -l  %8.2f ms\n", grepMedian);
    std::printf("ratio search/grep  %8.2f\n", searchMedian / grepMedian);
    return 0;
}
