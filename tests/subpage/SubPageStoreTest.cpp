/*
 * Checks SubPageStore against a fresh temporary folder holding Sub, for page files, and Album. In
 * Album, a page's album data is a file of the page's name plus a folder of that name with ".files"
 * added. Each row builds files with create, calls rename or remove, and compares the whole tree
 * listed by entries with the expected list. Both lists are sorted, and folders are marked by a
 * trailing slash. A second store built with a move function lets renameUndoes refuse chosen
 * targets and record every move it is asked for, to test how a half-done rename is rolled back.
 */
#include "subpage/SubPageStore.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The two names rename moves between; expand puts them in place of OLD and NEW.
const QString kOld = u"2026年05月03日_--時--分_旅行"_s;
const QString kNew = u"2026年05月04日_10時--分_旅行"_s;
// Another page of the old day, whose names share the old name's beginning.
const QString kNeighbour = u"2026年05月03日_--時--分_旅行2"_s;

// Paths below the test folder, with OLD and NEW standing for the two names.
QString expand(QString path)
{
    // OLD is replaced first; neither name contains OLD or NEW, so the second replace never touches
    // the first one's result.
    return path.replace(u"OLD"_s, kOld).replace(u"NEW"_s, kNew);
}

QStringList expand(const QStringList &paths)
{
    QStringList expanded;
    for (const QString &path : paths)
        expanded.append(expand(path));
    // Sorted because entries sorts too, so the lists compare by content alone.
    expanded.sort();
    return expanded;
}

} // namespace

class SubPageStoreTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void rename_data();
    void rename();
    void renameUndoes_data();
    void renameUndoes();
    void remove_data();
    void remove();

private:
    // Creates files, and folders for paths ending in "/"; each file holds its own path.
    void create(const QStringList &paths);
    // Every file and folder below the test folder, folders ending in "/".
    QStringList entries() const;

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SubPageStore> m_store;
};

void SubPageStoreTest::init()
{
    // init runs before every row, so each row starts from empty Sub and Album folders and its own
    // store.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir(m_dir->path()).mkpath(u"Sub"_s));
    QVERIFY(QDir(m_dir->path()).mkpath(u"Album"_s));
    m_store = std::make_unique<SubPageStore>(m_dir->filePath(u"Sub"_s), m_dir->filePath(u"Album"_s));
}

void SubPageStoreTest::create(const QStringList &paths)
{
    for (const QString &path : paths) {
        const QString full = m_dir->filePath(path);
        // A trailing slash marks a folder, needed for empty folders that no file path would
        // create.
        if (path.endsWith(u'/')) {
            QVERIFY(QDir().mkpath(full));
            continue;
        }
        // Parent folders are made first, so "Album/OLD.files/a.jpg" also creates Album/OLD.files.
        QVERIFY(QDir().mkpath(QFileInfo(full).path()));
        QFile file(full);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(path.toUtf8());
    }
}

