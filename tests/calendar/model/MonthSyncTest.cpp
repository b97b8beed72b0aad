/*
 * Tests how the month store meets a month file that another computer changes through a sync tool.
 * MonthMerge is checked on its own with three-way tables, one field per row. The other tests
 * change files behind a ToldStore's back, by direct writes, renames or fault injection, and then
 * call writeMonth, takeChangesFromDisk, takeLookAgain or MonthConflictCopies::offer. They check
 * the month file, the files in Bak and the boxes ScriptedPrompt recorded. Each test starts from a
 * fresh temporary folder and works on the month file returned by monthFile.
 */
#include "ToldStore.h"
#include "calendar/control/MonthConflictCopies.h"
#include "calendar/model/MonthMerge.h"
#include "common/TextFile.h"
#include "common/TextMerge.h"
#include "support/FileFault.h"
#include "support/TestDoubles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <ctime>
#include <sys/stat.h>
#include <utime.h>

using namespace Qt::StringLiterals;

namespace {

// One field of one day, as a row of the merge table names it.
enum class Field { Schedule, Diary, DayMark };

// Returns a reference so data rows can set the same field in base, ours and theirs. DayMark leaves
// the switch and falls through to the day mark table, so every path returns a field.
QString &fieldOf(MonthTables &tables, Field field, int day)
{
    switch (field) {
    case Field::Schedule:
        return tables.scheduleText[day];
    case Field::Diary:
        return tables.diaryText[day];
    case Field::DayMark:
        break;
    }
    return tables.dayMarkText[day];
}

const QString kBreak = u"&%$#"_s; // a line break inside a stored field

// Both versions of a place both sides changed differently, as a stored field holds them.
QString marked(const QString &ours, const QString &theirs)
{
    // A side that is not empty is followed by a break, so an empty side adds nothing. Worked case:
    // marked of empty and X gives the separator, a break, X, a break and the end marker.
    return (ours.isEmpty() ? ours : ours + kBreak) + TextMerge::kSeparator + kBreak +
           (theirs.isEmpty() ? theirs : theirs + kBreak) + TextMerge::kEnd;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // The sentinel makes a missing file differ from an expected empty one, as in the row where the
    // arrival is cut to nothing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

} // namespace

// Lets Field serve as a data column type for QTest::addColumn and QFETCH.
Q_DECLARE_METATYPE(Field)

// The month file shared with another computer: changes on disk are taken or merged, conflict copies offered.
class MonthSyncTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void mergeByField_data();
    void mergeByField();
    void writeMeetsTheDisk_data();
    void writeMeetsTheDisk();
    void replacedWithTheSameSizeAndTime();
    void changeArrivesWhileShown();
    void fileGoneOrDamagedKeepsTheNotes_data();
    void fileGoneOrDamagedKeepsTheNotes();
    void failedWriteKeepsTheBase();
    void damagedArrivalIsToldAndKept_data();
    void damagedArrivalIsToldAndKept();
    void conflictCopyIsOffered_data();
    void conflictCopyIsOffered();
    void conflictCopyGoneWhileAsked();

private:
    // Every sync test works on this same month file.
    QString monthFile() const { return m_data + u"/202612"_s; }
    bool writeMonthFile(const QString &path, const MonthTables &tables) const
    {
        // Serialises the tables with MonthFile::toLines and writes them as a text file.
        return TextFile::writeLines(path, MonthFile::toLines(tables));
    }
    MonthTables readMonthFile(const QString &path) const
    {
        MonthTables tables;
        const auto lines = TextFile::readLines(path);
        // qFatal ends the whole run, so a file that fails to parse is never mistaken for empty
        // tables.
        if (!lines || !MonthFile::fromLines(*lines, tables))
            qFatal("not a month: %s", qPrintable(path));
        return tables;
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_data;
    ScriptedPrompt m_prompt;
};

void MonthSyncTest::init()
{
    // Runs before every test: a fresh folder with Bak, and a prompt with no recorded boxes or
    // queued answers.
    m_dir = std::make_unique<QTemporaryDir>();
    m_data = m_dir->path() + u"/Mirelo_Data"_s;
    QDir().mkpath(m_data + u"/Bak"_s);
    m_prompt = ScriptedPrompt();
}

void MonthSyncTest::mergeByField_data()
{
    // Each row sets one field of day 12 in base, ours and theirs. merged is the expected result,
    // and toldAsBoth says whether day 12 must be reported as changed on both sides.
    QTest::addColumn<Field>("field");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("ours");
    QTest::addColumn<QString>("theirs");
    QTest::addColumn<QString>("merged");
    QTest::addColumn<bool>("toldAsBoth");
    const QString both = marked(u"会議"_s, u"歯医者"_s);
    // A change on one side only is taken from that side, without a report.
    QTest::newRow("schedule here only") << Field::Schedule << u""_s << u"会議"_s << u""_s << u"会議"_s << false;
    QTest::newRow("schedule there only") << Field::Schedule << u"a"_s << u"a"_s << u"歯医者"_s << u"歯医者"_s << false;
    // Equal changes on both sides are no conflict.
    QTest::newRow("both the same") << Field::Diary << u"a"_s << u"会議"_s << u"会議"_s << u"会議"_s << false;
    // Different changes over a non-empty base keep both versions in marked form and report the
    // day.
    QTest::newRow("both differently") << Field::Schedule << u"a"_s << u"会議"_s << u"歯医者"_s << both << true;
    // Emptying counts as a change, so ours appears as an empty side in the marking.
    QTest::newRow("diary emptied here, changed there")
        << Field::Diary << u"a"_s << u""_s << u"歯医者"_s << marked(QString(), u"歯医者"_s) << true;
    // Changes to different lines of a multi-line field merge line by line, with no report.
    QTest::newRow("diary added to on both sides")
        << Field::Diary << u"朝"_s + kBreak + u"夜"_s << u"朝ごはん"_s + kBreak + u"夜"_s
        << u"朝"_s + kBreak + u"夜ごはん"_s << u"朝ごはん"_s + kBreak + u"夜ごはん"_s << false;
    QTest::newRow("day setting there only")
        << Field::DayMark << u""_s << u""_s << u"誕生日《2《"_s << u"誕生日《2《"_s << false;
    // For day marks, both texts are joined with a full-width slash and our colour number is kept,
    // with a report.
    QTest::newRow("day setting both") << Field::DayMark << u"休み《1《"_s << u"旅行《3《"_s << u"出張《5《"_s
                                      << u"旅行／出張《3《"_s << true;
    // A different colour alone still reports the day, while the text and colour stay ours.
    QTest::newRow("day setting, colour only there")
        << Field::DayMark << u"休み《1《"_s << u"旅行《3《"_s << u"旅行《5《"_s << u"旅行《3《"_s << true;
}

void MonthSyncTest::mergeByField()
{
    QFETCH(Field, field);
    QFETCH(QString, base);
    QFETCH(QString, ours);
    QFETCH(QString, theirs);
    QFETCH(QString, merged);
    QFETCH(bool, toldAsBoth);
    // Only day 12's chosen field is set from the row; all other fields start empty.
    MonthTables baseTables;
    MonthTables ourTables;
    MonthTables theirTables;
    fieldOf(baseTables, field, 12) = base;
    fieldOf(ourTables, field, 12) = ours;
    fieldOf(theirTables, field, 12) = theirs;
    // Another day changed on each side in a different field: both changes stay and neither is told.
    ourTables.scheduleText[3] = u"ここ"_s;
    theirTables.diaryText[3] = u"あちら"_s;
    ourTables.holidayText[12] = u"祝日"_s;

    const MonthMerge::Result result = MonthMerge::merge(baseTables, ourTables, theirTables);
    // fieldOf takes a non-const reference, hence the const_cast; nothing is written through it.
    QCOMPARE(fieldOf(const_cast<MonthTables &>(result.tables), field, 12), merged);
    QCOMPARE(result.tables.scheduleText[3], u"ここ"_s);
    QCOMPARE(result.tables.diaryText[3], u"あちら"_s);
    QCOMPARE(result.tables.holidayText[12], u"祝日"_s);
    // bothDays lists the days reported as changed on both sides; day 12 is the only one that may
    // appear.
    QCOMPARE(result.bothDays, toldAsBoth ? QList<int>{12} : QList<int>{});
}

void MonthSyncTest::writeMeetsTheDisk_data()
{
    QTest::addColumn<QString>("typedHere"); // on the 12th; empty: nothing typed
    QTest::addColumn<QString>("there");     // the other computer's note on the 12th
    QTest::addColumn<QString>("onDisk");    // the 12th's schedule afterwards
    QTest::addColumn<bool>("written");
    QTest::addColumn<int>("boxes");
    // With nothing typed, the store takes the disk's version and writes nothing, so the file stays
    // exactly as it arrived.
    QTest::newRow("nothing typed here: taken, not written") << QString() << u"歯医者"_s << u"歯医者"_s << false << 0;
    QTest::newRow("typed the same") << u"歯医者"_s << u"歯医者"_s << u"歯医者"_s << false << 0;
    // The base is empty, so both notes are kept, ours first, each on its own line, and no box is
    // shown. A non-empty base gets a marked conflict instead.
    QTest::newRow("typed differently into an empty note: both kept, nothing to tell")
        << u"会議"_s << u"歯医者"_s << u"会議"_s + kBreak + u"歯医者"_s << true << 0;
}

void MonthSyncTest::writeMeetsTheDisk()
{
    QFETCH(QString, typedHere);
    QFETCH(QString, there);
    QFETCH(QString, onDisk);
    QFETCH(bool, written);
    QFETCH(int, boxes);
    MonthTables start;
    // Day 1's note is the common base on disk before the store loads the month.
    start.scheduleText[1] = u"前から"_s;
    QVERIFY(writeMonthFile(monthFile(), start));

    ToldStore store(m_data, m_prompt, u"t"_s);
    store.selectDay(QDate(2026, 12, 12), QString(), QString());
    // storePanes puts the typed text into day 12 while it stays shown.
    if (!typedHere.isEmpty())
        store.storePanes(typedHere, QString());
    // The other computer's version arrives through the sync engine: a new file renamed over the month.
    MonthTables other = start;
    other.scheduleText[12] = there;
    other.diaryText[20] = u"あちらの日記"_s;
    QVERIFY(writeMonthFile(monthFile() + u".tmp"_s, other));
    // QFile::rename does not replace an existing file. When it fails, the month is removed and the
    // rename is tried again.
    QVERIFY(QFile::rename(monthFile() + u".tmp"_s, monthFile()) ||
            (QFile::remove(monthFile()) && QFile::rename(monthFile() + u".tmp"_s, monthFile())));
    // A snapshot of the arrival, compared later to tell whether writeMonth rewrote the file.
    const QByteArray arrived = TextFile::readLines(monthFile())->join(u'\n').toUtf8();

    QVERIFY(store.writeMonth());
    const MonthTables after = readMonthFile(monthFile());
    QCOMPARE(after.scheduleText[12], onDisk);
    QCOMPARE(after.scheduleText[1], u"前から"_s);
    QCOMPARE(after.diaryText[20], u"あちらの日記"_s);
    // The file differs from the arrival exactly when the store wrote a merged result.
    QCOMPARE(TextFile::readLines(monthFile())->join(u'\n').toUtf8() != arrived, written);
    // The store's own tables now hold the same result as the disk.
    QCOMPARE(store.tables().scheduleText[12], onDisk);
    // In every row the disk's change reached the notes, so the store reports them as changed.
    QVERIFY(store.takeNotesChanged());
    QCOMPARE(m_prompt.shown.size(), boxes);
    // Any box shown must name day 12.
    if (boxes > 0)
        QVERIFY(m_prompt.shown.first().text.contains(u"12日"_s));
    // Once met, the same file is not merged again.
    QVERIFY(store.writeMonth());
    QCOMPARE(readMonthFile(monthFile()).scheduleText[12], onDisk);
    // The second write adds no box.
    QCOMPARE(m_prompt.shown.size(), boxes);
}

void MonthSyncTest::replacedWithTheSameSizeAndTime()
{
    MonthTables mine;
    mine.scheduleText[5] = u"AAAA"_s;
    QVERIFY(writeMonthFile(monthFile(), mine));
    // before keeps the original file's times so the arriving file can be given the same ones.
    struct stat before
    {
    };
    QVERIFY(::stat(QFile::encodeName(monthFile()).constData(), &before) == 0);

    ToldStore store(m_data, m_prompt, u"t"_s);
    store.selectDay(QDate(2026, 12, 5), QString(), QString());
    // Sync engines keep the other computer's modification time; only the file itself is another.
    MonthTables other;
    other.scheduleText[5] = u"BBBB"_s;
    const QString temporary = m_data + u"/.arriving"_s;
    // The note has the same length as ours, so the file size matches as well.
    QVERIFY(writeMonthFile(temporary, other));
    // utimbuf takes the access time, then the modification time.
    const utimbuf times{before.st_atime, before.st_mtime};
    QVERIFY(::utime(QFile::encodeName(temporary).constData(), &times) == 0);
    // The rename puts a new file under the month's name, with the old size and times.
    QVERIFY(::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(monthFile()).constData()) == 0);

