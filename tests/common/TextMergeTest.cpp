/*
 * Tests a three-way text merge, its list form, and the recognition of conflict-copy file names.
 * Each `*_data` slot fills rows of inputs and expected results, and the slot of the same name
 * without the suffix fetches and checks them against `TextMerge::merge`, its uncertain-base form,
 * `mergeList`, or `ConflictCopy::originalName` and `isCopy`. `merge` also merges its own result
 * again to show that nothing is added twice. `replicasTypingAlternately` runs two seeded replicas
 * through 400 rounds of typing and saving. `copiesOfOneFile` checks the folder scan against real
 * files in a temporary directory.
 */
#include "common/TextMerge.h"
#include "common/ConflictCopy.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// QTest runs these private slots in declaration order, calling each `*_data` slot before its
// partner so that the partner runs once per row.
class TextMergeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void merge_data();
    void merge();
    void storedLineBreaks();
    void uncertainBase_data();
    void uncertainBase();
    void replicasTypingAlternately();
    void mergeList_data();
    void mergeList();
    void conflictCopyNames_data();
    void conflictCopyNames();
    void copiesOfOneFile();
};

namespace {

// Both versions of a place both sides changed differently, as the merge marks them.
QString marked(const QString &ours, const QString &theirs)
{
    // For ours "B1" and theirs "B2" this gives "B1", a line break, the separator, a line break,
    // "B2", a line break and the end marker. Unchanged lines around the conflict are added by each
    // row itself.
    return ours + u'\n' + TextMerge::kSeparator + u'\n' + theirs + u'\n' + TextMerge::kEnd;
}

} // namespace