QStringList SubPageStoreTest::entries() const
{
    QStringList found;
    // Hidden and System are included so that entries such as .thumbs are listed, and a remove that
    // leaves them behind shows up.
    QDirIterator it(m_dir->path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    const QDir root(m_dir->path());
    while (it.hasNext()) {
        it.next();
        const QString path = root.relativeFilePath(it.filePath());
        // The two roots made by init are always present and are left out, so rows list only what
        // they created.
        if (path == u"Sub"_s || path == u"Album"_s)
            continue;
        // The slash tells a folder from a file of the same name, as in the rows whose album entry
        // is a file.
        found.append(it.fileInfo().isDir() ? path + u'/' : path);
    }
    found.sort();
    return found;
}

void SubPageStoreTest::rename_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("after"); // empty when nothing may move
    // Path, relative to the test folder, that the error text must contain in absolute form; empty
    // when any text will do.
    QTest::addColumn<QString>("errorNames");

    // Another page whose name begins with the old one; it comes through every row unmoved, so
    // entries are matched by whole name.
    const QStringList neighbour{u"Sub/"_s + kNeighbour, u"Album/"_s + kNeighbour,
                                u"Album/"_s + kNeighbour + u".files/"_s, u"Album/"_s + kNeighbour + u".files/p.jpg"_s};
    // 249 bytes: with ".files" after it, the album folder's name is 255 bytes, the most a file name may have.
    const QString longName = u"2026年05月04日_--時--分_"_s + QString(73, QChar(u'旅')) + u"a"_s;

    QTest::newRow("page file only") << QStringList{u"Sub/OLD"_s} + neighbour << kNew
                                    << QStringList{u"Sub/NEW"_s} + neighbour << QString();
    QTest::newRow("page and all album data")
        << QStringList{u"Sub/OLD"_s, u"Album/OLD"_s, u"Album/OLD.files/a.jpg"_s, u"Album/OLD.files/b.jpg"_s} + neighbour
        << kNew
        << QStringList{u"Sub/NEW"_s, u"Album/NEW"_s, u"Album/NEW.files/"_s, u"Album/NEW.files/a.jpg"_s,
                       u"Album/NEW.files/b.jpg"_s} +
               neighbour
        << QString();
    QTest::newRow("empty album folder") << QStringList{u"Sub/OLD"_s, u"Album/OLD.files/"_s} << kNew
                                        << QStringList{u"Sub/NEW"_s, u"Album/NEW.files/"_s} << QString();
    QTest::newRow("album entry that is a file") << QStringList{u"Sub/OLD"_s, u"Album/OLD.files"_s} << kNew
                                                << QStringList{u"Sub/NEW"_s, u"Album/NEW.files"_s} << QString();
    QTest::newRow("no page file, album data moves")
        << QStringList{u"Album/OLD"_s, u"Album/OLD.files/a.jpg"_s} << kNew
        << QStringList{u"Album/NEW"_s, u"Album/NEW.files/"_s, u"Album/NEW.files/a.jpg"_s} << QString();
    QTest::newRow("longest name") << QStringList{u"Sub/OLD"_s, u"Album/OLD"_s, u"Album/OLD.files/a.jpg"_s} << longName
                                  << QStringList{u"Sub/"_s + longName, u"Album/"_s + longName,
                                                 u"Album/"_s + longName + u".files/"_s,
                                                 u"Album/"_s + longName + u".files/a.jpg"_s}
                                  << QString();

    // From here on, rows must fail and leave the tree as it was, so after is empty.
    QTest::newRow("page of the new name exists")
        << QStringList{u"Sub/OLD"_s, u"Album/OLD"_s, u"Sub/NEW"_s} << kNew << QStringList() << u"Sub/NEW"_s;
    QTest::newRow("album file of the new name exists")
        << QStringList{u"Sub/OLD"_s, u"Album/OLD"_s, u"Album/NEW"_s} << kNew << QStringList() << u"Album/NEW"_s;
    QTest::newRow("album folder of the new name exists")
        << QStringList{u"Sub/OLD"_s, u"Album/OLD.files/a.jpg"_s, u"Album/NEW.files/"_s} << kNew << QStringList()
        << u"Album/NEW.files"_s;
    // Any album entry of the new name blocks the rename, even when the old page has nothing to
    // move in its place.
    QTest::newRow("stale album data of the new name, though the page has none")
        << QStringList{u"Sub/OLD"_s, u"Album/NEW"_s} << kNew << QStringList() << u"Album/NEW"_s;
    // 250 bytes plus ".files" makes 256, one byte over the limit, and the tree must still be as it
    // was.
    QTest::newRow("one byte longer: the album folder would not fit")
        << QStringList{u"Sub/OLD"_s, u"Album/OLD"_s} << longName + u"b"_s << QStringList() << QString();
    QTest::newRow("name with a slash") << QStringList{u"Sub/OLD"_s} << u"2026年05月04日_--時--分_a/b"_s << QStringList()
                                       << QString();
}

