/*
 * Checks PlatformChoice::forSession against made-up environments: each row lists NAME=value pairs,
 * the test loads them into an otherwise empty QProcessEnvironment, and the expected result is
 * either "xcb" or an empty byte array.
 */
#include "platform/PlatformChoice.h"

#include <QTest>

using namespace Qt::StringLiterals;

// On a Wayland session the programs run on XWayland, unless the user chose a platform or XWayland is missing.
class PlatformChoiceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void forSession_data();
    void forSession();
};

void PlatformChoiceTest::forSession_data()
{
    QTest::addColumn<QStringList>("variables");
    QTest::addColumn<QByteArray>("platform");
    QTest::newRow("X11 session") << QStringList{u"DISPLAY=:0"_s} << QByteArray();
    QTest::newRow("Wayland session with XWayland")
        << QStringList{u"WAYLAND_DISPLAY=wayland-0"_s, u"DISPLAY=:0"_s} << QByteArray("xcb");
    QTest::newRow("session type alone") << QStringList{u"XDG_SESSION_TYPE=wayland"_s, u"DISPLAY=:0"_s}
                                        << QByteArray("xcb");
    QTest::newRow("no XWayland") << QStringList{u"WAYLAND_DISPLAY=wayland-0"_s} << QByteArray();
    QTest::newRow("the user's choice stands")
        << QStringList{u"WAYLAND_DISPLAY=wayland-0"_s, u"DISPLAY=:0"_s, u"QT_QPA_PLATFORM=wayland"_s} << QByteArray();
    // An empty WAYLAND_DISPLAY does not count as a Wayland session, so no platform is chosen.
    QTest::newRow("empty Wayland display") << QStringList{u"WAYLAND_DISPLAY="_s, u"DISPLAY=:0"_s} << QByteArray();
}

void PlatformChoiceTest::forSession()
{
    QFETCH(QStringList, variables);
    QFETCH(QByteArray, platform);
    QProcessEnvironment environment;
    for (const QString &variable : variables)
        environment.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
    QCOMPARE(PlatformChoice::forSession(environment), platform);
}

QTEST_APPLESS_MAIN(PlatformChoiceTest)
#include "PlatformChoiceTest.moc"
