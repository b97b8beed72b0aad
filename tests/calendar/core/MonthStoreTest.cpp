/*
 * Exercises MonthStore and FieldEscape against month files in a temporary data folder with a Bak
 * subfolder, made fresh for each test by init(). Each test builds a MonthStore over that folder
 * with a ScriptedPrompt whose shown list records every message box, steps through days and months
 * with selectDay, whose two text arguments are what the panes held for the day being left, and
 * then checks the month files, their backups, the damaged copies kept aside, the tables in memory
 * and the boxes recorded. FileFault, SmallDisk, and a folder or pipe put in a file's place make
 * opening, reading or writing fail on demand.
 */
#include "calendar/core/MonthStore.h"
#include "calendar/core/FieldEscape.h"
#include "common/Cp932.h"
#include "common/TextFile.h"
#include "support/FileFault.h"
#include "support/SmallDisk.h"
#include "support/TestDoubles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

class MonthStoreTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void fieldEscape_data();
    void fieldEscape();
    void monthWithoutFileStartsEmptyAndIsWrittenWhenLeft();
    void olderLayoutLoadsAndIsWrittenInCurrentLayout();
    void damagedFile_data();
    void damagedFile();
    void damagedFileWithoutBackupIsKeptAsideBeforeOverwrite();
    void windowsFileIsWrittenBackByteForByte();
    void notesSurviveWritingAndLoading();
    void leavingJanuaryWritesItBeforeFebruaryIsRead();
    void sameMonthUsesTablesInMemory();
    void browsingWritesNothing();
    void unwritableMonthFileIsReported();
    void failedLoadLeavesNoOtherMonth();
    void loneBreakStaysInItsField_data();
    void loneBreakStaysInItsField();
    void missingMonthComesBackFromBackup();
    void emptyMonthNeverReplacesBackup();
    void damagedFileThatCannotBeKeptAsideIsNotOverwritten();
    void fullDiskKeepsMonthAndBackup();
    void monthThatCannotBeWrittenIsNotLeft();
    void unreadableMonthIsLeftAlone_data();
    void unreadableMonthIsLeftAlone();
    void tooLargeMonthIsDamagedAndMovedAside();
    void damagedMonthWithUnreadableBackupStays();
    void untouchedMonthIsNotHeldByAFailedWrite();
    void sameFailureIsToldOnce();
    void backupFailureIsToldOncePerRun();
    void heldBoxesOpenWhenTheHoldEnds();

private:
    QByteArray readBytes(const QString &path);
    void writeBytes(const QString &path, const QByteArray &bytes);
    QByteArray lines(int count);

    // Replaced in init(), so each test starts from an empty folder.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_data;
    // Reset in init(), so the counts of boxes shown are per test.
    ScriptedPrompt m_prompt;
};

void MonthStoreTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_data = m_dir->path() + u"/Mirelo_Data"_s;
    // Backups go to Bak; tests that need it missing or taken remove it themselves.
    QDir().mkpath(m_data + u"/Bak"_s);
    m_prompt = ScriptedPrompt();
}

