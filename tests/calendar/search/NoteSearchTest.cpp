/*
 * Tests the note search over a folder of month files: which files it searches or skips, how typed
 * text splits into two keywords, which days it lists and in what order, and the tip text each hit
 * carries. initTestCase builds one shared folder of month files through MonthTables and
 * MonthFile::toLines, and also a copy that holds only the listed files plus one extra month. The
 * keyword rows run against both folders and expect the same list. handMadeFiles writes raw CP932
 * bytes so that line endings and line counts are exactly as given.
 */
#include "calendar/search/NoteSearch.h"
#include "calendar/model/FieldEscape.h"
#include "calendar/model/MonthTables.h"
#include "common/Cp932.h"
#include "common/TextFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// One day's fields for monthLines.
struct Day
{
    int day;
    QString schedule; // plain text, as typed
    QString diary;
    QString setting; // with its colour suffix
};

QStringList monthLines(const QList<Day> &days)
{
    MonthTables tables;
    for (const Day &d : days) {
        // Schedule and diary are escaped to their stored form as the pane would store them, while
        // the setting is stored exactly as given.
        tables.scheduleText[d.day] = FieldEscape::paneToStored(d.schedule);
        tables.diaryText[d.day] = FieldEscape::paneToStored(d.diary);
        tables.dayMarkText[d.day] = d.setting;
    }
    return MonthFile::toLines(tables);
}

void writeFile(const QString &path, const QStringList &lines)
{
    // On failure QVERIFY records the failure and returns from this helper only; the calling
    // function carries on.
    QVERIFY(TextFile::writeLines(path, lines));
}

// A hand-made month: the lines as given, in CP932, each ended by CR LF (a line may hold a lone CR or LF).
QByteArray rawMonth(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += Cp932::encode(line) + "\r\n";
    return bytes;
}

} // namespace

class NoteSearchTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void keywords_data();
    void keywords();
    void skipsWhatIsNoMonthFile();
    void listsWhatQDirListsAsFiles();
    void tipShowsTheMatchingNotes();
    void keywordSplit_data();
    void keywordSplit();
    void handMadeFiles_data();
    void handMadeFiles();

private:
    // Built once in initTestCase and shared by every test function.
    QTemporaryDir m_dir;
    // The same files, and first a file whose bytes hold none of the keywords' bytes: the search then takes
    // another way of finding them.
    QTemporaryDir m_otherWay;
};

// The folder holds the cases a search must tell apart; every row searches all of it.
void NoteSearchTest::initTestCase()
{
    const QString folder = m_dir.path();
    // Day 12 holds the keyword in its schedule, its diary and its setting. Day 31 sets half-width
    // "abc" against full-width letters.
    writeFile(folder + u"/202301"_s, monthLines({
                                         {5, u"会議の準備"_s, {}, {}},
                                         {10, {}, u"資料を印刷"_s, {}},
                                         {12, u"会議"_s, u"会議資料\n会議は長い"_s, u"会議日《2《"_s},
                                         {20, {}, {}, u"誕生日《3《"_s},
                                         {31, u"abc"_s, u"ＡＢＣ"_s, {}},
                                     }));
    // Day 4 holds ア and day 5 holds ャA, so the rows can check that a match never lands inside or
    // across a character's bytes: "A" finds only day 5 and "ア" finds only day 4.
    writeFile(folder + u"/202302"_s, monthLines({
                                         {1, u"昼食,会議"_s, {}, {}},
                                         {2, {}, u"１，２"_s, {}},
                                         {3, u"朝\n会議"_s, {}, {}},
                                         {4, u"ア"_s, {}, {}},
                                         {5, u"ャA"_s, {}, {}},
                                         {6, u"資料 印刷"_s, {}, {}},
                                     }));
    // The older layout without day settings; the first line and the marker are never tested, nor are the
    // slots past the month's end.
    QStringList old = monthLines({{30, {}, u"資料"_s, {}}}).mid(0, 63);
    // The first line is never searched, so in the "two keywords" row 202211 is listed only for day
    // 30, through 資料.
    old[0] = u"会議"_s;
    writeFile(folder + u"/202211"_s, old);
    // The marker out of place: the calendar would not load this month either.
    QStringList marked = monthLines({});
    marked[63] = u"会議"_s;
    writeFile(folder + u"/202210"_s, marked);
    QStringList february = monthLines({{28, u"会議"_s, {}, {}}});
    february[1 + 2 * 29] = u"会議"_s; // day 30 of February
    writeFile(folder + u"/202102"_s, february);

    // Not searched, and counted as skipped, although each holds the keyword.
    const QStringList noteOnEveryDay = monthLines({{1, u"会議"_s, {}, {}}});
    // Each of these files is rejected by its name alone.
    for (const QString &name : {u"199912"_s, u"210101"_s, u"202313"_s, u"20230"_s, u"notes.txt"_s,
                                u"202301.sync-conflict-20261213-101010-ABCDEFG"_s})
        writeFile(folder + u'/' + name, noteOnEveryDay);
    // Sixty-two lines are too few, as in the "62 lines" row of handMadeFiles.
    writeFile(folder + u"/202303"_s, noteOnEveryDay.mid(0, 62));
    // Backups are not searched and not counted.
    QVERIFY(QDir(folder).mkpath(u"Bak"_s));
    // Bak is a folder, so listFiles never returns it, and its file is neither searched nor
    // counted.
    writeFile(folder + u"/Bak/202301"_s, noteOnEveryDay);

    // Only the listed files are copied, so m_otherWay has no Bak folder.
    for (const QString &name : NoteSearch::listFiles(folder))
        QVERIFY(QFile::copy(folder + u'/' + name, m_otherWay.path() + u'/' + name));
    QStringList untested = monthLines({});
    untested[0] = QString(4000, u'x');
    writeFile(m_otherWay.path() + u"/202304"_s, untested);
}

