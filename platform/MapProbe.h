#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QWindow>

#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

// For tools/bench.sh only: with MIRELO_MAP_PROBE=FILE in the environment, the program writes its processor seconds
// and resident kB into FILE when its first window is exposed (mapped), and ends there at once, so that callgrind
// counts start-up alone. Without the variable nothing is installed.
namespace MapProbe {

class Filter : public QObject
{
public:
    Filter(const QString &file, QObject *parent) : QObject(parent), m_file(file) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Expose || !watched->isWindowType() ||
            !static_cast<QWindow *>(watched)->isExposed())
            return false;
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const double seconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                               double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
        QFile status(QStringLiteral("/proc/self/status"));
        QByteArray rss = "0";
        if (status.open(QIODevice::ReadOnly)) {
            for (const QByteArray &line : status.readAll().split('\n')) {
                if (line.startsWith("VmRSS:"))
                    rss = line.mid(6).trimmed().split(' ').value(0);
            }
        }
        if (FILE *out = std::fopen(m_file.toLocal8Bit().constData(), "w")) {
            std::fprintf(out, "%.4f %s\n", seconds, rss.constData());
            std::fclose(out);
        }
        _exit(0);
    }

private:
    QString m_file;
};

inline void installIfAsked(QCoreApplication &app)
{
    const QString file = qEnvironmentVariable("MIRELO_MAP_PROBE");
    if (!file.isEmpty())
        app.installEventFilter(new Filter(file, &app));
}

} // namespace MapProbe