void TextMergeTest::merge_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("ours");
    QTest::addColumn<QString>("theirs");
    QTest::addColumn<QString>("merged");
    // Whether the merge reported a place both sides changed differently, independent of what the
    // text shows.
    QTest::addColumn<bool>("conflicted");
    QTest::newRow("nobody changed it") << u"a"_s << u"a"_s << u"a"_s << u"a"_s << false;
    QTest::newRow("changed here") << u"a"_s << u"会議"_s << u"a"_s << u"会議"_s << false;
    QTest::newRow("changed there") << u"a"_s << u"a"_s << u"歯医者"_s << u"歯医者"_s << false;
    QTest::newRow("both the same change") << u"a"_s << u"会議"_s << u"会議"_s << u"会議"_s << false;
    // Both sides insert at the same spot after 今日は; the expected text keeps ours before theirs
    // instead of marking a conflict.
    QTest::newRow("additions at one place in a line")
        << u"今日は"_s << u"今日は晴れ"_s << u"今日は雨"_s << u"今日は晴れ雨"_s << false;
    // Insertions in different words of one line merge cleanly, so the merge works below whole
    // lines.
    QTest::newRow("additions at two places in one long line")
        << u"alpha beta gamma delta"_s << u"alpha beta NEW1 gamma delta"_s << u"alpha NEW2 beta gamma delta"_s
        << u"alpha NEW2 beta NEW1 gamma delta"_s << false;
    QTest::newRow("additions in two lines")
        << u"朝\n夜"_s << u"朝ごはん\n夜"_s << u"朝\n夜ごはん"_s << u"朝ごはん\n夜ごはん"_s << false;
    QTest::newRow("new lines at one place") << u"a\nz"_s << u"a\nb\nz"_s << u"a\nc\nz"_s << u"a\nb\nc\nz"_s << false;
    QTest::newRow("lines added at the end") << u"a"_s << u"a\nb"_s << u"a\nc"_s << u"a\nb\nc"_s << false;
    QTest::newRow("deleted here, added there")
        << u"one\ntwo\nthree"_s << u"one\nthree"_s << u"one\ntwo\nthree\nfour"_s << u"one\nthree\nfour"_s << false;
    QTest::newRow("deleted on both sides") << u"a b c"_s << u"a c"_s << u"a c"_s << u"a c"_s << false;
    QTest::newRow("a deleted word beside an added one")
        << u"a b c"_s << u"a c"_s << u"a b c d"_s << u"a c d"_s << false;
    // A side that empties the text wins when the other side left the base unchanged.
    QTest::newRow("emptied here only") << u"a"_s << QString() << u"a"_s << QString() << false;
    // The lines share 会議は, yet the conflict spans each whole version, not only the differing
    // digits.
    QTest::newRow("the same words changed differently")
        << u"会議は10時"_s << u"会議は11時"_s << u"会議は9時"_s << marked(u"会議は11時"_s, u"会議は9時"_s) << true;
    QTest::newRow("a line changed differently between others")
        << u"a\nb\nc"_s << u"a\nB1\nc"_s << u"a\nB2\nc"_s << u"a\n"_s + marked(u"B1"_s, u"B2"_s) + u"\nc"_s << true;
    // Ours is empty, so the marked text starts directly with the separator and has no line for our
    // side.
    QTest::newRow("emptied here, changed there")
        << u"a"_s << QString() << u"歯医者"_s << TextMerge::kSeparator + u"\n歯医者\n"_s + TextMerge::kEnd << true;
    // Theirs already holds our addition; the result equals theirs without a second "b".
    QTest::newRow("a merge merged again") << u"a"_s << u"a b"_s << u"a b c"_s << u"a b c"_s << false;
    QTest::newRow("ours holds theirs and more") << u"a"_s << u"a x b"_s << u"a b"_s << u"a x b"_s << false;
    QTest::newRow("characters only CP932 holds") << u"①髙"_s << u"①髙②"_s << u"ⅰ①髙"_s << u"ⅰ①髙②"_s << false;
    // The emoji is a surrogate pair in UTF-16; additions on each side must land outside it, never
    // between its halves.
    QTest::newRow("characters beyond the BMP") << u"😀"_s << u"😀a"_s << u"b😀"_s << u"b😀a"_s << false;
    // With no base, lines common to both sides are kept once, followed by each side's remaining
    // lines.
    QTest::newRow("no base: lines both hold kept once")
        << QString() << u"会議\n歯医者"_s << u"会議\n買い物"_s << u"会議\n歯医者\n買い物"_s << false;
    // Although theirs' words also appear in ours in the same order, the expected result does not
    // scatter them through our line; each line stays whole.
    QTest::newRow("no base: words in the same order by chance")
        << QString() << u"on two while one ends"_s << u"on one"_s << u"on one\non two while one ends"_s << false;
    QTest::newRow("lines added between and after")
        << u"朝\n夜"_s << u"朝\n昼\n夜"_s << u"朝\n夜\n深夜"_s << u"朝\n昼\n夜\n深夜"_s << false;
}

void TextMergeTest::merge()
{
    QFETCH(QString, base);
    QFETCH(QString, ours);
    QFETCH(QString, theirs);
    QFETCH(QString, merged);
    QFETCH(bool, conflicted);
    // The expected text must match exactly, conflict markers included.
    const TextMerge::Result result = TextMerge::merge(base, ours, theirs);
    QCOMPARE(result.text, merged);
    QCOMPARE(result.conflicted, conflicted);
    // Merging the result again with either side adds nothing.
    QCOMPARE(TextMerge::merge(base, result.text, theirs).text, result.text);
    // Only rows without a conflict are merged again with the result in the theirs position.
    if (!conflicted)
        QCOMPARE(TextMerge::merge(base, ours, result.text).text, result.text);
}

