/*
 * Drives ToldStore through day selections and checks the month files it leaves on disk, byte for
 * byte where that matters. init gives each test a fresh temporary data folder with a Bak subfolder
 * and a ScriptedPrompt that records every message box, so an empty shown list means the user was
 * told nothing. Selecting a day in another month writes the month being left and then reads the
 * next one. The field tests check FieldEscape both ways: from pane text to the stored forms of
 * commas and line breaks, and back.
 */
#include "MonthBytes.h"
#include "ToldStore.h"
#include "calendar/model/FieldEscape.h"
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
using MonthBytes::lines;

// Loading, showing and writing months as the calendar moves through them.
class MonthStoreTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void fieldEscape_data();
    void fieldEscape();
    void storedFieldReads_data();
    void storedFieldReads();
    void typedTextComesBack_data();
    void typedTextComesBack();
    void monthWithoutFileStartsEmptyAndIsWrittenWhenLeft();
    void olderLayoutLoadsAndIsWrittenInCurrentLayout();
    void windowsFileIsWrittenBackByteForByte();
    void notesSurviveWritingAndLoading();
    void leavingJanuaryWritesItBeforeFebruaryIsRead();
    void sameMonthUsesTablesInMemory();
    void browsingWritesNothing();
    void loneBreakStaysInItsField_data();
    void loneBreakStaysInItsField();

private:
    // Held by pointer so init can swap in a new directory for each test.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Data folder inside the temporary directory; months are files named by a six-digit
    // year-and-month key, with their backups under Bak.
    QString m_data;
    // Records every box the store shows and hands out queued answers; init resets it.
    ScriptedPrompt m_prompt;
};

void MonthStoreTest::init()
{
    // Replacing the pointer destroys the previous QTemporaryDir, which removes the previous test's
    // files.
    m_dir = std::make_unique<QTemporaryDir>();
    m_data = m_dir->path() + u"/Mirelo_Data"_s;
    // mkpath creates the data folder and its Bak subfolder in one call; the tests read backups
    // from Bak.
    QDir().mkpath(m_data + u"/Bak"_s);
    m_prompt = ScriptedPrompt();
}

void MonthStoreTest::fieldEscape_data()
{
    // Every row is checked both ways. The first row shows the stored forms: a comma becomes #$%&,
    // a line break &%$#, and a full-width comma ##$$%%&&.
    QTest::addColumn<QString>("pane");
    QTest::addColumn<QString>("stored");
    QTest::newRow("commas and line breaks") << u"a,b\nc，d"_s << u"a#$%&b&%$#c##$$%%&&d"_s;
    QTest::newRow("empty") << QString() << QString();
    // None of these sequences completes a stored form, so the text is stored unchanged.
    QTest::newRow("form characters on their own stay") << u"$5 & 50% #1 &#"_s << u"$5 & 50% #1 &#"_s;
    // Only the comma and the line break are replaced; && and $$ stay, since they complete no form.
    QTest::newRow("form characters the Windows version reads as typed") << u"a&&b $$, #\n"_s << u"a&&b $$#$%& #&%$#"_s;
    // Typed text that the stored forms would misread has its form characters written out.
    QTest::newRow("typed comma form") << u"price #$%& tax"_s << u"price &#35;&#36;&#37;&#38; tax"_s;
    QTest::newRow("typed line break form") << u"a&%$#b"_s << u"a&#38;&#37;&#36;&#35;b"_s;
    QTest::newRow("typed full-width comma form") << u"x##$$%%&&y"_s << u"x&#35;&#35;&#36;&#36;&#37;&#37;&#38;&#38;y"_s;
    // Worked case: each break becomes &%$#. Left as typed, the middle $% would join the first
    // break's # and the second break's & into #$%&, the comma form. So $ and % are written out as
    // &#36; and &#37;.
    QTest::newRow("line breaks around dollar percent") << u"\n$%\n"_s << u"&%$#&#36;&#37;&%$#"_s;
    // Likewise #$% followed by the break's leading & would read as a comma, so all three
    // characters are written out.
    QTest::newRow("hash dollar percent before a line break") << u"#$%\n"_s << u"&#35;&#36;&#37;&%$#"_s;
    // Text already shaped like a written-out character has its & and # written out too, so &#35;
    // comes back as typed and not as #.
    QTest::newRow("typed written-out hash") << u"&#35; &#38;"_s << u"&#38;&#35;35; &#38;&#35;38;"_s;
    // The comma's form ends in &, and with #36; after it the stored text would read &#36; as a
    // dollar sign. So the typed # is written out.
    QTest::newRow("comma then written-out digits") << u",#36;"_s << u"#$%&&#35;36;"_s;
}

