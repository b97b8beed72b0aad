/*
 * Picks XCB for a Wayland session that also offers an X display, unless QT_QPA_PLATFORM is already
 * set, and writes that choice into the environment.
 */
#include "platform/PlatformChoice.h"

using namespace Qt::StringLiterals;

namespace PlatformChoice {

QByteArray forSession(const QProcessEnvironment &environment)
{
    if (!environment.value(u"QT_QPA_PLATFORM"_s).isEmpty())
        return {};
    const bool wayland =
        !environment.value(u"WAYLAND_DISPLAY"_s).isEmpty() || environment.value(u"XDG_SESSION_TYPE"_s) == u"wayland"_s;
    // Without DISPLAY there is no XWayland to use, so Qt keeps its own choice.
    if (!wayland || environment.value(u"DISPLAY"_s).isEmpty())
        return {};
    return QByteArrayLiteral("xcb");
}

void apply()
{
    const QByteArray platform = forSession(QProcessEnvironment::systemEnvironment());
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform);
}

bool canBringForward(const QString &platformName)
{
    return !platformName.startsWith(u"wayland"_s);
}

} // namespace PlatformChoice