void TextMergeTest::storedLineBreaks()
{
    // A month field keeps its line breaks as a marker of the stored form, and references as &#N;.
    const QString br = u"&%$#"_s;
    // The fourth argument is the line break to split and join on; each side adds a reference on a
    // different line, so both changes apply.
    const TextMerge::Result result =
        TextMerge::merge(u"朝"_s + br + u"夜"_s, u"朝&#128512;"_s + br + u"夜"_s, u"朝"_s + br + u"夜&#128512;"_s, br);
    QCOMPARE(result.text, u"朝&#128512;"_s + br + u"夜&#128512;"_s);
    QVERIFY(!result.conflicted);
    const TextMerge::Result both = TextMerge::merge(u"x"_s, u"y"_s, u"z"_s, br);
    // With that break, the conflict markers are joined by it instead of "\n"; all three one-line
    // texts differ, so this conflicts.
    QCOMPARE(both.text, u"y"_s + br + TextMerge::kSeparator + br + u"z"_s + br + TextMerge::kEnd);
}

// With `Base::Uncertain` the third text is a copy whose history relative to the base is unknown,
// so a word missing from it is not taken as a deletion.
void TextMergeTest::uncertainBase_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("ours");
    QTest::addColumn<QString>("copy");
    QTest::addColumn<QString>("merged");
    QTest::addColumn<bool>("conflicted");
    // With a certain base this would delete "b"; here it stays.
    QTest::newRow("what the copy lacks stays") << u"a b"_s << u"a b"_s << u"a"_s << u"a b"_s << false;
    QTest::newRow("what the copy added comes in") << u"a"_s << u"a"_s << u"a c"_s << u"a c"_s << false;
    QTest::newRow("both added to a true ancestor")
        << u"日記"_s << u"日記\n晴れ"_s << u"日記\n雨"_s << u"日記\n晴れ\n雨"_s << false;
    // The copy may never have had our word: both stand.
    QTest::newRow("the copy has other words where we have ours")
        << u"日記\n晴れ"_s << u"日記\n晴れ"_s << u"日記\n雨"_s << u"日記\n晴れ\n雨"_s << false;
    // The copy's "b" is kept together with the "." that stood before it, giving "x.a.b".
    QTest::newRow("words of a copy keep what stood between them")
        << u"x.a"_s << u"x.a"_s << u"x.b"_s << u"x.a.b"_s << false;
}

void TextMergeTest::uncertainBase()
{
    QFETCH(QString, base);
    QFETCH(QString, ours);
    QFETCH(QString, copy);
    QFETCH(QString, merged);
    QFETCH(bool, conflicted);
    // The break is given explicitly so that the base mode can be passed as the fifth argument.
    const TextMerge::Result result = TextMerge::merge(base, ours, copy, u"\n"_s, TextMerge::Base::Uncertain);
    QCOMPARE(result.text, merged);
    QCOMPARE(result.conflicted, conflicted);
}

