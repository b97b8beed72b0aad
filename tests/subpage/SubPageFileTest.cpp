/*
 * Tests the subpage file format through SubPageFile: toLines and fromLines convert between a
 * SubPage (persons, text and five reserved texts) and the lines between markers <0> to <A>, while
 * save and load keep those lines on disk. Each slot ending in _data fills the row table of the
 * slot of the same name, which fetches its columns. The helpers build the header, each marker and
 * the tail of empty sections every freshly written page ends with, so expectations are written as
 * line lists.
 */
#include "subpage/SubPageFile.h"
#include "PageToString.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// First line of every written page; reading skips it whatever it holds.
const QString kHeader = u"omTavo SubFile Ver.17"_s;

// Builds a marker line: ten dashes, the section character in angle brackets, ten dashes, so
// marker('A') gives ----------<A>----------.
QString marker(char section)
{
    return u"----------<"_s + QChar::fromLatin1(section) + u">----------"_s;
}

// Everything from marker <2> on, for a page whose reserved sections are empty.
QStringList emptyTail()
{
    QStringList lines;
    // Nine markers each followed by one empty line make eighteen lines; with header, <0>, <1> and
    // one empty text line that gives the 22 of a new page.
    for (char section : {'2', '3', '4', '5', '6', '7', '8', '9', 'A'})
        lines << marker(section) << QString();
    return lines;
}

// Shorthand for a page where only the text is set; persons and reserved keep their defaults.
SubPage pageWithText(const QString &text)
{
    SubPage page;
    page.text = text;
    return page;
}

} // namespace

class SubPageFileTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newPageIsTwentyTwoLines();
    void fullPageLayout();
    void readBack_data();
    void readBack();
    void reading_data();
    void reading();
    void sectionSevenIsGoneAfterOneSave();
    void savedBytesAreCp932WithCrLf();
    void loadRefuses_data();
    void loadRefuses();
    void saveIntoMissingFolderFails();
    void saveKeepsTheFileMode_data();
    void saveKeepsTheFileMode();
    void longPageLoadsInLinearTime();
};

void SubPageFileTest::newPageIsTwentyTwoLines()
{
    // An empty page still writes every marker: the text, even empty, takes one line after <1>,
    // while no persons take no lines between <0> and <1>.
    const QStringList expected = QStringList{kHeader, marker('0'), marker('1'), QString()} + emptyTail();
    QCOMPARE(expected.size(), 22);
    QCOMPARE(SubPageFile::toLines(SubPage{}), expected);
}

void SubPageFileTest::fullPageLayout()
{
    SubPage page;
    page.persons = QStringList{u"山田太郎 [会社:営業]"_s, u"鈴木花子 [友人:大学]"_s};
    page.text = u"一行目\n\n三行目"_s;
    // The five reserved texts go under markers <2> to <6>; a trailing break in one shows as an
    // extra empty line, and an empty one as a single empty line.
    page.reserved = {u"二"_s, QString(), u"四\n"_s, QString(), u"六"_s};

    const QStringList expected{kHeader,
                               marker('0'),
                               u"山田太郎 [会社:営業]"_s,
                               u"鈴木花子 [友人:大学]"_s,
                               marker('1'),
                               u"一行目"_s,
                               QString(),
                               u"三行目"_s,
                               marker('2'),
                               u"二"_s,
                               marker('3'),
                               QString(),
                               marker('4'),
                               u"四"_s,
                               QString(),
                               marker('5'),
                               QString(),
                               marker('6'),
                               u"六"_s,
                               marker('7'),
                               QString(),
                               marker('8'),
                               QString(),
                               marker('9'),
                               QString(),
                               marker('A'),
                               QString()};
    // The layout must hold both ways: writing gives these lines, and reading them gives back the
    // same page.
    QCOMPARE(SubPageFile::toLines(page), expected);
    QCOMPARE(SubPageFile::fromLines(expected), page);
}