QByteArray MonthStoreTest::readBytes(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, the same as an empty file.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void MonthStoreTest::writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A month file of the given number of lines; line 2 (the schedule of day 1) names the count, line 64 holds the
// marker.
QByteArray MonthStoreTest::lines(int count)
{
    QByteArray bytes;
    for (int i = 1; i <= count; ++i) {
        // lines(3) gives "\r\nlines 3\r\n\r\n", with no marker because 64 is past the end;
        // lines(126) has the marker where a written month has it, and its day-1 schedule names the
        // count, so schedulePane() on day 1 shows which file was loaded.
        const QByteArray line = i == 2    ? QByteArray("lines ") + QByteArray::number(count)
                                : i == 64 ? QByteArray("Ver.14")
                                          : QByteArray();
        // Every line ends in CR LF, the last one included.
        bytes += line + "\r\n";
    }
    return bytes;
}

void MonthStoreTest::fieldEscape_data()
{
    QTest::addColumn<QString>("pane");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("back");
    // A comma becomes "#$%&", a line break "&%$#" and a full-width comma "##$$%%&&"; reading turns
    // each back.
    QTest::newRow("commas and line breaks") << u"a,b\nc，d"_s << u"a#$%&b&%$#c##$$%%&&d"_s << u"a,b\nc，d"_s;
    // A lone CR and a CR LF are each stored as one break, so both come back as "\n".
    QTest::newRow("lone carriage return") << u"a\rb\r\nc"_s << u"a&%$#b&%$#c"_s << u"a\nb\nc"_s;
    // Text that already has the stored form is kept as typed, and on reading its sequences come
    // back as a comma, a break and a full-width comma.
    QTest::newRow("escape text typed literally")
        << u"x#$%&y&%$#z##$$%%&&"_s << u"x#$%&y&%$#z##$$%%&&"_s << u"x,y\nz，"_s;
    QTest::newRow("empty") << QString() << QString() << QString();
}

void MonthStoreTest::fieldEscape()
{
    QFETCH(QString, pane);
    QFETCH(QString, stored);
    QFETCH(QString, back);
    QCOMPARE(FieldEscape::paneToStored(pane), stored);
    // Escaping text that is already in stored form must change nothing.
    QCOMPARE(FieldEscape::toStored(stored), stored); // escaping stored text changes nothing
    QCOMPARE(FieldEscape::storedToPane(stored), back);
}

void MonthStoreTest::monthWithoutFileStartsEmptyAndIsWrittenWhenLeft()
{
    MonthStore store(m_data, m_prompt, u"t"_s);
    // With no file, visiting the month starts from empty tables and writes nothing.
    store.selectDay(QDate(2010, 4, 9), QString(), QString());
    QCOMPARE(store.MonthKey, u"201004"_s);
    QCOMPARE(store.schedulePane(), QString());
    QVERIFY(!QFile::exists(m_data + u"/201004"_s));

    // Leaving the month is what writes it.
    store.selectDay(QDate(2010, 5, 1), QString(), QString());
    const QByteArray bytes = readBytes(m_data + u"/201004"_s);
    QCOMPARE(bytes.count("\r\n"), 126);
    // 63 empty lines, the marker, then 62 empty lines: 126 lines with the marker as the 64th
    // (index 63).
    QCOMPARE(bytes, QByteArray("\r\n").repeated(63) + "Ver.14\r\n" + QByteArray("\r\n").repeated(62));
    QVERIFY(m_prompt.shown.isEmpty());
}

void MonthStoreTest::olderLayoutLoadsAndIsWrittenInCurrentLayout()
{
    // 63 lines is the older layout: it loads without a box.
    QByteArray old = lines(63);
    writeBytes(m_data + u"/201001"_s, old);
    MonthStore store(m_data, m_prompt, u"t"_s);
    // Set before the load, to show that loading clears what the tables held.
    store.tables.DayMarkText[3] = u"left over《1《"_s;
    store.selectDay(QDate(2010, 1, 1), QString(), QString());
    QVERIFY(m_prompt.shown.isEmpty());
    QCOMPARE(store.schedulePane(), u"lines 63"_s);
    QCOMPARE(store.tables.DayMarkText[3], QString());
    // The backup is taken of the file as read, still in the older layout.
    QCOMPARE(readBytes(m_data + u"/Bak/201001"_s), old);
    QVERIFY(store.WriteMonth());
    const auto written = TextFile::readLines(m_data + u"/201001"_s);
    // Written back in the current layout: 126 lines with the marker at index 63.
    QCOMPARE(written->size(), 126);
    QCOMPARE(written->at(63), u"Ver.14"_s);
}

void MonthStoreTest::damagedFile_data()
{
    QTest::addColumn<QByteArray>("damaged");
    QTest::addColumn<bool>("withBackup");
    // Any count other than 63 or 126 is damage.
    QTest::newRow("64 lines, backup") << lines(64) << true;
    QTest::newRow("125 lines, backup") << lines(125) << true;
    QTest::newRow("empty file, backup") << QByteArray() << true;
    QTest::newRow("62 lines, no backup") << lines(62) << false;
    QTest::newRow("empty file, no backup") << QByteArray() << false;
    // Each field would land on another day: the marker tells.
    QTest::newRow("marker one line late, backup") << lines(126).replace("\r\nVer.14", "\r\n\r\nVer.14") << true;
    // Still 126 lines, so only the marker, now one line earlier, shows the shift.
    QTest::newRow("marker one line early, no backup")
        << lines(126).replace("\r\n\r\nVer.14", "\r\nVer.14\r\n") << false;
    // 126 lines with the 64th left empty.
    QTest::newRow("no marker, backup") << lines(126).replace("Ver.14", "") << true;
}

void MonthStoreTest::damagedFile()
{
    QFETCH(QByteArray, damaged);
    QFETCH(bool, withBackup);
    writeBytes(m_data + u"/201002"_s, damaged);
    // The backup is a sound 126-line month.
    if (withBackup)
        writeBytes(m_data + u"/Bak/201002"_s, lines(126));

    // The title given to the store becomes the title of its boxes.
    MonthStore store(m_data, m_prompt, u"Mirelo[Ombrelアプリ]"_s);
    store.selectDay(QDate(2010, 2, 1), QString(), QString());

    QCOMPARE(m_prompt.shown.size(), 1);
    QCOMPARE(m_prompt.shown[0].icon, BoxIcon::Warning);
    QCOMPARE(m_prompt.shown[0].title, u"Mirelo[Ombrelアプリ]"_s);
    // Copies kept aside are named after the month key followed by "-damaged-" and a suffix; the
    // pattern matches any suffix.
    const QStringList asides = QDir(m_data + u"/Bak"_s).entryList({u"201002-damaged-*"_s});
    if (withBackup) {
        QVERIFY(m_prompt.shown[0].text.startsWith(
            u"データファイルが破損しています\n直近のバックアップファイルから読み込みます\n"_s));
        QCOMPARE(store.schedulePane(), u"lines 126"_s);
        // The backup is copied over the damaged file.
        QCOMPARE(readBytes(m_data + u"/201002"_s), lines(126));
        // The damaged file is kept, not destroyed, and the message says where.
        QCOMPARE(asides.size(), 1);
        QCOMPARE(readBytes(m_data + u"/Bak/"_s + asides[0]), damaged);
        QVERIFY(m_prompt.shown[0].text.contains(QDir::toNativeSeparators(m_data + u"/Bak/"_s + asides[0])));
    } else {
        QCOMPARE(m_prompt.shown[0].text, u"データファイルが破損しています"_s);
        // Without a backup the damaged file stays as it is, and no backup is made from it.
        QCOMPARE(readBytes(m_data + u"/201002"_s), damaged);
        QVERIFY(!QFile::exists(m_data + u"/Bak/201002"_s));
    }
}

void MonthStoreTest::damagedFileWithoutBackupIsKeptAsideBeforeOverwrite()
{
    // Damaged, with no backup; day 1 is read from the lines that are there.
    const QByteArray damaged = lines(100);
    writeBytes(m_data + u"/201003"_s, damaged);
    MonthStore store(m_data, m_prompt, u"t"_s);
    store.selectDay(QDate(2010, 3, 1), QString(), QString());
    QCOMPARE(store.schedulePane(), u"lines 100"_s); // what was read before the gap stays

    // Stepping to day 2 stores "new note" for day 1, which is what at(1) checks below.
    store.selectDay(QDate(2010, 3, 2), u"new note"_s, QString());
    QVERIFY(store.WriteMonth());
    // The second write must not move the now sound file aside again: only one copy is found.
    QVERIFY(store.WriteMonth());
    const QStringList asides = QDir(m_data + u"/Bak"_s).entryList({u"201003-damaged-*"_s});
    QCOMPARE(asides.size(), 1);
    QCOMPARE(readBytes(m_data + u"/Bak/"_s + asides[0]), damaged);
    const auto written = TextFile::readLines(m_data + u"/201003"_s);
    QCOMPARE(written->size(), 126);
    QCOMPARE(written->at(1), u"new note"_s);
}

void MonthStoreTest::windowsFileIsWrittenBackByteForByte()
{
    const QByteArray original = readBytes(QFINDTESTDATA("data/200912"));
    QVERIFY(!original.isEmpty());
    writeBytes(m_data + u"/200912"_s, original);

    MonthStore store(m_data, m_prompt, u"t"_s);
    store.selectDay(QDate(2009, 12, 1), QString(), QString());
    // The comma and the break come back in pane form.
    QCOMPARE(store.schedulePane(), u"会議 10:00,資料は①～③\n～確認"_s);
    QCOMPARE(store.tables.DayMarkText[3], u"結婚記念日《4《"_s);
    QCOMPARE(store.tables.DayMarkText[10], u"誕生日,会《1《"_s);
    // The panes go back unchanged, so the month holds what was read.
    store.selectDay(QDate(2009, 12, 5), store.schedulePane(), store.diaryPane());
    QCOMPARE(store.schedulePane(), u"打ち合わせ，ｶﾀｶﾅ \\100 ㈱ⅠⅡ≒"_s);
    QCOMPARE(store.diaryPane(), u"日記, 本文"_s);
    store.selectDay(QDate(2009, 12, 23), store.schedulePane(), store.diaryPane());
    QCOMPARE(store.schedulePane(), u"髙橋さんⅰⅱ﨑と￢"_s);
    store.selectDay(QDate(2009, 12, 31), store.schedulePane(), store.diaryPane());
    // Stepping into 2010 leaves December and writes it: the bytes must match the file as read, so
    // every character of the encoding and every escape goes through reading and writing unchanged.
    store.selectDay(QDate(2010, 1, 1), store.schedulePane(), store.diaryPane());

    QCOMPARE(readBytes(m_data + u"/200912"_s), original);
}

void MonthStoreTest::notesSurviveWritingAndLoading()
{
    // Holds an ASCII comma, a full-width comma, a break, an emoji, a character outside the BMP and
    // a wave dash.
    const QString note = u"朝,昼，夜\n二行目 🙂 𠮷 〜"_s;
    {
        MonthStore store(m_data, m_prompt, u"t"_s);
        store.selectDay(QDate(2011, 6, 30), QString(), QString());
        store.tables.DayMarkText[30] = u"記念日,当日《5《"_s;
        // Leaving June 30 stores the note for the 30th, not for the 1st.
        store.selectDay(QDate(2011, 6, 1), note, u"diary"_s);
        QVERIFY(store.WriteMonth());
    }
    const QByteArray bytes = readBytes(m_data + u"/201106"_s);
    // Commas appear only in escaped form.
    QVERIFY(!bytes.contains(','));
    // The emoji is stored as a numeric character reference.
    QVERIFY(bytes.contains("&#128578;"));

    MonthStore again(m_data, m_prompt, u"t"_s);
    again.selectDay(QDate(2011, 6, 30), QString(), QString());
    QCOMPARE(again.tables.DayMarkText[30], u"記念日,当日《5《"_s);
    // Everything comes back unchanged except the trailing wave dash, which comes back as a
    // full-width tilde.
    QCOMPARE(FieldEscape::storedToPane(again.tables.ScheduleText[30]), note.chopped(1) + u"～"_s);
    QCOMPARE(FieldEscape::storedToPane(again.tables.DiaryText[30]), u"diary"_s);
}

void MonthStoreTest::leavingJanuaryWritesItBeforeFebruaryIsRead()
{
    MonthStore store(m_data, m_prompt, u"t"_s);
    store.selectDay(QDate(2012, 1, 31), QString(), QString());
    // The text belongs to January 31 and goes to January's file, at index 61 = 1 + 2 × 30, before
    // February is read.
    store.selectDay(QDate(2012, 2, 1), u"typed on the 31st"_s, QString());
    QCOMPARE(store.MonthKey, u"201202"_s);
    QCOMPARE(TextFile::readLines(m_data + u"/201201"_s)->at(61), u"typed on the 31st"_s);
}

void MonthStoreTest::sameMonthUsesTablesInMemory()
{
    MonthStore store(m_data, m_prompt, u"t"_s);
    store.selectDay(QDate(2013, 7, 1), QString(), QString());
    // Leaving day 1 puts "in memory" in day 1's schedule.
    store.selectDay(QDate(2013, 7, 2), u"in memory"_s, QString());
    // A file appearing behind the program's back is not read while the month stays.
    writeBytes(m_data + u"/201307"_s, lines(126));
    store.selectDay(QDate(2013, 7, 1), QString(), QString());
    QCOMPARE(store.schedulePane(), u"in memory"_s);
}

void MonthStoreTest::browsingWritesNothing()
{
    // Every save replaces the file, so an unchanged inode means the file was not written again.
    const auto inode = [](const QString &path) {
        struct stat info
        {
        };
        // Zero when stat fails, which the check below rejects.
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : ino_t(0);
    };
    const QString month = m_data + u"/201503"_s;
    const QString backup = m_data + u"/Bak/201503"_s;
    MonthStore store(m_data, m_prompt, u"t"_s);
    store.selectDay(QDate(2015, 3, 1), QString(), QString());
    // Leaving March writes it with "typed" on day 1.
    store.selectDay(QDate(2015, 4, 1), u"typed"_s, QString());
    // Reading March again refreshes its backup, so the two are now equal.
    store.selectDay(QDate(2015, 3, 1), QString(), QString());
    QCOMPARE(readBytes(backup), readBytes(month));
    const ino_t monthBefore = inode(month);
    const ino_t backupBefore = inode(backup);
    QVERIFY(monthBefore && backupBefore);

    // The same text as before: leaving the month must not write it.
    store.selectDay(QDate(2015, 4, 1), u"typed"_s, QString());
    store.selectDay(QDate(2015, 3, 1), QString(), QString());
    // A write with nothing changed succeeds without touching the file.
    QVERIFY(store.WriteMonth());
    QCOMPARE(inode(month), monthBefore);
    QCOMPARE(inode(backup), backupBefore);

    // One character more, and the month is written on leaving it; its backup follows when it is read again.
    store.selectDay(QDate(2015, 4, 1), u"typed!"_s, QString());
    // A new inode shows the file was replaced.
    QVERIFY(inode(month) != monthBefore);
    QCOMPARE(TextFile::readLines(month)->at(1), u"typed!"_s);
    store.selectDay(QDate(2015, 3, 1), QString(), QString());
    // The backup is refreshed only when the month is read again.
    QCOMPARE(readBytes(backup), readBytes(month));
    QVERIFY(m_prompt.shown.isEmpty());
}

void MonthStoreTest::unwritableMonthFileIsReported()
{
    // A folder where the month file should be cannot be replaced by a file.
    QDir().mkpath(m_data + u"/201408"_s);
    MonthStore store(m_data, m_prompt, u"Mirelo[Ombrelアプリ]"_s);
    // Set directly, with no selectDay, so WriteMonth targets this key without reading it.
    store.MonthKey = u"201408"_s;
    QVERIFY(!store.WriteMonth());
    QCOMPARE(m_prompt.shown.size(), 1);
    // Save failures use the error icon; damage found while reading uses the warning icon.
    QCOMPARE(m_prompt.shown[0].icon, BoxIcon::Error);
    QVERIFY(m_prompt.shown[0].text.startsWith(u"データファイルを保存できませんでした"_s));
}

void MonthStoreTest::failedLoadLeavesNoOtherMonth()
{
    MonthStore store(m_data, m_prompt, u"t"_s);
    store.selectDay(QDate(2026, 12, 20), QString(), QString());
    store.selectDay(QDate(2026, 12, 25), u"day 20"_s, QString());
    store.tables.DayMarkText[31] = u"大晦日《1《"_s;
    // December now holds notes on days 20 and 25 and a setting on day 31.
    store.selectDay(QDate(2026, 12, 31), u"day 25"_s, QString());
    // An empty file is damage, and Bak/202701 does not exist.
    writeBytes(m_data + u"/202701"_s, QByteArray()); // damaged, and no backup

    // Leaving December 31 writes December with "day 31"; January then fails to load.
    store.selectDay(QDate(2027, 1, 31), u"day 31"_s, QString());
    QCOMPARE(m_prompt.shown.size(), 1);
    // None of December's notes or settings stay in the tables.
    for (int d = 1; d <= 31; ++d) {
        QVERIFY(store.tables.ScheduleText[d].isEmpty());
        QVERIFY(store.tables.DayMarkText[d].isEmpty());
    }
    // Leaving January writes its file, and it must hold nothing from December.
    store.selectDay(QDate(2027, 2, 1), QString(), QString());
    const auto january = TextFile::readLines(m_data + u"/202701"_s);
    QVERIFY(!january->join(u'|').contains(u"day"_s));
    QVERIFY(!january->join(u'|').contains(u"大晦日"_s));
}

void MonthStoreTest::loneBreakStaysInItsField_data()
{
    QTest::addColumn<QByteArray>("lineBreak");
    QTest::newRow("lone LF") << QByteArray("\n");
    QTest::newRow("lone CR") << QByteArray("\r");
    QTest::newRow("LF CR") << QByteArray("\n\r");
}

void MonthStoreTest::loneBreakStaysInItsField()
{
    QFETCH(QByteArray, lineBreak);
    // Day 5's schedule holds a break that is not CR LF; day 6 has a day setting. No field may move.
    const QByteArray first = Cp932::encode(u"一行目"_s);
    const QByteArray second = Cp932::encode(u"二行目"_s);
    QByteArray bytes = "\r\n" + QByteArray("\r\n").repeated(8) + first + lineBreak + second + "\r\n";
    // Indices 10–62 are empty, 63 is the marker and 64–73 are empty.
    bytes += QByteArray("\r\n").repeated(53) + "Ver.14\r\n" + QByteArray("\r\n").repeated(10);
    // Index 74 holds day 6's setting; 51 empty lines then bring the count to 1 + 8 + 1 + 53 + 1 +
    // 10 + 1 + 51 = 126.
    bytes += Cp932::encode(u"記念日《1《"_s) + "\r\n" + QByteArray("\r\n").repeated(51);
    writeBytes(m_data + u"/202703"_s, bytes);

    MonthStore store(m_data, m_prompt, u"t"_s);
    store.selectDay(QDate(2027, 3, 5), QString(), QString());
    QVERIFY(m_prompt.shown.isEmpty());
    // Each byte of the break becomes one pane break, so "\n\r" gives two.
    QCOMPARE(store.schedulePane(), u"一行目"_s + QString(lineBreak.size(), u'\n') + u"二行目"_s);
    QCOMPARE(store.diaryPane(), QString());
    QCOMPARE(store.tables.DayMarkText[6], u"記念日《1《"_s);
    // Day 1's setting stays empty, so no field moved up.
    QCOMPARE(store.tables.DayMarkText[1], QString());
    // The backup holds the file as read, lone break included.
    QCOMPARE(readBytes(m_data + u"/Bak/202703"_s), bytes);

    // Leaving the month writes it with every field in its place; the next visit loads the same notes.
    store.selectDay(QDate(2027, 4, 1), store.schedulePane(), store.diaryPane());
    const QByteArray written = readBytes(m_data + u"/202703"_s);
    QCOMPARE(written.count("\r\n"), 126);
    // The counts of CR LF and LF are equal, so every LF is part of a CR LF and the break inside
    // day 5 is not written raw.
    QCOMPARE(written.count('\n'), 126);
    store.selectDay(QDate(2027, 3, 5), QString(), QString());
    QVERIFY(m_prompt.shown.isEmpty());
    QCOMPARE(store.schedulePane(), u"一行目"_s + QString(lineBreak.size(), u'\n') + u"二行目"_s);
    QCOMPARE(store.tables.DayMarkText[6], u"記念日《1《"_s);
}

void MonthStoreTest::missingMonthComesBackFromBackup()
{
    // Only the backup exists.
    writeBytes(m_data + u"/Bak/201106"_s, lines(126));
    MonthStore store(m_data, m_prompt, u"Mirelo[Ombrelアプリ]"_s);
    store.selectDay(QDate(2011, 6, 1), QString(), QString());
    QCOMPARE(m_prompt.shown.size(), 1);
    QCOMPARE(m_prompt.shown[0].text, u"データファイルが見つかりません\n直近のバックアップファイルから読み込みます"_s);
    QCOMPARE(store.schedulePane(), u"lines 126"_s);
    // The backup is copied into the missing file's place.
    QCOMPARE(readBytes(m_data + u"/201106"_s), lines(126));
    store.selectDay(QDate(2011, 7, 1), store.schedulePane(), QString());
    // Leaving the month and writing it leaves the backup as it was.
    QCOMPARE(readBytes(m_data + u"/Bak/201106"_s), lines(126));
}

void MonthStoreTest::emptyMonthNeverReplacesBackup()
{
    // An empty month written by an earlier visit must not destroy the last copy of its notes.
    writeBytes(m_data + u"/201107"_s, QByteArray("\r\n").repeated(63) + "Ver.14\r\n" + QByteArray("\r\n").repeated(62));
    writeBytes(m_data + u"/Bak/201107"_s, lines(126));
    MonthStore store(m_data, m_prompt, u"t"_s);
    // Reading a month whose fields are all empty does not refresh the backup.
    store.selectDay(QDate(2011, 7, 1), QString(), QString());
    QCOMPARE(readBytes(m_data + u"/Bak/201107"_s), lines(126));

    // Typed notes do replace it on the next visit.
    store.selectDay(QDate(2011, 8, 1), u"typed"_s, QString());
    store.selectDay(QDate(2011, 7, 1), QString(), QString());
    // Read again with a note in it, the month now replaces its backup; day 1's schedule is the
    // second line.
    QVERIFY(readBytes(m_data + u"/Bak/201107"_s).startsWith("\r\ntyped\r\n"));
}

void MonthStoreTest::damagedFileThatCannotBeKeptAsideIsNotOverwritten()
{
    // Bak is taken by a file: the damaged month cannot be copied into it.
    QDir(m_data + u"/Bak"_s).removeRecursively();
    // A file named Bak means nothing can be copied into it.
    writeBytes(m_data + u"/Bak"_s, "not a folder"_ba);
    const QByteArray damaged = lines(90);
    writeBytes(m_data + u"/201009"_s, damaged);

    MonthStore store(m_data, m_prompt, u"t"_s);
    store.selectDay(QDate(2010, 9, 1), QString(), QString());
    store.selectDay(QDate(2010, 9, 2), u"typed"_s, QString());
    // Clears the box about the damage found on reading, so only the save's box is counted.
    m_prompt.shown.clear();
    // The damaged file cannot be copied aside, so it is not written: the box names Bak and the
    // file keeps its bytes.
    QVERIFY(!store.WriteMonth());
    QCOMPARE(m_prompt.shown.size(), 1);
    QCOMPARE(m_prompt.shown[0].icon, BoxIcon::Error);
    QVERIFY(m_prompt.shown[0].text.contains(u"Bak"_s));
    QCOMPARE(readBytes(m_data + u"/201009"_s), damaged);
}

void MonthStoreTest::fullDiskKeepsMonthAndBackup()
{
    SmallDisk disk;
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.whyNot()));
    const QString data = disk.path() + u"/Mirelo_Data"_s;
    QVERIFY(QDir().mkpath(data + u"/Bak"_s));
    const QByteArray month = lines(126);
    // Its day-1 text sets it apart from the month file.
    const QByteArray backup = lines(126).replace("lines 126", "the backup");
    writeBytes(data + u"/202612"_s, month);
    writeBytes(data + u"/Bak/202612"_s, backup);
    // Filled before the store reads anything.
    disk.fill();

    MonthStore store(data, m_prompt, u"t"_s);
    // Reading tries to refresh the backup, which fails for lack of space.
    store.selectDay(QDate(2026, 12, 1), QString(), QString());
    // The backup could not be refreshed: it stays whole, and the user hears of it.
    QCOMPARE(readBytes(data + u"/Bak/202612"_s), backup);
    QCOMPARE(m_prompt.shown.size(), 1);
    QVERIFY(m_prompt.shown[0].text.contains(u"ディスクの空き容量が足りません"_s));

    m_prompt.shown.clear();
    // 500 characters on day 1 make the month larger than the space left.
    store.selectDay(QDate(2026, 12, 2), QString(500, u'長'), QString());
    QVERIFY(!store.WriteMonth());
    QCOMPARE(m_prompt.shown.size(), 1);
    QVERIFY(m_prompt.shown[0].text.startsWith(u"データファイルを保存できませんでした"_s));
    // The failed save leaves the earlier month file whole.
    QCOMPARE(readBytes(data + u"/202612"_s), month);
}