    // The change must be found even though size and times match.
    QVERIFY(store.takeChangesFromDisk());
    QCOMPARE(store.schedulePane(), u"BBBB"_s);
}

void MonthSyncTest::changeArrivesWhileShown()
{
    // An empty month on disk as the common starting point.
    QVERIFY(writeMonthFile(monthFile(), MonthTables{}));
    ToldStore store(m_data, m_prompt, u"t"_s);
    store.selectDay(QDate(2026, 12, 7), QString(), QString());
    // Nothing has changed yet, so nothing is taken.
    QVERIFY(!store.takeChangesFromDisk());

    MonthTables other;
    other.diaryText[7] = u"届いた日記"_s;
    QVERIFY(writeMonthFile(monthFile(), other));
    // Nothing was typed here, so the new file goes straight into the shown day's panes.
    QVERIFY(store.takeChangesFromDisk());
    QCOMPARE(store.diaryPane(), u"届いた日記"_s);
    // Taking a change also refreshes the backup in Bak.
    QCOMPARE(readMonthFile(m_data + u"/Bak/202612"_s).diaryText[7], u"届いた日記"_s);

    // Typed here meanwhile: the change waits for the next write, which merges.
    store.storePanes(u"ここで"_s, u"届いた日記"_s);
    other.scheduleText[8] = u"もう一つ"_s;
    QVERIFY(writeMonthFile(monthFile(), other));
    // With a local edit pending, the disk change is not taken and the pane keeps what was typed.
    QVERIFY(!store.takeChangesFromDisk());
    QCOMPARE(store.schedulePane(), u"ここで"_s);
    // writeMonth merges: day 7's schedule comes from here and day 8's from the other file. They
    // touch different days, so no box is shown.
    QVERIFY(store.writeMonth());
    const MonthTables after = readMonthFile(monthFile());
    QCOMPARE(after.scheduleText[7], u"ここで"_s);
    QCOMPARE(after.scheduleText[8], u"もう一つ"_s);
    QVERIFY(m_prompt.shown.isEmpty());
}