// What the editor holds, written and read back.
void SubPageFileTest::readBack_data()
{
    // Rows pair the page written by toLines with the page fromLines must return; where they differ
    // the format cannot keep the difference.
    QTest::addColumn<SubPage>("written");
    QTest::addColumn<SubPage>("read");

    // Adds a row whose page must come back unchanged.
    const auto same = [](const QString &name, const SubPage &page) { QTest::newRow(qPrintable(name)) << page << page; };
    same(u"empty middle line kept"_s, pageWithText(u"a\n\nc"_s));
    same(u"trailing line break kept"_s, pageWithText(u"a\nb\n"_s));
    same(u"two trailing line breaks kept"_s, pageWithText(u"a\n\n"_s));
    same(u"blank-only line is not empty"_s, pageWithText(u" \nb"_s));

    // A leading empty text line is lost: \nb comes back as b.
    QTest::newRow("leading empty line dropped") << pageWithText(u"\nb"_s) << pageWithText(u"b"_s);
    // Text of breaks only reads back as an empty page, the same as a new one.
    QTest::newRow("only line breaks read back empty") << pageWithText(u"\n\n"_s) << SubPage{};
    // CR LF and a lone CR each count as one break, so a\r\nb\rc reads as the lines a, b, c.
    QTest::newRow("CR LF from outside is one break") << pageWithText(u"a\r\nb\rc"_s) << pageWithText(u"a\nb\nc"_s);

    // Typed lines that look like a marker, or like the form such a line is written in, come back as typed.
    same(u"text line equal to marker <2>"_s, pageWithText(u"before\n----------<2>----------\nafter"_s));
    // Lines already in the written-out form must also come back as typed, so that form is itself
    // written differently when typed.
    same(u"text lines in written-out form"_s,
         pageWithText(u"&#45;---------<2>----------\n&#38;#45;---------<3>----------\n&#45;-- &#38;"_s));
    // Marker-like lines in the persons and in reserved[4], the text under <6>, must be kept as
    // well.
    SubPage markedPerson;
    markedPerson.persons = QStringList{u"----------<1>----------"_s, u"p"_s};
    markedPerson.reserved[4] = u"----------<7>----------"_s;
    same(u"person and reserved line equal to a marker"_s, markedPerson);

    SubPage persons;
    // An empty person line is dropped on reading, so persons never come back with empty entries.
    persons.persons = QStringList{u"山田太郎 [会社:営業]"_s, QString(), u"鈴木花子 [友人:大学]"_s};
    SubPage personsRead;
    personsRead.persons = QStringList{u"山田太郎 [会社:営業]"_s, u"鈴木花子 [友人:大学]"_s};
    QTest::newRow("empty person dropped") << persons << personsRead;

    SubPage reserved;
    // Reserved texts read like the main text: the leading break of \nx is lost, the trailing one
    // of y\n is kept.
    reserved.reserved = {u"\nx"_s, u"y\n"_s, u"z"_s, QString(), u"w"_s};
    SubPage reservedRead = reserved;
    reservedRead.reserved[0] = u"x"_s;
    QTest::newRow("reserved sections as texts") << reserved << reservedRead;
}

void SubPageFileTest::readBack()
{
    QFETCH(SubPage, written);
    QFETCH(SubPage, read);
    // Each of the eleven markers must appear exactly once, which only holds if marker-like content
    // is written in another form.
    const QStringList lines = SubPageFile::toLines(written);
    for (const char section : {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'A'})
        QCOMPARE(lines.count(marker(section)), 1);
    QCOMPARE(SubPageFile::fromLines(lines), read);
}