void MonthStoreTest::monthThatCannotBeWrittenIsNotLeft()
{
    MonthStore store(m_data, m_prompt, u"t"_s);
    // selectDay returns whether the step took place.
    QVERIFY(store.selectDay(QDate(2014, 8, 10), QString(), QString()));
    // After August is read, a folder takes its file's place.
    QVERIFY(QDir().mkpath(m_data + u"/201408"_s)); // the file cannot be written
    // The note cannot be saved, so the step is refused.
    QVERIFY(!store.selectDay(QDate(2014, 9, 1), u"typed"_s, QString()));
    QCOMPARE(store.MonthKey, u"201408"_s);
    QCOMPARE(store.shownDate(), QDate(2014, 8, 10));
    // The typed note is still held for August 10.
    QCOMPARE(store.schedulePane(), u"typed"_s);
    QVERIFY(QDir(m_data + u"/201408"_s).removeRecursively());
    QVERIFY(store.selectDay(QDate(2014, 9, 1), u"typed"_s, QString()));
    // Once the folder is gone, the step writes August: day 10's schedule is at index 1 + 2 × 9 =
    // 19.
    QCOMPARE(TextFile::readLines(m_data + u"/201408"_s)->at(1 + 2 * 9), u"typed"_s);
}

void MonthStoreTest::unreadableMonthIsLeftAlone_data()
{
    QTest::addColumn<QString>("inPlace"); // what takes the file's place, or empty for a failing call
    QTest::addColumn<int>("call");
    QTest::addColumn<int>("errorNumber");
    QTest::addColumn<QString>("reason");
    // Stored as int in the column; rows without a failing call use 0.
    const int open = int(FileIo::Call::Open);
    QTest::newRow("open EIO") << QString() << open << EIO << u"読み書きのエラーが発生しました"_s;
    QTest::newRow("open EMFILE") << QString() << open << EMFILE << u"開いているファイルが多すぎます"_s;
    QTest::newRow("open EACCES") << QString() << open << EACCES << u"アクセスが拒否されました"_s;
    QTest::newRow("read EIO") << QString() << int(FileIo::Call::Read) << EIO << u"読み書きのエラーが発生しました"_s;
    // A folder or a FIFO in place of the month file cannot be read as a file.
    QTest::newRow("folder") << u"folder"_s << 0 << 0 << u"同じ名前のフォルダーがあります"_s;
    QTest::newRow("pipe") << u"pipe"_s << 0 << 0 << u"通常のファイルではありません"_s;
}