void MonthStoreTest::fieldEscape()
{
    // Checking both directions on one row shows that the text survives a round trip.
    QFETCH(QString, pane);
    QFETCH(QString, stored);
    QCOMPARE(FieldEscape::paneToStored(pane), stored);
    QCOMPARE(FieldEscape::storedToPane(stored), pane);
}

// Fields as the Windows version and our older versions wrote them read as they did.
void MonthStoreTest::storedFieldReads_data()
{
    // Only stored-to-pane is checked here: these stored strings are ones paneToStored need not
    // produce.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("pane");
    QTest::newRow("each form in its order") << u"x#$%&y&%$#z##$$%%&&"_s << u"x,y\nz，"_s;
    // Worked case: the trailing #$%& is read as a comma first. That leaves &%$, which is no longer
    // a break form, followed by a comma.
    QTest::newRow("comma form before the line break form") << u"&%$#$%&"_s << u"&%$,"_s;
    // Here the trailing &%$# is read as a break before the full-width comma form is looked for, so
    // the ##$$%%& left over stays as text.
    QTest::newRow("line break form before the full-width comma form") << u"##$$%%&&%$#"_s << u"##$$%%&\n"_s;
    // References to characters other than the escaping's own stay as text, and so does one that
    // lacks its semicolon.
    QTest::newRow("references to other characters") << u"&#12354; &#39; &#3; &#35"_s << u"&#12354; &#39; &#3; &#35"_s;
}

void MonthStoreTest::storedFieldReads()
{
    QFETCH(QString, stored);
    QFETCH(QString, pane);
    QCOMPARE(FieldEscape::storedToPane(stored), pane);
}

void MonthStoreTest::monthWithoutFileStartsEmptyAndIsWrittenWhenLeft()
{
    ToldStore store(m_data, m_prompt, u"t"_s);
    // Selecting a day loads its month. With no file the panes are empty, and nothing is written
    // yet.
    store.selectDay(QDate(2010, 4, 9), QString(), QString());
    QCOMPARE(store.monthKey(), u"201004"_s);
    QCOMPARE(store.schedulePane(), QString());
    QVERIFY(!QFile::exists(m_data + u"/201004"_s));

    // Moving to another month writes the one being left, even though nothing was typed.
    store.selectDay(QDate(2010, 5, 1), QString(), QString());
    const QByteArray bytes = MonthBytes::read(m_data + u"/201004"_s);
    // The written file is 126 CRLF-ended lines: 63 empty lines, the Ver.14 marker at index 63,
    // then 62 more empty lines.
    QCOMPARE(bytes.count("\r\n"), 126);
    QCOMPARE(bytes, QByteArray("\r\n").repeated(63) + "Ver.14\r\n" + QByteArray("\r\n").repeated(62));
    // Creating the file shows no message box.
    QVERIFY(m_prompt.shown.isEmpty());
}

void MonthStoreTest::olderLayoutLoadsAndIsWrittenInCurrentLayout()
{
    // 63 lines are only the part before the version marker, which is the older layout.
    QByteArray old = lines(63);
    QVERIFY(MonthBytes::write(m_data + u"/201001"_s, old));
    ToldStore store(m_data, m_prompt, u"t"_s);
    // A mark set on day 3 before any month is loaded must be gone once the month loads.
    store.setDayMark(3, u"left over《1《"_s);
    store.selectDay(QDate(2010, 1, 1), QString(), QString());
    QVERIFY(m_prompt.shown.isEmpty());
    QCOMPARE(store.schedulePane(), u"lines 63"_s);
    QCOMPARE(store.tables().dayMarkText[3], QString());
    // Loading copies the file as found into Bak, so the older layout is kept before it is
    // rewritten.
    QCOMPARE(MonthBytes::read(m_data + u"/Bak/201001"_s), old);
    // Writing converts the file to the current layout: 126 lines with Ver.14 at index 63.
    QVERIFY(store.writeMonth());
    const auto written = TextFile::readLines(m_data + u"/201001"_s);
    QCOMPARE(written->size(), 126);
    QCOMPARE(written->at(63), u"Ver.14"_s);
}