// Files not as this program writes them.
void SubPageFileTest::reading_data()
{
    // Rows give lines as found on disk and the page fromLines must make of them.
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<SubPage>("page");

    QTest::newRow("header and marker <0> only") << QStringList{kHeader, marker('0')} << SubPage{};

    SubPage persons;
    persons.persons = QStringList{u"p1"_s, u"p2"_s};
    // Without <1>, every line after <0> is a person, and the empty one is dropped.
    QTest::newRow("no marker <1>: persons run to the end")
        << QStringList{kHeader, marker('0'), u"p1"_s, QString(), u"p2"_s} << persons;

    SubPage runOn = pageWithText(u"t"_s);
    runOn.reserved[0] = u"two\n"_s + marker('4') + u"\nfour"_s;
    // Sections end only at the next marker in order: after <2> only <3> ends it, so <4> and four
    // join two as reserved[0].
    QTest::newRow("no marker <3>: <2> takes the rest, later markers as text")
        << QStringList{kHeader, marker('0'), marker('1'), u"t"_s, marker('2'), u"two"_s, marker('4'), u"four"_s}
        << runOn;

    // The text ends only at <2>, so the earlier <3> and b stay text.
    QTest::newRow("marker out of order in the text")
        << QStringList{kHeader, marker('0'), marker('1'), u"a"_s, marker('3'), u"b"_s, marker('2')}
        << pageWithText(u"a\n"_s + marker('3') + u"\nb"_s);

    // The first two lines are skipped whatever they hold, so neither the version nor a missing <0>
    // matters.
    QTest::newRow("header content plays no part")
        << QStringList{u"omTavo SubFile Ver.99"_s, u"anything"_s, marker('1'), u"t"_s} << pageWithText(u"t"_s);

    SubPage headless;
    headless.persons = QStringList{u"p2"_s};
    headless.text = u"t"_s;
    // Without a header, <0> and p1 fill the two skipped places and only p2 is a person.
    QTest::newRow("header missing loses two lines")
        << QStringList{marker('0'), u"p1"_s, u"p2"_s, marker('1'), u"t"_s} << headless;

    // A marker must match the whole line: with a trailing blank it is not <1>, so it and t become
    // persons.
    QTest::newRow("marker with trailing blank is text")
        << QStringList{kHeader, marker('0'), marker('1') + u" "_s, u"t"_s} << [] {
               SubPage page;
               page.persons = QStringList{marker('1') + u" "_s, u"t"_s};
               return page;
           }();
}

void SubPageFileTest::reading()
{
    QFETCH(QStringList, lines);
    QFETCH(SubPage, page);
    QCOMPARE(SubPageFile::fromLines(lines), page);
}

void SubPageFileTest::sectionSevenIsGoneAfterOneSave()
{
    // Lines under <7> to <A> and after <A> are not kept: reading and writing again gives exactly a
    // fresh save of the same page.
    QStringList lines = SubPageFile::toLines(pageWithText(u"t"_s));
    const QStringList written = lines;
    for (char section : {'7', '8', '9', 'A'})
        lines.insert(lines.indexOf(marker(section)) + 1, u"from elsewhere "_s + QChar::fromLatin1(section));
    lines.append(u"after <A>"_s);
    QCOMPARE(SubPageFile::toLines(SubPageFile::fromLines(lines)), written);
}

void SubPageFileTest::savedBytesAreCp932WithCrLf()
{
    QTemporaryDir dir;
    // A non-Latin file name must work; the file must be CP932 with CR LF after every line, the
    // last included.
    const QString path = dir.filePath(u"2026年05月03日_--時--分_日記"_s);
    SubPage page;
    page.persons = QStringList{u"山田太郎 [会社:営業]"_s};
    page.text = u"日記です\n"_s;
    QString error;
    QVERIFY2(SubPageFile::save(path, page, &error), qPrintable(error));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The text's trailing break gives the empty line right before the tail.
    QByteArray expected = "omTavo SubFile Ver.17\r\n----------<0>----------\r\n"
                          "\x8e\x52\x93\x63\x91\xbe\x98\x59 [\x89\xef\x8e\xd0:\x89\x63\x8b\xc6]\r\n"
                          "----------<1>----------\r\n"
                          "\x93\xfa\x8b\x4c\x82\xc5\x82\xb7\r\n\r\n";
    for (const QString &line : emptyTail())
        expected += line.toLatin1() + "\r\n";
    QCOMPARE(file.readAll(), expected);

    const auto loaded = SubPageFile::load(path, &error);
    QVERIFY2(loaded, qPrintable(error));
    QCOMPARE(*loaded, page);
}