void MonthStoreTest::unreadableMonthIsLeftAlone()
{
    QFETCH(QString, inPlace);
    QFETCH(int, call);
    QFETCH(int, errorNumber);
    QFETCH(QString, reason);
    const QString december = m_data + u"/202612"_s;
    const QByteArray month = lines(126);
    const QByteArray backup = lines(126).replace("lines 126", "the backup");
    writeBytes(m_data + u"/Bak/202612"_s, backup);
    if (inPlace == u"folder"_s)
        QVERIFY(QDir().mkpath(december));
    else if (inPlace == u"pipe"_s)
        QCOMPARE(::mkfifo(QFile::encodeName(december).constData(), 0600), 0);
    else
        writeBytes(december, month);

    MonthStore store(m_data, m_prompt, u"t"_s);
    // November is entered first, with nothing in it.
    store.selectDay(QDate(2026, 11, 5), QString(), QString());
    {
        std::optional<FileFault> fault;
        if (inPlace.isEmpty())
            fault.emplace(FileIo::Call(call), u"Mirelo_Data/202612"_s, errorNumber);
        // Leaving November succeeds; the unreadable December is still entered.
        QVERIFY(store.selectDay(QDate(2026, 12, 5), u"november"_s, QString()));
    }
    QCOMPARE(m_prompt.shown.size(), 1);
    const QString text = m_prompt.shown[0].text;
    QVERIFY2(text.startsWith(u"データファイルを読み込めませんでした"_s), qPrintable(text));
    QVERIFY2(text.contains(reason), qPrintable(text));
    // Unreadable is not reported as damaged.
    QVERIFY(!text.contains(u"破損"_s));
    // Nothing is shown for the month, nothing of November stays, nothing may be typed.
    QVERIFY(!store.isEditable());
    QVERIFY(store.schedulePane().isEmpty());
    for (int d = 1; d <= 31; ++d)
        QVERIFY(store.tables.ScheduleText[d].isEmpty() && store.tables.DayMarkText[d].isEmpty());
    // November's note for day 5 is at index 9 = 1 + 2 × 4.
    QCOMPARE(TextFile::readLines(m_data + u"/202611"_s)->at(1 + 2 * 4), u"november"_s);

    // Leaving writes nothing and rolls nothing back.
    QVERIFY(store.selectDay(QDate(2027, 1, 1), QString(), QString()));
    QCOMPARE(m_prompt.shown.size(), 1);
    QCOMPARE(readBytes(m_data + u"/Bak/202612"_s), backup);
    // No backup is copied over it and nothing is moved aside.
    QVERIFY(QDir(m_data + u"/Bak"_s).entryList({u"202612-damaged-*"_s}).isEmpty());
    if (inPlace.isEmpty()) {
        // With the fault gone, the file is as it was and the next visit reads it.
        QCOMPARE(readBytes(december), month);
        // The next visit reads it again.
        store.selectDay(QDate(2026, 12, 1), QString(), QString());
        QVERIFY(store.isEditable());
        QCOMPARE(store.schedulePane(), u"lines 126"_s);
    } else {
        // The folder or pipe is left in the file's place.
        QVERIFY(!QFileInfo(december).isFile());
    }
}

