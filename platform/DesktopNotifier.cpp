#include "platform/DesktopNotifier.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

using namespace Qt::StringLiterals;

const QString DesktopNotifier::kService = u"org.freedesktop.Notifications"_s;
const QString DesktopNotifier::kPath = u"/org/freedesktop/Notifications"_s;

DesktopNotifier::DesktopNotifier(QObject *parent) : DesktopNotifier(QDBusConnection::sessionBus(), parent)
{}

DesktopNotifier::DesktopNotifier(const QDBusConnection &bus, QObject *parent) : Notifier(parent), m_bus(bus)
{
    if (!m_bus.isConnected())
        return;
    m_bus.connect(kService, kPath, kService, u"ActionInvoked"_s, this, SLOT(actionInvoked(uint, QString)));
    m_bus.connect(kService, kPath, kService, u"NotificationClosed"_s, this, SLOT(notificationClosed(uint, uint)));
}

void DesktopNotifier::notify(const QString &summary, const QString &body, const QString &key)
{
    if (!m_bus.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService, u"Notify"_s);
    const QString appName = u"Mirelo"_s;
    const QString appId = QString::fromUtf8(MIRELO_APP_ID);
    // "default" is the click on the notice itself; its caption is shown only by services that show buttons.
    const QStringList actions{u"default"_s, u"開く"_s};
    const QVariantMap hints{{u"desktop-entry"_s, appId}};
    call << appName << uint(0) << appId << summary << body.toHtmlEscaped() << actions << hints << int(-1);
    // Asked without waiting: a service that is slow to start must not hold up the window.
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, key](QDBusPendingCallWatcher *finished) {
        const QDBusPendingReply<uint> reply = *finished;
        // No service, or one that refused: the notice is not shown, which is all a missing service means.
        if (reply.isValid())
            m_keys.insert(reply.value(), key);
        finished->deleteLater();
    });
}

void DesktopNotifier::actionInvoked(uint id, const QString &action)
{
    const auto found = m_keys.constFind(id);
    if (found == m_keys.cend() || action != u"default"_s)
        return;
    Q_EMIT clicked(*found);
}

void DesktopNotifier::notificationClosed(uint id, uint)
{
    m_keys.remove(id);
}