void NoteSearchTest::keywords_data()
{
    QTest::addColumn<QString>("keywordText");
    QTest::addColumn<QStringList>("entries");

    // Days come newest first. Jan 12 matches both keywords but is listed once, and Feb 06 matches
    // through "資料 印刷".
    QTest::newRow("two keywords, a day listed once")
        << u"会議 資料"_s
        << QStringList{u"2023年02月06日"_s, u"2023年02月03日"_s, u"2023年02月01日"_s, u"2023年01月12日"_s,
                       u"2023年01月10日"_s, u"2023年01月05日"_s, u"2022年11月30日"_s, u"2021年02月28日"_s};
    // The split is at the first space, so the second keyword is "資料 印刷". Jan 10's "資料を印刷" does not
    // contain it and is not listed.
    QTest::newRow("third word belongs to the second keyword")
        << u"昼食 資料 印刷"_s << QStringList{u"2023年02月06日"_s, u"2023年02月01日"_s};
    // The split leaves the first keyword empty, and every day with stored text is then listed: 13
    // days, with nothing from 202210.
    QTest::newRow("leading space: every day with stored text")
        << u" 会議"_s << QStringList{u"2023年02月06日"_s, u"2023年02月05日"_s, u"2023年02月04日"_s, u"2023年02月03日"_s,
                                     u"2023年02月02日"_s, u"2023年02月01日"_s, u"2023年01月31日"_s, u"2023年01月20日"_s,
                                     u"2023年01月12日"_s, u"2023年01月10日"_s, u"2023年01月05日"_s, u"2022年11月30日"_s,
                                     u"2021年02月28日"_s};
    QTest::newRow("trailing space likewise")
        << u"誕生日 "_s
        << QStringList{u"2023年02月06日"_s, u"2023年02月05日"_s, u"2023年02月04日"_s, u"2023年02月03日"_s,
                       u"2023年02月02日"_s, u"2023年02月01日"_s, u"2023年01月31日"_s, u"2023年01月20日"_s,
                       u"2023年01月12日"_s, u"2023年01月10日"_s, u"2023年01月05日"_s, u"2022年11月30日"_s,
                       u"2021年02月28日"_s};
    QTest::newRow("day-setting suffix") << u"《"_s << QStringList{u"2023年01月20日"_s, u"2023年01月12日"_s};
    QTest::newRow("second line of a note") << u"長い"_s << QStringList{u"2023年01月12日"_s};
    QTest::newRow("comma") << u"昼食,会議"_s << QStringList{u"2023年02月01日"_s};
    QTest::newRow("full-width comma") << u"１，２"_s << QStringList{u"2023年02月02日"_s};
    QTest::newRow("line break") << u"朝\n会議"_s << QStringList{u"2023年02月03日"_s};
    // A typed stored form is a text of its own: it does not find the comma.
    QTest::newRow("stored form typed itself") << u"昼食#$%&会議"_s << QStringList{};
    QTest::newRow("no match on a trail byte") << u"A"_s << QStringList{u"2023年02月05日"_s};
    QTest::newRow("no match across characters") << u"ア"_s << QStringList{u"2023年02月04日"_s};
    // Day 31's schedule is lower-case "abc", so nothing matches.
    QTest::newRow("case and width are exact") << u"ABC"_s << QStringList{};
    QTest::newRow("full-width letters") << u"ＡＢＣ"_s << QStringList{u"2023年01月31日"_s};
}