void MonthStoreTest::tooLargeMonthIsDamagedAndMovedAside()
{
    const QString file = m_data + u"/202612"_s;
    writeBytes(file, "\r\nday one\r\n");
    // One byte over the limit; the size alone makes the file count as damaged.
    QVERIFY(QFile::resize(file, MonthFile::kMaxBytes + 1)); // sparse: nothing is really written
    writeBytes(m_data + u"/Bak/202612"_s, lines(126));

    MonthStore store(m_data, m_prompt, u"t"_s);
    store.selectDay(QDate(2026, 12, 1), QString(), QString());
    QCOMPARE(m_prompt.shown.size(), 1);
    QVERIFY(m_prompt.shown[0].text.startsWith(u"データファイルが破損しています\n直近のバックアップファイルから"_s));
    QCOMPARE(store.schedulePane(), u"lines 126"_s);
    // The backup replaces it.
    QCOMPARE(readBytes(file), lines(126));
    const QStringList asides = QDir(m_data + u"/Bak"_s).entryList({u"202612-damaged-*"_s});
    QCOMPARE(asides.size(), 1);
    // The copy kept aside has the full size of the damaged file.
    QCOMPARE(QFileInfo(m_data + u"/Bak/"_s + asides[0]).size(), MonthFile::kMaxBytes + 1);
}