void MonthSyncTest::fileGoneOrDamagedKeepsTheNotes_data()
{
    QTest::addColumn<bool>("damaged"); // else removed
    QTest::newRow("removed elsewhere") << false;
    QTest::newRow("damaged elsewhere") << true;
}

void MonthSyncTest::fileGoneOrDamagedKeepsTheNotes()
{
    QFETCH(bool, damaged);
    QVERIFY(writeMonthFile(monthFile(), MonthTables{}));
    ToldStore store(m_data, m_prompt, u"t"_s);
    store.selectDay(QDate(2026, 12, 9), QString(), QString());
    // The typed note exists only in memory when the file goes away.
    store.storePanes(u"消えない"_s, QString());
    QVERIFY(QFile::remove(monthFile()));
    if (damaged)
        QVERIFY(TextFile::writeLines(monthFile(), {u"壊れた"_s, u"ファイル"_s}));

    // Writing recreates the month from memory, whether the file was removed or damaged.
    QVERIFY(store.writeMonth());
    QCOMPARE(readMonthFile(monthFile()).scheduleText[9], u"消えない"_s);
    // A damaged file is moved aside into Bak under the month key with a -damaged- suffix. A
    // removed one leaves nothing to keep.
    const QStringList aside = QDir(m_data + u"/Bak"_s).entryList({u"202612-damaged-*"_s}, QDir::Files);
    QCOMPARE(aside.size(), damaged ? 1 : 0);
}

