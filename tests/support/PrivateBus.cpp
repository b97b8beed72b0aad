/*
 * Starts a private session bus daemon from a generated configuration and keeps the address it
 * prints. It hands out named connections to that bus and drops them before the daemon stops.
 * FakeNotifications serves the notification interface on such a connection: it records each Notify
 * call and can emit the click and close signals a notification server sends.
 */
#include "support/PrivateBus.h"

#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QFile>

using namespace Qt::StringLiterals;

PrivateBus::PrivateBus()
{
    // No service folders: a notification daemon installed on the machine is never started for the test.
    const QString config = m_dir.filePath(u"bus.conf"_s);
    QFile file(config);
    // If the configuration cannot be written, no daemon starts and the address stays empty.
    if (!file.open(QIODevice::WriteOnly))
        return;
    // The bus listens in the temporary folder, and its policy lets any connection own any name and
    // send anywhere, so the test's connections need no further rules.
    file.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
               " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
               "<busconfig><type>session</type><listen>unix:dir=" +
               m_dir.path().toUtf8() +
               "</listen><policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
               "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n");
    file.close();
    // With --print-address the daemon writes its address as its first line of output.
    m_daemon.start(u"dbus-daemon"_s, {u"--config-file="_s + config, u"--nofork"_s, u"--print-address"_s});
    const QDeadlineTimer deadline(10000);
    // Waits up to 10 s for that line and stops early if the daemon exits, so a failed start leaves
    // the address empty rather than blocking.
    while (!m_daemon.canReadLine() && m_daemon.state() != QProcess::NotRunning && !deadline.hasExpired())
        m_daemon.waitForReadyRead(int(deadline.remainingTime()));
    if (m_daemon.canReadLine())
        m_address = QString::fromUtf8(m_daemon.readLine().trimmed());
}

PrivateBus::~PrivateBus()
{
    // Named connections are closed before the daemon is stopped.
    for (const QString &name : m_names)
        QDBusConnection::disconnectFromBus(name);
    m_daemon.terminate();
    m_daemon.waitForFinished(5000);
}

QDBusConnection PrivateBus::connect(const QString &name)
{
    // The name is kept so the destructor can disconnect it.
    m_names.append(name);
    return QDBusConnection::connectToBus(m_address, name);
}

FakeNotifications::~FakeNotifications()
{
    if (m_bus.isConnected())
        m_bus.unregisterService(u"org.freedesktop.Notifications"_s);
}

bool FakeNotifications::serve(QDBusConnection bus)
{
    m_bus = bus;
    // The service name is taken only if exporting the object succeeded, since && stops at the
    // first failure.
    return bus.registerObject(u"/org/freedesktop/Notifications"_s, this, QDBusConnection::ExportAllSlots) &&
           bus.registerService(u"org.freedesktop.Notifications"_s);
}

void FakeNotifications::click(uint id, const QString &action)
{
    QDBusMessage signal = QDBusMessage::createSignal(u"/org/freedesktop/Notifications"_s,
                                                     u"org.freedesktop.Notifications"_s, u"ActionInvoked"_s);
    signal << id << action;
    // The signal goes out on the connection passed to serve, so serve must come first.
    m_bus.send(signal);
}

void FakeNotifications::close(uint id)
{
    QDBusMessage closed = QDBusMessage::createSignal(u"/org/freedesktop/Notifications"_s,
                                                     u"org.freedesktop.Notifications"_s, u"NotificationClosed"_s);
    closed << id << uint(2); // dismissed by the user
    m_bus.send(closed);
}

uint FakeNotifications::Notify(const QString &appName, uint, const QString &icon, const QString &summary,
                               const QString &body, const QStringList &actions, const QVariantMap &hints, int)
{
    // Ids are 1-based positions in sent, so the first notification gets id 1.
    const uint id = uint(sent.size() + 1);
    sent.append({id, appName, icon, summary, body, actions, hints});
    return id;
}

QStringList FakeNotifications::GetCapabilities()
{
    // Reports support for actions, body text and body markup.
    return {u"actions"_s, u"body"_s, u"body-markup"_s};
}

// Closing does nothing here, and tests send NotificationClosed through close instead.
void FakeNotifications::CloseNotification(uint)
{}
