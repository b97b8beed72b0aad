/*
 * Checks StartupShortcut's two static functions: shortcutName, which turns a major version into an
 * entry name, and update, which writes or removes the login entry in a given folder. Each test
 * gets a fresh temporary folder holding an empty "autostart" folder, calls update with a folder
 * path, an executable path, whether the box is ticked and major version 23, and then inspects the
 * folder's listing and the entry's exact bytes. The helpers read those results. Some tests point
 * m_startup elsewhere first, so that entryPath and folderEntries follow the new path.
 */
#include "calendar/shell/StartupShortcut.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class StartupShortcutTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void nameCarriesTheMajorVersionInFullWidthDigits();
    void tickedWritesAnAutostartEntry();
    void clearedRemovesTheEntry();
    void oldAndOwnNamesGoOthersStay_data();
    void oldAndOwnNamesGoOthersStay();
    void execQuotesThePath_data();
    void execQuotesThePath();
    void missingFolderIsCreated();
    void unwritableFolderIsReported();

private:
    QString entryPath() const;
    QByteArray readBytes(const QString &path) const;
    void touch(const QString &name);
    QStringList folderEntries() const;

    // Replaced in init for every test; destroying the previous QTemporaryDir removes its folder,
    // so no test sees another's files.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_startup;
    // Nothing ever creates this executable, so update must write the entry without checking that
    // the program exists.
    QString m_tavo;
};

void StartupShortcutTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_startup = m_dir->filePath(u"autostart"_s);
    QVERIFY(QDir().mkpath(m_startup));
    m_tavo = m_dir->filePath(u"Mirelo/tavo"_s);
}

QString StartupShortcutTest::entryPath() const
{
    // Hard-codes major version 23 in full-width digits, which matches the version every test
    // passes to update.
    return m_startup + u"/Mirelo２３.desktop"_s;
}