// A write that failed left the old file; the next save must not take it for another computer's change.
void MonthSyncTest::failedWriteKeepsTheBase()
{
    MonthTables start;
    start.diaryText[13] = u"base13"_s;
    start.diaryText[14] = u"消す"_s;
    QVERIFY(writeMonthFile(monthFile(), start));
    ToldStore store(m_data, m_prompt, u"t"_s);
    store.selectDay(QDate(2026, 12, 14), QString(), store.diaryPane());
    // Leaving day 14 with empty panes deletes its diary in memory.
    store.selectDay(QDate(2026, 12, 13), QString(), QString());
    store.storePanes(QString(), u"new13"_s);
    {
        // Makes the rename onto the month path fail once with EIO, so the new file never replaces
        // the old one.
        FileFault fault(FileIo::Call::Rename, u"/202612"_s, EIO, 1);
        QVERIFY(!store.writeMonth());
        QCOMPARE(fault.failures(), 1);
    }
    // One box reports the failure, and the old file is left as it was.
    QCOMPARE(m_prompt.shown.size(), 1);
    QCOMPARE(readMonthFile(monthFile()).diaryText[13], u"base13"_s);

    // The retry must write both edits: day 13's new diary and day 14's deletion. The unchanged old
    // file must not be merged as if it were another computer's change.
    QVERIFY(store.writeMonth());
    const MonthTables after = readMonthFile(monthFile());
    QCOMPARE(after.diaryText[13], u"new13"_s);
    QCOMPARE(after.diaryText[14], QString());
    QCOMPARE(m_prompt.shown.size(), 1); // the failure, and no merge
}

