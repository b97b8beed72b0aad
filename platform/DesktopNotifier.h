#pragma once

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QString>

// A notice on the desktop that the user may click. Tests hand in their own.
class Notifier : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    // The key comes back with clicked() when the user clicks the notice.
    virtual void notify(const QString &summary, const QString &body, const QString &key) = 0;

Q_SIGNALS:
    void clicked(const QString &key);
};

// Notices through the freedesktop notification service on the session bus. Without the service, or without a
// session bus, nothing is shown and nothing is said: a notice is a convenience, and a box about a missing one
// would be the very interruption it saves.
class DesktopNotifier : public Notifier
{
    Q_OBJECT
public:
    static const QString kService;
    static const QString kPath;

    explicit DesktopNotifier(QObject *parent = nullptr);
    explicit DesktopNotifier(const QDBusConnection &bus, QObject *parent = nullptr);

    // The body is sent as the service's simple markup, the note's own "<" and "&" escaped.
    void notify(const QString &summary, const QString &body, const QString &key) override;

private Q_SLOTS:
    void actionInvoked(uint id, const QString &action);
    void notificationClosed(uint id, uint reason);

private:
    QDBusConnection m_bus;
    QHash<uint, QString> m_keys; // the notices still shown, by the service's id
};
