/*
 * Keeps the server settings as UTF-8 key=value lines. read fills only the keys it knows and leaves
 * every other field as the caller passed it; write always puts out all three keys.
 */
#include "calendar/caldav/ServerSettings.h"

#include "common/FileIo.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kMaxSettingsBytes = qint64(64) * 1024;

} // namespace

QString ServerSettings::path(const QString &appDataFolder)
{
    return appDataFolder + u"/caldav.ini"_s;
}

bool ServerSettings::read(const QString &file, ServerSettings &settings, QString *error)
{
    // A missing file is no error: the struct keeps what the caller passed, so a fresh one means no
    // server.
    if (!QFile::exists(file))
        return true;
    const auto bytes = FileIo::readAll(file, kMaxSettingsBytes, error);
    if (!bytes)
        return false;
    for (const QString &line : QString::fromUtf8(*bytes).split(u'\n')) {
        // Lines without '=' are skipped. The key ends at the first '=', so a value such as an
        // address with a query can itself hold '=' signs.
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        if (key == u"schedule"_s)
            settings.scheduleUrl = value;
        else if (key == u"diary"_s)
            settings.diaryUrl = value;
        else if (key == u"user"_s)
            settings.user = value;
    }
    return true;
}

bool ServerSettings::write(const QString &file, QString *error) const
{
    const QString text = u"schedule=%1\ndiary=%2\nuser=%3\n"_s.arg(scheduleUrl, diaryUrl, user);
    return FileIo::writeAll(file, text.toUtf8(), error);
}
