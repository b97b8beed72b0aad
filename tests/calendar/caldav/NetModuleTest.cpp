#include "calendar/caldav/NetModule.h"
#include "calendar/caldav/DavTransport.h"
#include "calendar/caldav/Passwords.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

// The network parts come from a module loaded at the first request; a program folder without it must say so.
class NetModuleTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void partsWorkOnceLoaded();
    void aMissingModuleIsSaid();
    void missingModuleChild();
};

void NetModuleTest::partsWorkOnceLoaded()
{
    if (qEnvironmentVariableIsSet("MIRELO_NET_CHILD"))
        QSKIP("the parent's case");
    QString error;
    const NetParts *parts = NetModule::parts(&error);
    QVERIFY2(parts, qPrintable(error));
    // A port nobody listens on: the request comes back unanswered, with the network's reason.
    const std::atomic<bool> stop{false};
    const std::unique_ptr<DavTransport> transport(parts->transport(u"u"_s, u"p"_s, stop));
    QVERIFY(transport);
    const DavAnswer answer = transport->send("PROPFIND", QUrl(u"http://127.0.0.1:1/cal/"_s), QByteArray(), {});
    QCOMPARE(answer.status, 0);
    QVERIFY(!answer.error.isEmpty());
    QVERIFY(Passwords::keyring());
}

void NetModuleTest::aMissingModuleIsSaid()
{
    if (qEnvironmentVariableIsSet("MIRELO_NET_CHILD"))
        QSKIP("the parent's case");
    // This program again, where the module cannot be found: not beside it, and no library path to it.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(u"LD_LIBRARY_PATH"_s);
    environment.insert(u"MIRELO_NET_CHILD"_s, u"1"_s);
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {u"missingModuleChild"_s});
    QVERIFY(child.waitForFinished(60000));
    const QString output = QString::fromUtf8(child.readAllStandardOutput() + child.readAllStandardError());
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, qPrintable(output));
    QVERIFY2(output.contains(u"PASS   : NetModuleTest::missingModuleChild()"_s), qPrintable(output));
}

void NetModuleTest::missingModuleChild()
{
    if (!qEnvironmentVariableIsSet("MIRELO_NET_CHILD"))
        QSKIP("run by aMissingModuleIsSaid in a program without the module");
    QString error;
    QVERIFY(!NetModule::parts(&error));
    QVERIFY2(error.startsWith(u"通信の部品（libmirelo-net.so）を読み込めませんでした。\n"_s), qPrintable(error));
    // The reason is the system's, after the line break.
    QVERIFY(error.section(u'\n', 1).contains(u"libmirelo-net.so"_s));
    // The keyring stands in and answers every question with that reason, at once.
    bool answered = false;
    Passwords::keyring()->read(u"u"_s, [&](bool found, const QString &, const QString &why) {
        answered = true;
        QVERIFY(!found);
        QCOMPARE(why, error);
    });
    QVERIFY(answered);
}

QTEST_GUILESS_MAIN(NetModuleTest)
#include "NetModuleTest.moc"
