#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>

// A session bus of the test's own (a dbus-daemon that activates no service), so that nothing reaches the desktop
// the tests run on and nothing of it answers.
class PrivateBus
{
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus &) = delete;
    PrivateBus &operator=(const PrivateBus &) = delete;

    bool isRunning() const { return !m_address.isEmpty(); }
    // A new connection of its own to the bus, named for Qt by name.
    QDBusConnection connect(const QString &name);

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
    QStringList m_names;
};

// The desktop's notification service (org.freedesktop.Notifications), recording what it is sent.
class FakeNotifications : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Sent
    {
        uint id;
        QString appName;
        QString icon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
    };

    ~FakeNotifications() override;
    // Takes the service's name on the connection, until the object goes; false when it could not.
    bool serve(QDBusConnection bus);
    // The user clicks the notice.
    void click(uint id, const QString &action = QStringLiteral("default"));
    // The notice goes, as services close it after a click.
    void close(uint id);

    QList<Sent> sent;

public Q_SLOTS:
    uint Notify(const QString &appName, uint replacesId, const QString &icon, const QString &summary,
                const QString &body, const QStringList &actions, const QVariantMap &hints, int timeout);
    QStringList GetCapabilities();
    void CloseNotification(uint id);

private:
    QDBusConnection m_bus{QString()};
};