void MonthSyncTest::damagedArrivalIsToldAndKept_data()
{
    QTest::addColumn<QByteArray>("arrives");
    QByteArray lfOnly;
    for (int line = 1; line <= 63; ++line)
        lfOnly += line == 21 ? QByteArray("another computer's note\n") : QByteArray("\n");
    lfOnly += "Ver.14\n";
    QTest::newRow("LF line ends") << lfOnly;
    QTest::newRow("cut to nothing") << QByteArray();
    // The explicit length keeps the bytes after the embedded NUL.
    QTest::newRow("random bytes") << QByteArray("\x8f\xff\x00garbage\r\n\x81", 13);
}

void MonthSyncTest::damagedArrivalIsToldAndKept()
{
    QFETCH(QByteArray, arrives);
    MonthTables start;
    start.scheduleText[9] = u"ここの予定"_s;
    QVERIFY(writeMonthFile(monthFile(), start));
    ToldStore store(m_data, m_prompt, u"t"_s);
    store.selectDay(QDate(2026, 12, 9), QString(), QString());

    QFile file(monthFile() + u".tmp"_s);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(arrives), arrives.size());
    file.close();
    // Removing the month and then renaming puts the arrival in place as a new file.
    QVERIFY(QFile::remove(monthFile()) && QFile::rename(monthFile() + u".tmp"_s, monthFile()));
    // Just written, it may still be growing: it is looked at again later, not judged.
    QVERIFY(!store.takeChangesFromDisk());
    // takeLookAgain asks for the file to be checked again later.
    QVERIFY(store.takeLookAgain());
    QVERIFY(m_prompt.shown.isEmpty());
    // Nothing is touched yet: the file still holds the arrival.
    QCOMPARE(readAll(monthFile()), arrives);

    // Quiet since: judged, kept in Bak and said where; the month file gets the notes shown here back.
    const QByteArray path = QFile::encodeName(monthFile());
    // Setting both times ten seconds into the past makes the file look settled.
    const utimbuf old{std::time(nullptr) - 10, std::time(nullptr) - 10};
    QCOMPARE(::utime(path.constData(), &old), 0);
    // The return value is not checked; the effects below are.
    store.takeChangesFromDisk();
    // The file is judged now, so no further look is asked for.
    QVERIFY(!store.takeLookAgain());
    const QStringList aside = QDir(m_data + u"/Bak"_s).entryList({u"202612-damaged-*"_s}, QDir::Files);
    QCOMPARE(aside.size(), 1);
    QCOMPARE(readAll(m_data + u"/Bak/"_s + aside.first()), arrives);
    QCOMPARE(m_prompt.shown.size(), 1);
    // The box gives the path with native separators, so the user can find the kept file.
    QVERIFY2(m_prompt.shown.first().text.contains(QDir::toNativeSeparators(m_data + u"/Bak/"_s + aside.first())),
             qPrintable(m_prompt.shown.first().text));
    // The month file holds the notes shown here again.
    QCOMPARE(readMonthFile(monthFile()).scheduleText[9], u"ここの予定"_s);
}