void MonthStoreTest::windowsFileIsWrittenBackByteForByte()
{
    // QFINDTESTDATA finds the sample beside the test sources. An empty read means it was not
    // found, so the test stops there.
    const QByteArray original = MonthBytes::read(QFINDTESTDATA("data/200912"));
    QVERIFY(!original.isEmpty());
    QVERIFY(MonthBytes::write(m_data + u"/200912"_s, original));

    ToldStore store(m_data, m_prompt, u"t"_s);
    store.selectDay(QDate(2009, 12, 1), QString(), QString());
    // The sample's stored commas and line breaks show up decoded in the pane.
    QCOMPARE(store.schedulePane(), u"会議 10:00,資料は①～③\n～確認"_s);
    QCOMPARE(store.tables().dayMarkText[3], u"結婚記念日《4《"_s);
    QCOMPARE(store.tables().dayMarkText[10], u"誕生日,会《1《"_s);
    // Handing the current panes back as the day's text leaves every day unchanged when it is left.
    store.selectDay(QDate(2009, 12, 5), store.schedulePane(), store.diaryPane());
    // Half-width katakana, the backslash and vendor characters must all survive CP932 decoding.
    QCOMPARE(store.schedulePane(), u"打ち合わせ，ｶﾀｶﾅ \\100 ㈱ⅠⅡ≒"_s);
    QCOMPARE(store.diaryPane(), u"日記, 本文"_s);
    store.selectDay(QDate(2009, 12, 23), store.schedulePane(), store.diaryPane());
    QCOMPARE(store.schedulePane(), u"髙橋さんⅰⅱ﨑と￢"_s);
    store.selectDay(QDate(2009, 12, 31), store.schedulePane(), store.diaryPane());
    // Leaving the month writes it. Since every day was passed back unchanged, the bytes must match
    // the sample exactly.
    store.selectDay(QDate(2010, 1, 1), store.schedulePane(), store.diaryPane());

    QCOMPARE(MonthBytes::read(m_data + u"/200912"_s), original);
}

void MonthStoreTest::notesSurviveWritingAndLoading()
{
    // Mixes a comma, a full-width comma and a line break with characters CP932 cannot hold, such
    // as the emoji and 𠮷.
    const QString note = u"朝,昼，夜\n二行目 🙂 𠮷 〜"_s;
    {
        ToldStore store(m_data, m_prompt, u"t"_s);
        store.selectDay(QDate(2011, 6, 30), QString(), QString());
        // The mark goes on day 30 while it is shown. The note given on the next select is handed
        // over for day 30 as the day being left.
        store.setDayMark(30, u"記念日,当日《5《"_s);
        store.selectDay(QDate(2011, 6, 1), note, u"diary"_s);
        QVERIFY(store.writeMonth());
    }
    const QByteArray bytes = MonthBytes::read(m_data + u"/201106"_s);
    // No raw comma is left in the file, not even the day mark's, which still comes back with its
    // comma.
    QVERIFY(!bytes.contains(','));
    // The emoji has no CP932 code, so it is written as a numeric character reference.
    QVERIFY(bytes.contains("&#128578;"));

    ToldStore again(m_data, m_prompt, u"t"_s);
    again.selectDay(QDate(2011, 6, 30), QString(), QString());
    QCOMPARE(again.tables().dayMarkText[30], u"記念日,当日《5《"_s);
    // The tables hold the stored form, so storedToPane is applied before comparing. The final wave
    // dash is expected back as a full-width tilde.
    QCOMPARE(FieldEscape::storedToPane(again.tables().scheduleText[30]), note.chopped(1) + u"～"_s);
    QCOMPARE(FieldEscape::storedToPane(again.tables().diaryText[30]), u"diary"_s);
}