void MonthStoreTest::damagedMonthWithUnreadableBackupStays()
{
    const QByteArray damaged = lines(90);
    writeBytes(m_data + u"/202612"_s, damaged);
    writeBytes(m_data + u"/Bak/202612"_s, lines(126));
    MonthStore store(m_data, m_prompt, u"t"_s);
    {
        // Only the read of the backup fails.
        FileFault fault(FileIo::Call::Read, u"Bak/202612"_s, EIO);
        store.selectDay(QDate(2026, 12, 1), QString(), QString());
    }
    // Nothing to put in its place: the damaged month is neither moved nor replaced, and the user hears why.
    QCOMPARE(m_prompt.shown.size(), 1);
    QVERIFY(m_prompt.shown[0].text.contains(u"読み書きのエラーが発生しました"_s));
    // The readable part of the damaged month is still shown.
    QCOMPARE(store.schedulePane(), u"lines 90"_s);
    QCOMPARE(readBytes(m_data + u"/202612"_s), damaged);
    QCOMPARE(readBytes(m_data + u"/Bak/202612"_s), lines(126));
    QVERIFY(QDir(m_data + u"/Bak"_s).entryList({u"202612-damaged-*"_s}).isEmpty());
}

void MonthStoreTest::untouchedMonthIsNotHeldByAFailedWrite()
{
    MonthStore store(m_data, m_prompt, u"t"_s);
    store.selectDay(QDate(2014, 8, 10), QString(), QString());
    {
        // A read-only data folder: a month without a file and without notes needs none.
        FileFault fault(FileIo::Call::Open, u"Mirelo_Data/201408"_s, EROFS);
        // A month with no file and no notes needs no write, so leaving it succeeds with no box.
        QVERIFY(store.selectDay(QDate(2014, 9, 1), QString(), QString()));
        QVERIFY(m_prompt.shown.isEmpty());
    }
    // A typed note is held: the month stays, and the user is told.
    store.selectDay(QDate(2014, 9, 2), u"typed"_s, QString());
    // This fault lasts to the end of the test.
    FileFault fault(FileIo::Call::Open, u"Mirelo_Data/201409"_s, EROFS);
    // September holds a note and cannot be written, so the step is refused and the month is kept.
    QVERIFY(!store.selectDay(QDate(2014, 10, 1), u"typed"_s, QString()));
    QCOMPARE(m_prompt.shown.size(), 1);
    QCOMPARE(store.MonthKey, u"201409"_s);
}