void MonthSyncTest::conflictCopyIsOffered_data()
{
    QTest::addColumn<QString>("copyName");
    QTest::addColumn<BoxAnswer>("answer");
    // The copy names follow three naming styles, each starting with the month key.
    QTest::newRow("Syncthing") << u"202612.sync-conflict-20261213-101010-ABCDEFG"_s << BoxAnswer::Yes;
    QTest::newRow("Nextcloud") << u"202612 (conflicted copy 2026-12-13 101010)"_s << BoxAnswer::Yes;
    QTest::newRow("Dropbox") << u"202612 (host's conflicted copy 2026-12-13)"_s << BoxAnswer::Yes;
    // The same copy as the first row, but the question is answered No.
    QTest::newRow("declined") << u"202612.sync-conflict-20261213-101010-ABCDEFG"_s << BoxAnswer::No;
}

void MonthSyncTest::conflictCopyIsOffered()
{
    QFETCH(QString, copyName);
    QFETCH(BoxAnswer, answer);
    MonthTables mine;
    // Ours and the copy differ on day 12, agree on day 1, and only the copy has day 2.
    mine.scheduleText[12] = u"会議"_s;
    mine.diaryText[1] = u"同じ"_s;
    QVERIFY(writeMonthFile(monthFile(), mine));
    MonthTables copy;
    copy.scheduleText[12] = u"歯医者"_s;
    copy.diaryText[1] = u"同じ"_s;
    copy.diaryText[2] = u"コピーだけ"_s;
    const QString copyPath = m_data + u'/' + copyName;
    QVERIFY(writeMonthFile(copyPath, copy));
    // Another month's copy is not this month's business.
    QVERIFY(writeMonthFile(m_data + u"/202611.sync-conflict-20261213-101010-ABCDEFG"_s, copy));

    ToldStore store(m_data, m_prompt, u"t"_s);
    // Passing the current panes back leaves the notes unchanged.
    store.selectDay(QDate(2026, 12, 12), store.schedulePane(), store.diaryPane());
    MonthConflictCopies copies(store, m_prompt, u"t"_s, m_data);
    // The queued answer is what the prompt returns when offer asks its question.
    m_prompt.answers.enqueue(answer);
    // offer returns true only when the copy was taken in.
    QCOMPARE(copies.offer(), answer == BoxAnswer::Yes);
    QVERIFY(m_prompt.shown.first().text.contains(copyName));
    // The question is a Yes/No box that names the copy.
    QCOMPARE(m_prompt.shown.first().buttons, BoxButtons::YesNo);

    const MonthTables after = readMonthFile(monthFile());
    if (answer == BoxAnswer::Yes) {
        // The copy's note shares nothing with ours: it may never have seen ours, so both stand, each on its line.
        QCOMPARE(after.scheduleText[12], u"会議"_s + kBreak + u"歯医者"_s);
        QCOMPARE(after.diaryText[1], u"同じ"_s);
        QCOMPARE(after.diaryText[2], u"コピーだけ"_s);
        // Once taken in, the copy leaves the data folder and is kept in Bak under its own name.
        QVERIFY(!QFileInfo::exists(copyPath));
        QCOMPARE(readMonthFile(m_data + u"/Bak/"_s + copyName).diaryText[2], u"コピーだけ"_s);
        QCOMPARE(m_prompt.shown.size(), 2); // the question and what was done
        // The second box reports what was done.
        QVERIFY(m_prompt.shown.last().text.startsWith(u"競合コピーを取り込みました。"_s));
    } else {
        QCOMPARE(after.scheduleText[12], u"会議"_s);
        QVERIFY(QFileInfo::exists(copyPath));
        QCOMPARE(m_prompt.shown.size(), 1);
    }
    // Asked once per copy and run.
    QVERIFY(!copies.offer());
    // The second offer adds no box in either case.
    QCOMPARE(m_prompt.shown.size(), answer == BoxAnswer::Yes ? 2 : 1);
}