void NoteSearchTest::keywords()
{
    QFETCH(QString, keywordText);
    QFETCH(QStringList, entries);
    // Both folders must give the same list, whichever way the search finds the keywords.
    for (const QString &folder : {m_dir.path(), m_otherWay.path()}) {
        const SearchResult result = NoteSearch::search(folder, keywordText);
        QStringList listed;
        for (const SearchHit &hit : result.hits) {
            listed << hit.entry;
            // The list shows the day the hit opens.
            QCOMPARE(hit.entry, hit.date.toString(u"yyyy年MM月dd日"_s));
        }
        QCOMPARE(listed, entries);
    }
}

void NoteSearchTest::skipsWhatIsNoMonthFile()
{
    const QStringList files = NoteSearch::listFiles(m_dir.path());
    QVERIFY(!files.contains(u"Bak"_s));
    // "202412" is not in the folder, so reading it fails.
    NoteSearch search(m_dir.path(), u"会議"_s);
    // A file that went away after the folder was listed cannot be read.
    const SearchResult result = search.search(files + QStringList{u"202412"_s});
    // The nine skipped files are the six rejected names, the short 202303, the misplaced-marker
    // 202210 and the missing 202412.
    QCOMPARE(result.skipped, 9);
    for (const SearchHit &hit : result.hits)
        QVERIFY2(hit.date.year() >= 2021 && hit.date.year() <= 2023, qPrintable(hit.entry));
}

// The list is read from the folder's entries: links, hidden names, folders and pipes as QDir takes them.
void NoteSearchTest::listsWhatQDirListsAsFiles()
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    // The expected order is case-sensitive, so Zeta sorts before alpha. The hidden name, the Bak
    // folder, the link to it, the broken link and the pipe are left out, while the link to a file
    // is kept.
    for (const QString &name : {u"202302"_s, u"202301"_s, u".hidden"_s, u"Zeta"_s, u"alpha"_s, u"月"_s})
        writeFile(folder + u'/' + name, {u"x"_s});
    QVERIFY(QDir(folder).mkpath(u"Bak"_s));
    QVERIFY(QFile::link(folder + u"/202301"_s, folder + u"/linked"_s));
    QVERIFY(QFile::link(folder + u"/Bak"_s, folder + u"/folderLink"_s));
    QVERIFY(QFile::link(folder + u"/gone"_s, folder + u"/broken"_s));
    QCOMPARE(::mkfifo(QFile::encodeName(folder + u"/pipe"_s).constData(), 0600), 0);

    const QStringList listed = NoteSearch::listFiles(folder);
    QCOMPARE(listed, QDir(folder).entryList(QDir::Files, QDir::Name));
    QCOMPARE(listed, (QStringList{u"202301"_s, u"202302"_s, u"Zeta"_s, u"alpha"_s, u"linked"_s, u"月"_s}));
    // A folder that does not exist gives an empty list rather than an error.
    QVERIFY(NoteSearch::listFiles(folder + u"/missing"_s).isEmpty());
}

void NoteSearchTest::tipShowsTheMatchingNotes()
{
    const SearchResult result = NoteSearch::search(m_dir.path(), u"会議"_s);
    // For 会議 the hits run Feb 03, Feb 01, Jan 12, so index 2 is the day that matches in all three
    // fields.
    QCOMPARE(result.hits.at(2).entry, u"2023年01月12日"_s);
    // Every matching line of the day, unescaped, in the file's order.
    QCOMPARE(result.hits.at(2).noteText(), u"会議\n会議資料\n会議は長い\n会議日《2《"_s);
    // The line break typed in Feb 3's schedule comes back unescaped.
    QCOMPARE(result.hits.at(0).noteText(), u"朝\n会議"_s);

    QTemporaryDir dir;
    const QString longNote = QString(300, u'長') + u"会議"_s;
    // The schedule of 302 characters comes first, so the tip is its first 200 characters, and none
    // of the 100 diary repeats appear in it.
    writeFile(dir.path() + u"/203001"_s, monthLines({{1, longNote, u"会議,"_s.repeated(100), {}}}));
    const SearchResult many = NoteSearch::search(dir.path(), u"会議"_s);
    QCOMPARE(many.hits.size(), 1);
    QCOMPARE(many.hits.at(0).noteText(), longNote.left(200));
}

