#include "common/SessionLog.h"

#include <QCoreApplication>

#include <cstdio>
#include <syslog.h>

namespace SessionLog {

void write(const QString &heading, const QStringList &lines)
{
    // Kept alive until the process ends: openlog keeps the pointer.
    static const QByteArray ident =
        (QCoreApplication::instance() ? QCoreApplication::applicationName() : QStringLiteral("mirelo")).toUtf8();
    ::openlog(ident.constData(), LOG_PID, LOG_USER);
    const QByteArray head = heading.toUtf8();
    ::syslog(LOG_ERR, "%s", head.constData());
    std::fprintf(stderr, "%s\n", head.constData());
    for (const QString &line : lines) {
        const QByteArray bytes = line.toUtf8();
        // The bar marks every line of the text, empty ones included.
        ::syslog(LOG_ERR, "| %s", bytes.constData());
        std::fprintf(stderr, "| %s\n", bytes.constData());
    }
    std::fflush(stderr);
    ::closelog();
}

} // namespace SessionLog
