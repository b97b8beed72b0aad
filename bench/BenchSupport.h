#pragma once

#include "platform/Launcher.h"
#include "platform/Prompt.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <vector>

// What the benchmarks share: their medians and the stand-ins for the user's answers and the desktop.
namespace BenchSupport {

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Copies the month files of the years from a make_search_data folder into a data folder; false, after saying which,
// when one is missing.
inline bool copyMonths(const QString &from, const QString &to, int firstYear, int lastYear)
{
    for (int year = firstYear; year <= lastYear; ++year) {
        for (int month = 1; month <= 12; ++month) {
            const QString name = QStringLiteral("%1%2").arg(year).arg(month, 2, 10, QLatin1Char('0'));
            if (!QFile::copy(from + u'/' + name, to + u'/' + name)) {
                std::fprintf(stderr, "no month file %s in %s\n", qPrintable(name), qPrintable(from));
                return false;
            }
        }
    }
    return true;
}

// Any box would be a failure of the run: it is printed, counted and answered with its default.
class CountingPrompt : public Prompt
{
public:
    int boxes = 0;
    BoxAnswer ask(const MessageBoxText &box) override
    {
        ++boxes;
        std::fprintf(stderr, "box: %s\n", qPrintable(box.text));
        return box.defaultAnswer;
    }
    std::optional<QString> input(const QString &, const QString &, const QString &) override { return {}; }
    bool confirm(LinkKind, const QString &) override { return false; }
};

// Starts nothing; addresses it is asked to open (a finished PDF) are only counted.
class CountingLauncher : public Launcher
{
public:
    int opened = 0;
    bool startProgram(const QString &, const QStringList &) override { return false; }
    bool openUrl(const QUrl &) override { return ++opened > 0; }
};

} // namespace BenchSupport