// What the user typed comes back exactly from the month file, however much it looks like a stored form.
void MonthStoreTest::typedTextComesBack_data()
{
    QTest::addColumn<QString>("schedule");
    QTest::addColumn<QString>("dayMark");
    QTest::newRow("comma form") << u"price #$%& tax"_s << u"#$%&《1《"_s;
    QTest::newRow("line break form") << u"a&%$#b"_s << u"a&%$#b《1《"_s;
    QTest::newRow("full-width comma form") << u"x##$$%%&&y"_s << u"##$$%%&&《2《"_s;
    QTest::newRow("typed reference") << u"code &#128512; &#38;#128512;"_s << u"&#128512;《3《"_s;
    QTest::newRow("written-out forms") << u"&#35;$%& &#38;"_s << u"&#36;《1《"_s;
}

void MonthStoreTest::typedTextComesBack()
{
    QFETCH(QString, schedule);
    QFETCH(QString, dayMark);
    {
        // Day 9 gets the mark, and on leaving for day 10 it gets the schedule and a two-line
        // diary. writeMonth saves them before the store goes away.
        ToldStore store(m_data, m_prompt, u"t"_s);
        store.selectDay(QDate(2011, 7, 9), QString(), QString());
        store.setDayMark(9, dayMark);
        store.selectDay(QDate(2011, 7, 10), schedule, schedule + u"\n"_s + schedule);
        QVERIFY(store.writeMonth());
    }
    ToldStore again(m_data, m_prompt, u"t"_s);
    // A fresh store reloads from disk, so matching panes prove the typed text came back from the
    // stored form.
    again.selectDay(QDate(2011, 7, 9), QString(), QString());
    QCOMPARE(again.schedulePane(), schedule);
    QCOMPARE(again.diaryPane(), schedule + u"\n"_s + schedule);
    QCOMPARE(again.tables().dayMarkText[9], dayMark);
}

void MonthStoreTest::leavingJanuaryWritesItBeforeFebruaryIsRead()
{
    ToldStore store(m_data, m_prompt, u"t"_s);
    // Leaving the last day for the next month hands the typed text to the 31st and writes the
    // first month before the second loads. A day's schedule sits at index 2 × day − 1, so the 31st
    // is at 61.
    store.selectDay(QDate(2012, 1, 31), QString(), QString());
    store.selectDay(QDate(2012, 2, 1), u"typed on the 31st"_s, QString());
    QCOMPARE(store.monthKey(), u"201202"_s);
    QCOMPARE(TextFile::readLines(m_data + u"/201201"_s)->at(61), u"typed on the 31st"_s);
}

void MonthStoreTest::sameMonthUsesTablesInMemory()
{
    ToldStore store(m_data, m_prompt, u"t"_s);
    store.selectDay(QDate(2013, 7, 1), QString(), QString());
    store.selectDay(QDate(2013, 7, 2), u"in memory"_s, QString());
    // A file appearing behind the program's back is not read while the month stays.
    QVERIFY(MonthBytes::write(m_data + u"/201307"_s, lines(126)));
    store.selectDay(QDate(2013, 7, 1), QString(), QString());
    QCOMPARE(store.schedulePane(), u"in memory"_s);
}

