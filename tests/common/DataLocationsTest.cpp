/*
 * Tests DataLocations::resolve, which works out where the program keeps its data and settings. The
 * data folder is the first field of an "ompath.txt" pointer file in the home folder, used as a
 * prefix to "Mirelo_Data". When the pointer file is missing or empty, or names a folder that does
 * not exist, it falls back to the home folder. The app data folder is the config folder plus the
 * last segment of the program folder, and startup entries go under the config folder's
 * "autostart". init gives each test a fresh temporary tree with "home" and "notes" folders, so
 * pointer files from one row never reach the next.
 */
#include "common/DataLocations.h"
#include "common/TextFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class DataLocationsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void dataRoot_data();
    void dataRoot();
    void appDataFolderTakesLastSegment_data();
    void appDataFolderTakesLastSegment();
    void firstStartCreatesEveryFolder();

private:
    // init replaces this for each test function; the old QTemporaryDir is destroyed then, which
    // removes its folder by default.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_home;
};

void DataLocationsTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_home = m_dir->path() + u"/home"_s;
    QDir().mkpath(m_home);
    QDir().mkpath(m_dir->path() + u"/notes"_s);
}

void DataLocationsTest::dataRoot_data()
{
    QTest::addColumn<QString>("pointer"); // "-" for no pointer file; %T is the temporary folder
    QTest::addColumn<QString>("dataFolder");
    QTest::newRow("no pointer file") << u"-"_s << u"%T/home/Mirelo_Data"_s;
    QTest::newRow("existing folder") << u"%T/notes/"_s << u"%T/notes/Mirelo_Data"_s;
    QTest::newRow("quoted first field") << u"\"%T/notes/\",other"_s << u"%T/notes/Mirelo_Data"_s;
    // The field is a prefix: without its slash the name runs on.
    QTest::newRow("no trailing slash") << u"%T/notes"_s << u"%T/notesMirelo_Data"_s;
    // The pointer names a folder that was never created, so resolve falls back to the home folder.
    QTest::newRow("missing folder") << u"%T/gone/"_s << u"%T/home/Mirelo_Data"_s;
    QTest::newRow("empty pointer file") << QString() << u"%T/home/Mirelo_Data"_s;
    // A relative field is joined to the home folder as written, without being made canonical, so
    // the ".." stays in the result.
    QTest::newRow("relative to home") << u"../notes/"_s << u"%T/home/../notes/Mirelo_Data"_s;
    // Written as is, as `echo` or a Linux editor leaves it: the line ends at its LF.
    QTest::newRow("LF line end") << u"%T/notes/\n"_s << u"%T/notes/Mirelo_Data"_s;
    QTest::newRow("LF lines") << u"%T/notes/\nsecond line\n"_s << u"%T/notes/Mirelo_Data"_s;
}

void DataLocationsTest::dataRoot()
{
    QFETCH(QString, pointer);
    QFETCH(QString, dataFolder);
    const QString root = m_dir->path();
    pointer.replace(u"%T"_s, root);
    // Text with an LF is written as raw UTF-8 bytes, because TextFile::writeLines ends every line
    // with CR LF and turns breaks inside a line into spaces.
    if (pointer.contains(u'\n')) {
        QFile file(m_home + u"/ompath.txt"_s);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(pointer.toUtf8()) == pointer.toUtf8().size());
    } else if (pointer != u"-"_s) {
        QVERIFY(
            TextFile::writeLines(m_home + u"/ompath.txt"_s, pointer.isEmpty() ? QStringList() : QStringList{pointer}));
    }
    // The config folder here is unused by the checks that follow; only the data folder and the
    // pointer file path are compared.
    const auto l = DataLocations::resolve(u"/opt/x/Mirelo"_s, m_home, root + u"/config"_s);
    // The expected value has %T replaced in place, just as the pointer text was above.
    QCOMPARE(l.dataFolder, dataFolder.replace(u"%T"_s, root));
    QCOMPARE(l.pointerFile, m_home + u"/ompath.txt"_s);
}

void DataLocationsTest::appDataFolderTakesLastSegment_data()
{
    QTest::addColumn<QString>("programFolder");
    QTest::addColumn<QString>("appData");
    QTest::newRow("build folder") << u"/src/build/Mirelo"_s << u"/cfg/Mirelo"_s;
    QTest::newRow("installed") << u"/usr/lib/Mirelo"_s << u"/cfg/Mirelo"_s;
    // The root folder has an empty last segment, so the app data folder is the config folder with
    // just a slash added.
    QTest::newRow("root folder") << u"/"_s << u"/cfg/"_s;
}

void DataLocationsTest::appDataFolderTakesLastSegment()
{
    QFETCH(QString, programFolder);
    QFETCH(QString, appData);
    const auto l = DataLocations::resolve(programFolder, m_home, u"/cfg"_s);
    QCOMPARE(l.appDataFolder, appData);
    // The startup folder depends only on the config folder, not on the program folder.
    QCOMPARE(l.startupFolder, u"/cfg/autostart"_s);
}

void DataLocationsTest::firstStartCreatesEveryFolder()
{
    const auto l = DataLocations::resolve(u"/opt/Mirelo"_s, m_home, m_dir->path() + u"/config"_s);
    // There is no pointer file in this test, so the data folders must appear under the home
    // folder's Mirelo_Data.
    QVERIFY(l.createAppDataFolder());
    QVERIFY(l.createDataFolders());
    // Each of the three subfolders must exist after the first call.
    for (const QString &sub : {u"Bak"_s, u"Settings"_s, u"Sub"_s})
        QVERIFY(QFileInfo(m_home + u"/Mirelo_Data/"_s + sub).isDir());
    QVERIFY(QFileInfo(m_dir->path() + u"/config/Mirelo"_s).isDir());
    // Creating again is harmless.
    QVERIFY(l.createDataFolders());
}

QTEST_GUILESS_MAIN(DataLocationsTest)
#include "DataLocationsTest.moc"
