#include "common/TextFile.h"
#include "platform/WindowFinder.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The editor's program as the calendar starts it.
class TavopageProgramTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nameIsTheWholeCommandLineAndSigtermSaves();
};

void TavopageProgramTest::nameIsTheWholeCommandLineAndSigtermSaves()
{
    QTemporaryDir dir;
    const QString home = dir.path() + u"/home"_s;
    const QString sub = home + u"/Mirelo_Data/Sub"_s;
    QVERIFY(QDir().mkpath(sub));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"HOME"_s, home);
    environment.insert(u"XDG_CONFIG_HOME"_s, dir.path() + u"/config"_s);

    // Qt would take "-style x" and "-name n" as its own options; here they are the page's name.
    const QString name = u"-style x -name n"_s;
    QProcess editor;
    editor.setProcessEnvironment(environment);
    editor.start(qEnvironmentVariable("MIRELO_PROGRAM_FOLDER") + u"/tavopage"_s,
                 {u"-style"_s, u"x"_s, u"-name"_s, u"n"_s});
    QVERIFY(editor.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(WindowFinder::FindWindow(name, 500), 30000);
    // The window takes its title before it writes the new page.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(sub + u'/' + name), 10000);
    QCOMPARE(QDir(sub).entryList(QDir::Files), QStringList{name});

    editor.terminate();
    QVERIFY(editor.waitForFinished(30000));
    QCOMPARE(editor.exitStatus(), QProcess::NormalExit);
    QCOMPARE(editor.exitCode(), 0);
    QVERIFY(!WindowFinder::FindWindow(name, 500));
    QCOMPARE(TextFile::readLines(sub + u'/' + name)->size(), 22);
}

QTEST_GUILESS_MAIN(TavopageProgramTest)
#include "TavopageProgramTest.moc"