// Two computers type words into one note at random places, each unaware of the other's last words; their files
// meet after every round as a sync engine brings them. Both must end alike, every word once.
void TextMergeTest::replicasTypingAlternately()
{
    // One side of the simulated sync; `synced` serves as the merge base when its file has changed.
    struct Replica
    {
        QString synced; // the file as this side last read or wrote it
        QString text;   // what this side shows, typed words included
    };
    // A fixed seed makes every run type the same words at the same places, so a failure
    // reproduces.
    QRandomGenerator random(20261213);
    int next = 0;
    QStringList typed;
    const auto type = [&](Replica &replica) {
        // The counter makes every word unique, which the final count relies on.
        const QString word = (random.bounded(2) == 0 ? u"語"_s : u"w"_s) + QString::number(next++);
        typed.append(word);
        // At a random place between words: before a space or a line break, or at either end.
        QList<qsizetype> places{0, replica.text.size()};
        for (qsizetype i = 0; i < replica.text.size(); ++i) {
            if (replica.text[i] == u' ' || replica.text[i] == u'\n')
                places.append(i);
        }
        const qsizetype at = places[random.bounded(int(places.size()))];
        const QString gap = random.bounded(4) == 0 ? u"\n"_s : u" "_s;
        // At index 0 the word comes first and its gap follows it. An empty text offers only index
        // 0, so the first word is followed by its gap.
        replica.text.insert(at, at == 0 ? word + gap : gap + word);
    };
    // A save meets the file: unchanged since read or written, it is replaced; changed, the typing is merged in.
    const auto save = [](Replica &replica, QString &file) {
        // A file that differs from what this side last synced was written by the other side, so
        // our typing is merged into it, with `synced` as the base.
        if (file != replica.synced) {
            const TextMerge::Result merged = TextMerge::merge(replica.synced, replica.text, file);
            QVERIFY2(!merged.conflicted, qPrintable(merged.text));
            replica.text = merged.text;
        }
        // After every save the file, the shown text and `synced` are equal, which the next round
        // relies on.
        file = replica.text;
        replica.synced = replica.text;
    };
    Replica a;
    Replica b;
    QString fileA;
    QString fileB;
    for (int round = 0; round < 400; ++round) {
        const int wordsA = random.bounded(3);
        const int wordsB = random.bounded(3);
        for (int i = 0; i < wordsA; ++i)
            type(a);
        for (int i = 0; i < wordsB; ++i)
            type(b);
        // The side that saves first is picked at random each round, so both orders are exercised.
        Replica &first = random.bounded(2) == 0 ? a : b;
        Replica &second = &first == &a ? b : a;
        QString &firstFile = &first == &a ? fileA : fileB;
        QString &secondFile = &first == &a ? fileB : fileA;
        // `firstFile` still equals `first.synced` from the previous round, so this save just
        // writes. The second save merges first's words into second's, and the third brings
        // second's words back to first.
        save(first, firstFile);
        secondFile = firstFile;
        save(second, secondFile);
        firstFile = secondFile;
        save(first, firstFile);
        // After the three saves, both sides show the same text and hold the same file.
        QCOMPARE(a.text, b.text);
        QCOMPARE(fileA, fileB);
    }
    QHash<QString, int> found;
    // Splitting on runs of spaces and line breaks yields the words alone.
    static const QRegularExpression gaps(u"[ \n]+"_s);
    for (const QString &word : a.text.split(gaps, Qt::SkipEmptyParts))
        ++found[word];
    // Equal counts together with each typed word being found exactly once mean that no word was
    // lost, doubled or invented.
    QCOMPARE(found.size(), typed.size());
    for (const QString &word : std::as_const(typed))
        QVERIFY2(found.value(word) == 1, qPrintable(word));
}

// The same checks as `merge`, applied to lists of names.
void TextMergeTest::mergeList_data()
{
    QTest::addColumn<QStringList>("base");
    QTest::addColumn<QStringList>("ours");
    QTest::addColumn<QStringList>("theirs");
    QTest::addColumn<QStringList>("merged");
    QTest::addColumn<bool>("conflicted");
    const QStringList base{u"山田"_s};
    QTest::newRow("added here") << base << QStringList{u"山田"_s, u"佐藤"_s} << base
                                << QStringList{u"山田"_s, u"佐藤"_s} << false;
    QTest::newRow("removed there") << base << base << QStringList{} << QStringList{} << false;
    QTest::newRow("added on both sides") << base << QStringList{u"山田"_s, u"佐藤"_s}
                                         << QStringList{u"山田"_s, u"鈴木"_s}
                                         << QStringList{u"山田"_s, u"佐藤"_s, u"鈴木"_s} << false;
    // Our removal of 山田 and their addition of 鈴木 both apply.
    QTest::newRow("removed here, added there")
        << base << QStringList{} << QStringList{u"山田"_s, u"鈴木"_s} << QStringList{u"鈴木"_s} << false;
    // Both replacements are kept, and the merge reports a conflict.
    QTest::newRow("replaced differently")
        << base << QStringList{u"佐藤"_s} << QStringList{u"鈴木"_s} << QStringList{u"佐藤"_s, u"鈴木"_s} << true;
    // With no base, the same names in another order are not duplicated; our order is kept.
    QTest::newRow("the same person added in another order")
        << QStringList{} << QStringList{u"佐藤"_s, u"鈴木"_s} << QStringList{u"鈴木"_s, u"佐藤"_s}
        << QStringList{u"佐藤"_s, u"鈴木"_s} << false;
}