void MonthStoreTest::sameFailureIsToldOnce()
{
    MonthStore store(m_data, m_prompt, u"t"_s);
    store.selectDay(QDate(2014, 8, 10), u"typed"_s, QString());
    // Puts the same pane text into the tables without stepping.
    store.storePanes(u"typed"_s, QString());
    FileFault fault(FileIo::Call::Write, u"Mirelo_Data/201408"_s, ENOSPC);
    // A pane loses the focus, then the month step saves again at once: one failure, one box.
    QVERIFY(!store.WriteMonth());
    QVERIFY(!store.selectDay(QDate(2014, 9, 1), u"typed"_s, QString()));
    // Two failed saves of the same notes give only one box.
    QCOMPARE(m_prompt.shown.size(), 1);
    // Other notes, another failure.
    QVERIFY(!store.selectDay(QDate(2014, 9, 1), u"typed more"_s, QString()));
    // New notes that fail again give a second box.
    QCOMPARE(m_prompt.shown.size(), 2);
}

void MonthStoreTest::backupFailureIsToldOncePerRun()
{
    for (const QString &key : {u"201501"_s, u"201502"_s}) {
        writeBytes(m_data + u'/' + key, lines(126));
        // A folder in the backup's place makes each backup refresh fail.
        QVERIFY(QDir().mkpath(m_data + u"/Bak/"_s + key)); // the backup cannot be written
    }
    MonthStore store(m_data, m_prompt, u"t"_s);
    store.selectDay(QDate(2015, 1, 1), QString(), QString());
    store.selectDay(QDate(2015, 2, 1), store.schedulePane(), QString());
    store.selectDay(QDate(2015, 1, 1), store.schedulePane(), QString());
    // Three reads over two months, three failed backups, one box.
    QCOMPARE(m_prompt.shown.size(), 1);
    QVERIFY(m_prompt.shown[0].text.startsWith(u"バックアップファイルを保存できませんでした"_s));
}

void MonthStoreTest::heldBoxesOpenWhenTheHoldEnds()
{
    // Ten lines is damage, and there is no backup.
    writeBytes(m_data + u"/201502"_s, lines(10)); // damaged, no backup
    MonthStore store(m_data, m_prompt, u"t"_s);
    {
        // While the hold lives, boxes are kept back; they are shown when it ends.
        MonthStore::NoticeHold hold(store);
        store.selectDay(QDate(2015, 2, 1), QString(), QString());
        QVERIFY(m_prompt.shown.isEmpty());
    }
    // The box held during the load is shown once the hold's scope closes.
    QCOMPARE(m_prompt.shown.size(), 1);
    QCOMPARE(m_prompt.shown[0].text, u"データファイルが破損しています"_s);
}

QTEST_GUILESS_MAIN(MonthStoreTest)
#include "MonthStoreTest.moc"