// Another calendar on the folder took the copy in while our box asked about it: saying it cannot be read as a month
// would be wrong; it has gone.
void MonthSyncTest::conflictCopyGoneWhileAsked()
{
    MonthTables mine;
    mine.scheduleText[12] = u"会議"_s;
    QVERIFY(writeMonthFile(monthFile(), mine));
    const QString copyPath = m_data + u"/202612.sync-conflict-20261213-101010-ABCDEFG"_s;
    QVERIFY(writeMonthFile(copyPath, mine));
    ToldStore store(m_data, m_prompt, u"t"_s);
    store.selectDay(QDate(2026, 12, 12), store.schedulePane(), store.diaryPane());
    MonthConflictCopies copies(store, m_prompt, u"t"_s, m_data);
    // whileOpen runs while the box is shown, here removing the copy as another calendar would.
    m_prompt.whileOpen = [&](const MessageBoxText &) { QFile::remove(copyPath); };
    m_prompt.answers.enqueue(BoxAnswer::Yes);
    // offer reports that nothing was taken in.
    QVERIFY(!copies.offer());
    // Cleared so that later boxes run nothing extra.
    m_prompt.whileOpen = {};
    QCOMPARE(m_prompt.shown.size(), 2);
    // The second box says the copy no longer exists, rather than calling it unreadable.
    QVERIFY2(m_prompt.shown.last().text.contains(u"もうありません"_s), qPrintable(m_prompt.shown.last().text));
    // The month file keeps its own note.
    QCOMPARE(readMonthFile(monthFile()).scheduleText[12], u"会議"_s);
}

// Runs every slot without a GUI application; the moc include supplies the Q_OBJECT code for this
// .cpp-defined class.
QTEST_GUILESS_MAIN(MonthSyncTest)
#include "MonthSyncTest.moc"