void TextMergeTest::mergeList()
{
    QFETCH(QStringList, base);
    QFETCH(QStringList, ours);
    QFETCH(QStringList, theirs);
    QFETCH(QStringList, merged);
    QFETCH(bool, conflicted);
    const TextMerge::ListResult result = TextMerge::mergeList(base, ours, theirs);
    QCOMPARE(result.items, merged);
    QCOMPARE(result.conflicted, conflicted);
}

// A conflict-copy name maps to the name it copies; any other name maps to an empty string.
void TextMergeTest::conflictCopyNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("original");
    QTest::newRow("Syncthing") << u"202612.sync-conflict-20261213-101010-ABCDEFG"_s << u"202612"_s;
    // The mark sits before the last extension, and the original rejoins the parts around it.
    QTest::newRow("Syncthing, a dot in the name") << u"v1.sync-conflict-20261213-101010-ABCDEFG.2"_s << u"v1.2"_s;
    QTest::newRow("Nextcloud") << u"202612 (conflicted copy 2026-12-13 101010)"_s << u"202612"_s;
    QTest::newRow("Nextcloud with a user") << u"会議 (conflicted copy yuki 2026-12-13 101010)"_s << u"会議"_s;
    QTest::newRow("Dropbox") << u"202612 (host's conflicted copy 2026-12-13)"_s << u"202612"_s;
    QTest::newRow("Dropbox, second copy") << u"会議 (PC's conflicted copy 2026-12-13 (1))"_s << u"会議"_s;
    QTest::newRow("a month file") << u"202612"_s << QString();
    // The words without the date part do not make a copy name.
    QTest::newRow("a page named like a copy") << u"会議 (conflicted copy)"_s << QString();
    // Only an uppercase device id is accepted.
    QTest::newRow("a lowercase device id") << u"202612.sync-conflict-20261213-101010-abcdefg"_s << QString();
    // A mark with nothing before it gives no original, so it is not a copy.
    QTest::newRow("nothing before the mark") << u".sync-conflict-20261213-101010-ABCDEFG"_s << QString();
}

void TextMergeTest::conflictCopyNames()
{
    QFETCH(QString, name);
    QFETCH(QString, original);
    QCOMPARE(ConflictCopy::originalName(name), original);
    // `isCopy` must hold exactly when `originalName` finds a name.
    QCOMPARE(ConflictCopy::isCopy(name), !original.isEmpty());
}

void TextMergeTest::copiesOfOneFile()
{
    QTemporaryDir dir;
    // The original itself, a copy of another month and two copies of 202612; only the two copies
    // should be found.
    const QStringList names{u"202612"_s, u"202611.sync-conflict-20261213-101010-ABCDEFG"_s,
                            u"202612 (conflicted copy 2026-12-13 101010)"_s,
                            u"202612.sync-conflict-20261213-101010-ABCDEFG"_s};
    for (const QString &name : names) {
        QFile file(dir.path() + u'/' + name);
        // Opening for writing creates an empty file, which `QFile` closes when it goes out of
        // scope.
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // A directory named like a copy must not be reported.
    QVERIFY(QDir().mkdir(dir.path() + u"/202612.sync-conflict-20261214-101010-ABCDEFG"_s));
    // Full paths are expected, in this order.
    QCOMPARE(ConflictCopy::copiesOf(dir.path(), u"202612"_s),
             (QStringList{dir.path() + u"/202612 (conflicted copy 2026-12-13 101010)"_s,
                          dir.path() + u"/202612.sync-conflict-20261213-101010-ABCDEFG"_s}));
}

// A `QCoreApplication` suffices; no widgets are used.
QTEST_GUILESS_MAIN(TextMergeTest)
#include "TextMergeTest.moc"