void SubPageStoreTest::rename()
{
    QFETCH(QStringList, before);
    QFETCH(QString, to);
    QFETCH(QStringList, after);
    QFETCH(QString, errorNames);
    create(expand(before));
    // Snapshot taken before the call; on failure the tree must equal it, so nothing moved and
    // nothing was left half-moved.
    const QStringList untouched = entries();

    QString error;
    // rename must report success exactly when the row expects a new tree.
    QCOMPARE(m_store->rename(kOld, to, &error), !after.isEmpty());
    if (!after.isEmpty()) {
        QCOMPARE(entries(), expand(after));
    } else {
        QCOMPARE(entries(), untouched);
        QVERIFY(!error.isEmpty());
        if (!errorNames.isEmpty())
            QVERIFY2(error.contains(m_dir->filePath(expand(errorNames))), qPrintable(error));
    }
}

// The file system refusing a move half way: what moved goes back.
void SubPageStoreTest::renameUndoes_data()
{
    // Targets, relative and separated by spaces, that the move function refuses.
    QTest::addColumn<QString>("failingTarget");
    QTest::addColumn<QStringList>("after");
    // Matches the number of refused moves in each row.
    QTest::addColumn<int>("errorLines");
    QTest::addColumn<QStringList>("tried"); // the targets of every move, in order

    const QStringList all{u"Sub/OLD"_s, u"Album/OLD"_s, u"Album/OLD.files/"_s, u"Album/OLD.files/a.jpg"_s};
    // Moves go page file, album file, album folder; after the folder fails, the two earlier moves
    // are undone newest first.
    QTest::newRow("album folder fails") << u"Album/NEW.files"_s << all << 1
                                        << QStringList{u"Sub/NEW"_s, u"Album/NEW"_s, u"Album/NEW.files"_s,
                                                       u"Album/OLD"_s, u"Sub/OLD"_s};
    QTest::newRow("album file fails") << u"Album/NEW"_s << all << 1
                                      << QStringList{u"Sub/NEW"_s, u"Album/NEW"_s, u"Sub/OLD"_s};
    // The first move fails, so there is nothing to undo and only one target is tried.
    QTest::newRow("page file fails") << u"Sub/NEW"_s << all << 1 << QStringList{u"Sub/NEW"_s};
    // Moving the album file back fails as well: the page file still goes back.
    QTest::newRow("album folder and undo of album file fail")
        << u"Album/NEW.files Album/OLD"_s
        << QStringList{u"Sub/OLD"_s, u"Album/NEW"_s, u"Album/OLD.files/"_s, u"Album/OLD.files/a.jpg"_s} << 2
        << QStringList{u"Sub/NEW"_s, u"Album/NEW"_s, u"Album/NEW.files"_s, u"Album/OLD"_s, u"Sub/OLD"_s};
}

void SubPageStoreTest::renameUndoes()
{
    QFETCH(QString, failingTarget);
    QFETCH(QStringList, after);
    QFETCH(int, errorLines);
    QFETCH(QStringList, tried);
    QStringList failing;
    for (const QString &target : failingTarget.split(u' '))
        failing.append(m_dir->filePath(expand(target)));
    QStringList targets;
    // Each target is logged relative to the test folder before the decision, so refused moves
    // appear in tried as well; allowed ones do a real QDir rename.
    const SubPageStore store(m_dir->filePath(u"Sub"_s), m_dir->filePath(u"Album"_s),
                             [&](const QString &from, const QString &to) {
                                 targets.append(QDir(m_dir->path()).relativeFilePath(to));
                                 return !failing.contains(to) && QDir().rename(from, to);
                             });
    // a.jpg is never moved alone: tried shows the album folder moving whole.
    create(expand(QStringList{u"Sub/OLD"_s, u"Album/OLD"_s, u"Album/OLD.files/a.jpg"_s}));

    QString error;
    QVERIFY(!store.rename(kOld, kNew, &error));
    QCOMPARE(entries(), expand(after));
    // The first refused target is named in the error.
    QVERIFY2(error.contains(failing.first()), qPrintable(error));
    QCOMPARE(error.count(u'\n') + 1, errorLines);
    QStringList expandedTried;
    for (const QString &target : tried)
        expandedTried.append(expand(target));
    QCOMPARE(targets, expandedTried);
}

