/*
 * Checks that the sub-page folder listing ignores files that a file-sync engine leaves next to a
 * page. Each data row adds one leftover name built around another day's page name. The test then
 * expects only the real page to be listed and nothing on that other day.
 */
#include "subpagefiles/SubPageFolder.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString kPage = u"2026年12月12日_--時--分_サブページ"_s;

} // namespace

// What the calendar sees of a sub-page folder that a file-sync engine shares with another computer.
class SubPageFolderTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void syncLeftoversAreNoPages_data();
    void syncLeftoversAreNoPages();
};

void SubPageFolderTest::syncLeftoversAreNoPages_data()
{
    QTest::addColumn<QString>("leftover");
    const QString otherDay = u"2026年12月13日_--時--分_サブページ"_s;
    // Conflict copies keep the full page name and add a suffix, while temporary and lock files
    // wrap it in a prefix and suffix, so a plain "contains a page name" match would count them
    // all.
    QTest::newRow("syncthing conflict copy") << otherDay + u".sync-conflict-20261213-101010-ABCDEFG"_s;
    QTest::newRow("nextcloud conflict copy") << otherDay + u" (conflicted copy 2026-12-13 101010)"_s;
    QTest::newRow("dropbox conflict copy") << otherDay + u" (note-pc's conflicted copy 2026-12-13)"_s;
    QTest::newRow("syncthing temporary file") << u".syncthing."_s + otherDay + u".tmp"_s;
    QTest::newRow("syncthing temporary file on windows") << u"~syncthing~"_s + otherDay + u".tmp"_s;
    QTest::newRow("nextcloud temporary file") << u"."_s + otherDay + u".~1a2b3c4d"_s;
    QTest::newRow("lock file") << u".~lock."_s + otherDay + u"#"_s;
}

void SubPageFolderTest::syncLeftoversAreNoPages()
{
    QFETCH(QString, leftover);
    QTemporaryDir dir;
    // Both files are created empty, because only their names matter to the listing.
    for (const QString &name : {kPage, leftover}) {
        QFile file(dir.path() + u'/' + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    SubPageFolder folder(dir.path());
    folder.reread();
    // Exactly one name is expected. The leftover holds a whole valid page name, yet it must not be
    // listed.
    QCOMPARE(folder.names(), QStringList{kPage});
    // A day whose only entry is another computer's copy has no page to mark in the grid.
    QVERIFY(!folder.hasPageOn(QDate(2026, 12, 13)));
    // Asking for the same day by its date text must give no names either.
    QVERIFY(folder.namesOfDay(u"2026年12月13日"_s).isEmpty());
}

QTEST_GUILESS_MAIN(SubPageFolderTest)
#include "SubPageFolderTest.moc"