void SubPageFileTest::loadRefuses_data()
{
    QTest::addColumn<QString>("entry"); // what stands at the page's name
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<SubPageFile::LoadStatus>("status");

    // Each row names what to make at the page path, the bytes for a file, and the status load must
    // report.
    QTest::newRow("missing file") << u"nothing"_s << QByteArray() << SubPageFile::LoadStatus::Missing;
    // Neither is a new page: one that took their place would replace them.
    QTest::newRow("folder") << u"folder"_s << QByteArray() << SubPageFile::LoadStatus::Unreadable;
    QTest::newRow("link that leads nowhere") << u"link"_s << QByteArray() << SubPageFile::LoadStatus::Unreadable;
    // A file needs more than one line: empty, the header with its break, or one line without a
    // break are all TooShort.
    QTest::newRow("empty file") << u"file"_s << QByteArray("") << SubPageFile::LoadStatus::TooShort;
    QTest::newRow("header only") << u"file"_s << QByteArray("omTavo SubFile Ver.17\r\n")
                                 << SubPageFile::LoadStatus::TooShort;
    QTest::newRow("one line without break") << u"file"_s << QByteArray("omTavo") << SubPageFile::LoadStatus::TooShort;
}

void SubPageFileTest::loadRefuses()
{
    QFETCH(QString, entry);
    QFETCH(QByteArray, bytes);
    QFETCH(SubPageFile::LoadStatus, status);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"page"_s);
    if (entry == u"file"_s) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    } else if (entry == u"folder"_s) {
        QVERIFY(QDir().mkdir(path));
    } else if (entry == u"link"_s) {
        // The link points at a name in the folder that is never created, so it leads nowhere.
        QVERIFY(QFile::link(dir.filePath(u"gone"_s), path));
    }
    QString error;
    // Starting from Loaded shows that load really set the status.
    SubPageFile::LoadStatus given = SubPageFile::LoadStatus::Loaded;
    QVERIFY(!SubPageFile::load(path, &error, &given));
    QCOMPARE(given, status);
    // The message must name the path.
    QVERIFY(error.contains(path));
}

void SubPageFileTest::saveIntoMissingFolderFails()
{
    QTemporaryDir dir;
    // Sub is never made, so the save must fail, say why and leave no file.
    const QString path = dir.filePath(u"Sub/page"_s);
    QString error;
    QVERIFY(!SubPageFile::save(path, SubPage{}, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFile::exists(path));
}

void SubPageFileTest::saveKeepsTheFileMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("private") << 0600;
    QTest::newRow("shared with the group") << 0640;
    QTest::newRow("read-only") << 0444;
}

void SubPageFileTest::saveKeepsTheFileMode()
{
    QFETCH(int, mode);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"page"_s);
    // The first save creates the file, its mode is then set by hand, and a second save must
    // succeed and leave that mode, 0444 included.
    QVERIFY(SubPageFile::save(path, SubPage{}));
    const QByteArray encoded = QFile::encodeName(path);
    QCOMPARE(::chmod(encoded.constData(), mode_t(mode)), 0);
    QVERIFY(SubPageFile::save(path, pageWithText(u"changed"_s)));
    struct stat info
    {
    };
    QCOMPARE(::stat(encoded.constData(), &info), 0);
    // Only the permission, setuid, setgid and sticky bits are compared; the file type bits are
    // masked off.
    QCOMPARE(int(info.st_mode & 07777), mode);
}

void SubPageFileTest::longPageLoadsInLinearTime()
{
    // 20,000 short lines, 130 kB: joining them by copying the text so far for every line takes many seconds.
    QStringList lines;
    lines.reserve(20000);
    for (int i = 0; i < 20000; ++i)
        lines.append(u"行%1"_s.arg(i % 1000));
    const SubPage page = pageWithText(lines.join(u'\n'));
    QTemporaryDir dir;
    const QString path = dir.filePath(u"page"_s);
    QString error;
    QVERIFY2(SubPageFile::save(path, page, &error), qPrintable(error));

    QElapsedTimer timer;
    timer.start();
    const auto loaded = SubPageFile::load(path, &error);
    const qint64 elapsed = timer.elapsed();
    QVERIFY2(loaded, qPrintable(error));
    QCOMPARE(loaded->text.size(), page.text.size());
    // Two seconds bound the load, which a quadratic join would exceed.
    QVERIFY2(elapsed < 2000, qPrintable(u"%1 ms"_s.arg(elapsed)));
}

QTEST_GUILESS_MAIN(SubPageFileTest)
#include "SubPageFileTest.moc"