void NoteSearchTest::keywordSplit_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("k1");
    QTest::addColumn<QString>("k2");
    // A single word becomes both keywords.
    QTest::newRow("one word") << u"会議"_s << u"会議"_s << u"会議"_s;
    // halfWidthSpaces turns the full-width space into an ordinary one before the split.
    QTest::newRow("full-width space splits") << u"会議　資料"_s << u"会議"_s << u"資料"_s;
    // Only the first space splits, so the second keyword keeps the other space.
    QTest::newRow("two spaces") << u"会議  資料"_s << u"会議"_s << u" 資料"_s;
}

void NoteSearchTest::keywordSplit()
{
    QFETCH(QString, typed);
    QFETCH(QString, k1);
    QFETCH(QString, k2);
    const auto keywords = NoteSearch::splitKeywords(NoteSearch::halfWidthSpaces(typed));
    QCOMPARE(keywords[0], k1);
    QCOMPARE(keywords[1], k2);
}

// Files the Windows version or a hand edit left: the search must list each note under the day the calendar shows it.
void NoteSearchTest::handMadeFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("tip");

    QStringList month = monthLines({{1, {}, u"会議"_s, {}}, {2, u"昼"_s, {}, {}}, {6, {}, {}, u"会議日《1《"_s}});
    QStringList loneLf = month;
    // A lone LF inside day 1's schedule must not shift the lines that follow it.
    loneLf[1] = u"朝\n夕"_s;
    QStringList loneCr = month;
    loneCr[1] = u"朝\r夕"_s;
    QStringList both = month;
    // Followed by the CR LF that rawMonth adds, this gives the bytes LF CR CR LF inside one line.
    both[3] = u"\n\r"_s;
    QTest::newRow("lone LF in the schedule before")
        << rawMonth(loneLf) << QStringList{u"2024年01月06日"_s, u"2024年01月01日"_s} << u"会議"_s;
    QTest::newRow("lone CR in the schedule before")
        << rawMonth(loneCr) << QStringList{u"2024年01月06日"_s, u"2024年01月01日"_s} << u"会議"_s;
    QTest::newRow("LF CR inside day 2's schedule")
        << rawMonth(both) << QStringList{u"2024年01月06日"_s, u"2024年01月01日"_s} << u"会議"_s;
    QStringList unterminated = month.mid(0, 63);
    unterminated[62] = u"会議"_s;
    QTest::newRow("last line without CR LF")
        << rawMonth(unterminated).chopped(2) << QStringList{u"2024年01月31日"_s, u"2024年01月01日"_s} << u"会議"_s;
    // The older 63-line layout is read, but it has no day settings, so day 6 is missing from the
    // list.
    QTest::newRow("older layout of 63 lines")
        << rawMonth(month.mid(0, 63)) << QStringList{u"2024年01月01日"_s} << u"会議"_s;
    // These line counts, a line inserted before the marker, LF-only endings and an empty file are
    // all rejected: nothing is listed and one file is counted as skipped.
    QTest::newRow("62 lines") << rawMonth(month.mid(0, 62)) << QStringList{} << QString();
    QTest::newRow("125 lines") << rawMonth(month.mid(0, 125)) << QStringList{} << QString();
    QStringList shifted = month;
    shifted.insert(1, QString());
    QTest::newRow("one line too many before the marker") << rawMonth(shifted) << QStringList{} << QString();
    QTest::newRow("lone LF line ends only") << rawMonth(month).replace("\r\n", "\n") << QStringList{} << QString();
    QTest::newRow("empty file") << QByteArray() << QStringList{} << QString();
}

void NoteSearchTest::handMadeFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, entries);
    QFETCH(QString, tip);
    QTemporaryDir dir;
    QFile file(dir.path() + u"/202401"_s);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
    file.close();

    const SearchResult result = NoteSearch::search(dir.path(), u"会議"_s);
    QStringList listed;
    for (const SearchHit &hit : result.hits)
        listed << hit.entry;
    QCOMPARE(listed, entries);
    // A file counts as skipped exactly when it gives no hits.
    QCOMPARE(result.skipped, entries.isEmpty() ? 1 : 0);
    if (!entries.isEmpty())
        QCOMPARE(result.hits.last().noteText(), tip);
}

QTEST_GUILESS_MAIN(NoteSearchTest)
#include "NoteSearchTest.moc"