void SubPageStoreTest::remove_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");
    // Paths that the returned failure texts must name, in order; remove returns one text for each
    // failure.
    QTest::addColumn<QStringList>("failuresName");

    const QStringList neighbour{u"Sub/"_s + kNeighbour, u"Album/"_s + kNeighbour,
                                u"Album/"_s + kNeighbour + u".files/"_s, u"Album/"_s + kNeighbour + u".files/p.jpg"_s};

    // Only the old page's own entries go; the neighbour, whose name is longer, is kept.
    QTest::newRow("page without album data") << QStringList{u"Sub/OLD"_s} + neighbour << neighbour << QStringList();
    // .thumbs is hidden and is still removed along with the visible pictures.
    QTest::newRow("page with three pictures") << QStringList{u"Sub/OLD"_s, u"Album/OLD"_s, u"Album/OLD.files/a.jpg"_s,
                                                             u"Album/OLD.files/b.png"_s, u"Album/OLD.files/.thumbs"_s} +
                                                     neighbour
                                              << neighbour << QStringList();
    QTest::newRow("album entry that is a file")
        << QStringList{u"Sub/OLD"_s, u"Album/OLD.files"_s} << QStringList() << QStringList();
    // Having nothing to remove counts as no failure.
    QTest::newRow("nothing there") << QStringList() << QStringList() << QStringList();
    // Files lying directly in the album folder go, but the subfolder and its file stay; the album
    // folder cannot be removed and is the one failure.
    QTest::newRow("subfolder keeps the album folder")
        << QStringList{u"Sub/OLD"_s, u"Album/OLD"_s, u"Album/OLD.files/a.jpg"_s, u"Album/OLD.files/old/b.jpg"_s}
        << QStringList{u"Album/OLD.files/"_s, u"Album/OLD.files/old/"_s, u"Album/OLD.files/old/b.jpg"_s}
        << QStringList{u"Album/OLD.files"_s};
    // A failure early on does not stop the steps after it.
    QTest::newRow("album file that is a folder")
        << QStringList{u"Sub/OLD"_s, u"Album/OLD/x"_s, u"Album/OLD.files/a.jpg"_s}
        << QStringList{u"Album/OLD/"_s, u"Album/OLD/x"_s} << QStringList{u"Album/OLD"_s};
}

void SubPageStoreTest::remove()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    QFETCH(QStringList, failuresName);
    create(expand(before));

    // remove returns failures as texts instead of stopping, and the tree is checked whatever it
    // returned.
    const QStringList failures = m_store->remove(kOld);
    QCOMPARE(entries(), expand(after));
    QCOMPARE(failures.size(), failuresName.size());
    for (qsizetype i = 0; i < failures.size(); ++i) {
        // expand and filePath turn the row's relative name into the absolute path the message must
        // carry.
        const QString path = m_dir->filePath(expand(failuresName[i]));
        QVERIFY2(failures[i].contains(path), qPrintable(failures[i]));
        // Besides the path, the user reads Japanese only: the system's reason too.
        QVERIFY2(!QString(failures[i]).remove(path).contains(QRegularExpression(u"[A-Za-z]"_s)),
                 qPrintable(failures[i]));
    }
}

QTEST_GUILESS_MAIN(SubPageStoreTest)
#include "SubPageStoreTest.moc"