void MonthStoreTest::browsingWritesNothing()
{
    // Every save replaces the file, so an unchanged inode means the file was not written again.
    const auto inode = [](const QString &path) {
        // stat fails for a missing file, and the lambda then returns 0 to mean no inode.
        struct stat info
        {
        };
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : ino_t(0);
    };
    const QString month = m_data + u"/201503"_s;
    const QString backup = m_data + u"/Bak/201503"_s;
    ToldStore store(m_data, m_prompt, u"t"_s);
    // The first visit writes nothing. Leaving with "typed" on day 1 writes the month, and
    // returning reads it and backs it up, so backup and month match.
    store.selectDay(QDate(2015, 3, 1), QString(), QString());
    store.selectDay(QDate(2015, 4, 1), u"typed"_s, QString());
    store.selectDay(QDate(2015, 3, 1), QString(), QString());
    QCOMPARE(MonthBytes::read(backup), MonthBytes::read(month));
    const ino_t monthBefore = inode(month);
    const ino_t backupBefore = inode(backup);
    // Both files must exist, or the inode comparisons below prove nothing.
    QVERIFY(monthBefore && backupBefore);

    // The same text again changes nothing, so neither leaving the month nor writeMonth may rewrite
    // the month or its backup.
    store.selectDay(QDate(2015, 4, 1), u"typed"_s, QString());
    store.selectDay(QDate(2015, 3, 1), QString(), QString());
    QVERIFY(store.writeMonth());
    QCOMPARE(inode(month), monthBefore);
    QCOMPARE(inode(backup), backupBefore);

    // One character more, and the month is written on leaving it; its backup follows when it is read again.
    store.selectDay(QDate(2015, 4, 1), u"typed!"_s, QString());
    // A new inode shows the month was replaced when it was left.
    QVERIFY(inode(month) != monthBefore);
    // Index 1 holds day 1's schedule.
    QCOMPARE(TextFile::readLines(month)->at(1), u"typed!"_s);
    store.selectDay(QDate(2015, 3, 1), QString(), QString());
    // Reading the month again refreshes the backup to its new contents.
    QCOMPARE(MonthBytes::read(backup), MonthBytes::read(month));
    QVERIFY(m_prompt.shown.isEmpty());
}

void MonthStoreTest::loneBreakStaysInItsField_data()
{
    // Each row is a break made of bytes other than CR LF; LF CR counts as two breaks.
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
    // Worked layout: index 0, then eight empty lines, then day 5's schedule at index 9 with the
    // odd break inside. Every other line keeps CR LF.
    QByteArray bytes = "\r\n" + QByteArray("\r\n").repeated(8) + first + lineBreak + second + "\r\n";
    // 53 empty lines bring Ver.14 to index 63. Ten more put the mark text at index 74, where the
    // day 6 check below expects it, and 51 more end the file at 126 lines.
    bytes += QByteArray("\r\n").repeated(53) + "Ver.14\r\n" + QByteArray("\r\n").repeated(10);
    bytes += Cp932::encode(u"記念日《1《"_s) + "\r\n" + QByteArray("\r\n").repeated(51);
    QVERIFY(MonthBytes::write(m_data + u"/202703"_s, bytes));

    ToldStore store(m_data, m_prompt, u"t"_s);
    store.selectDay(QDate(2027, 3, 5), QString(), QString());
    QVERIFY(m_prompt.shown.isEmpty());
    // Each lone byte becomes one line break in the pane, so LF CR gives two.
    QCOMPARE(store.schedulePane(), u"一行目"_s + QString(lineBreak.size(), u'\n') + u"二行目"_s);
    QCOMPARE(store.diaryPane(), QString());
    QCOMPARE(store.tables().dayMarkText[6], u"記念日《1《"_s);
    // Had the break split the line, the fields after it would shift. Instead day 6 keeps its mark
    // and day 1 stays empty.
    QCOMPARE(store.tables().dayMarkText[1], QString());
    // The backup holds the file exactly as found.
    QCOMPARE(MonthBytes::read(m_data + u"/Bak/202703"_s), bytes);

    // Leaving the month writes it with every field in its place; the next visit loads the same notes.
    store.selectDay(QDate(2027, 4, 1), store.schedulePane(), store.diaryPane());
    const QByteArray written = MonthBytes::read(m_data + u"/202703"_s);
    // Equal CR LF and LF counts mean no bare LF is left. The field's break is now in its stored
    // form, and the file is back to 126 lines.
    QCOMPARE(written.count("\r\n"), 126);
    QCOMPARE(written.count('\n'), 126);
    store.selectDay(QDate(2027, 3, 5), QString(), QString());
    QVERIFY(m_prompt.shown.isEmpty());
    QCOMPARE(store.schedulePane(), u"一行目"_s + QString(lineBreak.size(), u'\n') + u"二行目"_s);
    QCOMPARE(store.tables().dayMarkText[6], u"記念日《1《"_s);
}

// Runs every slot without a GUI application. The moc include supplies the Q_OBJECT code for a
// class defined in a .cpp file.
QTEST_GUILESS_MAIN(MonthStoreTest)
#include "MonthStoreTest.moc"