QByteArray StartupShortcutTest::readBytes(const QString &path) const
{
    QFile file(path);
    // An unopenable or missing file yields an empty array, so a missing entry fails the comparison
    // instead of stopping the test.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void StartupShortcutTest::touch(const QString &name)
{
    QFile file(m_startup + u'/' + name);
    // Opening for writing creates an empty file, which QFile closes when it is destroyed.
    QVERIFY(file.open(QIODevice::WriteOnly));
}

QStringList StartupShortcutTest::folderEntries() const
{
    // Hidden and system entries and folders are listed too, so a stray file or the "Mirelo.d"
    // folder cannot slip past a comparison.
    return QDir(m_startup).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

void StartupShortcutTest::nameCarriesTheMajorVersionInFullWidthDigits()
{
    // Each digit maps to its full-width form with no padding: 7 gives one digit, 23 gives two and
    // 108 gives three.
    QCOMPARE(StartupShortcut::shortcutName(23), u"Mirelo２３"_s);
    QCOMPARE(StartupShortcut::shortcutName(7), u"Mirelo７"_s);
    QCOMPARE(StartupShortcut::shortcutName(108), u"Mirelo１０８"_s);
}

void StartupShortcutTest::tickedWritesAnAutostartEntry()
{
    QVERIFY(StartupShortcut::update(m_startup, m_tavo, true, 23));
    QCOMPARE(folderEntries(), QStringList{u"Mirelo２３.desktop"_s});
    const QByteArray expected = "[Desktop Entry]\n"
                                "Type=Application\n"
                                "Name=Mirelo\n"
                                "TryExec=" +
                                m_tavo.toUtf8() +
                                "\n"
                                "Exec=\"" +
                                m_tavo.toUtf8() +
                                "\" --at-login\n"
                                "Terminal=false\n"
                                "X-GNOME-Autostart-enabled=true\n";
    // Exec quotes the path and adds --at-login, while TryExec holds it bare; the comparison is
    // byte for byte, so field order and the final newline matter.
    QCOMPARE(readBytes(entryPath()), expected);

    // A second shutdown with the box ticked leaves one entry, not two.
    QVERIFY(StartupShortcut::update(m_startup, m_tavo, true, 23));
    QCOMPARE(folderEntries(), QStringList{u"Mirelo２３.desktop"_s});
}

void StartupShortcutTest::clearedRemovesTheEntry()
{
    QVERIFY(StartupShortcut::update(m_startup, m_tavo, true, 23));
    QVERIFY(QFile::exists(entryPath()));
    QVERIFY(StartupShortcut::update(m_startup, m_tavo, false, 23));
    // An empty listing shows the entry itself was removed, with nothing left behind.
    QCOMPARE(folderEntries(), QStringList());
}

void StartupShortcutTest::oldAndOwnNamesGoOthersStay_data()
{
    // Runs the cleanup check both ticked and cleared, because stale names must go either way.
    QTest::addColumn<bool>("ticked");
    QTest::newRow("ticked") << true;
    QTest::newRow("cleared") << false;
}

void StartupShortcutTest::oldAndOwnNamesGoOthersStay()
{
    QFETCH(bool, ticked);
    // Expected to go: the bare name "Mirelo" with any suffix or none, and the current name with a
    // suffix other than .desktop or with none.
    const QStringList removed = {u"Mirelo"_s,         u"Mirelo.lnk"_s, u"Mirelo.desktop"_s, u"Mirelo.old.desktop"_s,
                                 u"Mirelo２３.lnk"_s, u"Mirelo２３"_s};
    // Expected to stay: other versions, including 234, which merely starts with 23, plus names
    // with a different case and names that only begin with "Mirelo".
    const QStringList kept = {u"Mirelo-other.desktop"_s, u"Mirelo２２.desktop"_s, u"Mirelo２３４.desktop"_s,
                              u"mirelo.desktop"_s,       u"MireloX.desktop"_s,    u"other.desktop"_s};
    for (const QString &name : removed + kept)
        touch(name);
    // A folder of that name is not a file of that name.
    QVERIFY(QDir(m_startup).mkdir(u"Mirelo.d"_s));

    QVERIFY(StartupShortcut::update(m_startup, m_tavo, ticked, 23));

    QStringList expected = kept;
    expected << u"Mirelo.d"_s;
    if (ticked)
        expected << u"Mirelo２３.desktop"_s;
    // Both lists are sorted before comparing, so only their contents count, not their order.
    expected.sort();
    QStringList entries = folderEntries();
    entries.sort();
    QCOMPARE(entries, expected);
}

// "<dir>" stands for the test's folder. Each quoting backslash is itself escaped, as a string value needs; TryExec
// holds the bare path, escaped the same way but never quoted.
void StartupShortcutTest::execQuotesThePath_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QByteArray>("exec");
    QTest::addColumn<QByteArray>("tryExec");
    QTest::newRow("space") << u"My Programs"_s << QByteArray(R"("<dir>/My Programs/tavo" --at-login)")
                           << QByteArray("<dir>/My Programs/tavo");
    QTest::newRow("dollar") << u"$HOME"_s << QByteArray(R"("<dir>/\\$HOME/tavo" --at-login)")
                            << QByteArray("<dir>/$HOME/tavo");
    QTest::newRow("quote and backquote") << u"a\"b`c"_s << QByteArray(R"("<dir>/a\\"b\\`c/tavo" --at-login)")
                                         << QByteArray("<dir>/a\"b`c/tavo");
    // A backslash is doubled by the quoting and doubled again as a string value, so one becomes
    // four in Exec; TryExec gets only the string-value doubling, giving two.
    QTest::newRow("backslash") << u"a\\b"_s << QByteArray(R"("<dir>/a\\\\b/tavo" --at-login)")
                               << QByteArray(R"(<dir>/a\\b/tavo)");
    // Spaces, parentheses, semicolons, ampersands, asterisks, single quotes and non-ASCII text
    // pass through unchanged inside the double quotes.
    QTest::newRow("japanese and shell characters")
        << u"予定 (1); &x*'"_s << QByteArray(R"("<dir>/予定 (1); &x*'/tavo" --at-login)")
        << QByteArray("<dir>/予定 (1); &x*'/tavo");
    // Launchers look the program up before they undo "%%", so a path with "%" is handed to sh as an argument.
    QTest::newRow("percent") << u"100%u $x"_s
                             << QByteArray(R"(sh -c "exec \\"\\$0\\" --at-login" "<dir>/100%%u \\$x/tavo")")
                             << QByteArray("<dir>/100%u $x/tavo");
}

void StartupShortcutTest::execQuotesThePath()
{
    QFETCH(QString, folder);
    QFETCH(QByteArray, exec);
    QFETCH(QByteArray, tryExec);
    // The executable sits under the temporary folder, so replacing "<dir>" in the expected values
    // gives the exact path.
    const QString executable = m_dir->path() + u'/' + folder + u"/tavo"_s;
    QVERIFY(StartupShortcut::update(m_startup, executable, true, 23));
    const QByteArray dir = m_dir->path().toUtf8();
    const QByteArray entry = readBytes(entryPath());
    for (const QByteArray &line :
         {"\nExec=" + exec.replace("<dir>", dir) + "\n", "\nTryExec=" + tryExec.replace("<dir>", dir) + "\n"})
        QVERIFY2(entry.contains(line), (line + " not in:\n" + entry).constData());
}

void StartupShortcutTest::missingFolderIsCreated()
{
    m_startup = m_dir->filePath(u"config/autostart"_s);
    // With the box cleared and no folder, update succeeds without creating the folder.
    QVERIFY(StartupShortcut::update(m_startup, m_tavo, false, 23));
    QVERIFY(!QFileInfo::exists(m_startup)); // nothing to keep, nothing made
    // Ticking then creates the folder, including its missing "config" parent, before it writes the
    // entry.
    QVERIFY(StartupShortcut::update(m_startup, m_tavo, true, 23));
    QVERIFY(QFile::exists(entryPath()));
}

void StartupShortcutTest::unwritableFolderIsReported()
{
    // A file where the folder should be: neither removing nor writing can succeed, and nothing throws.
    m_startup = m_dir->filePath(u"blocked"_s);
    QFile blocker(m_startup);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Writing fails against the blocking file, and update reports this by returning false.
    QVERIFY(!StartupShortcut::update(m_startup, m_tavo, true, 23));
    // Clearing against the same blocking file is still expected to report success.
    QVERIFY(StartupShortcut::update(m_startup, m_tavo, false, 23));
}

// Needs only a core application, since none of these tests create widgets.
QTEST_GUILESS_MAIN(StartupShortcutTest)
#include "StartupShortcutTest.moc"
