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

// Months that are damaged, missing, unreadable or cannot be written: nothing typed is lost, nothing is rolled back.
class MonthRecoveryTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QTest runs init before every test function, so no test sees files or boxes left by another.
    void init();
    void damagedFile_data();
    void damagedFile();
    void damagedFileWithoutBackupIsKeptAsideBeforeOverwrite();
    void unwritableMonthFileIsReported();
    void failedLoadLeavesNoOtherMonth();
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
    void stepBringsItsNewsBack();

private:
    // Held by pointer so init can replace it each time. Replacing the old QTemporaryDir removes
    // its folder.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_data;
    ScriptedPrompt m_prompt;
};

void MonthRecoveryTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // Month files sit directly in this folder, named by year and month, with backups of the same
    // name in Bak.
    m_data = m_dir->path() + u"/Mirelo_Data"_s;
    QDir().mkpath(m_data + u"/Bak"_s);
    m_prompt = ScriptedPrompt();
}

void MonthRecoveryTest::damagedFile_data()
{
    QTest::addColumn<QByteArray>("damaged");
    QTest::addColumn<bool>("withBackup");
    QTest::newRow("64 lines, backup") << lines(64) << true;
    QTest::newRow("125 lines, backup") << lines(125) << true;
    QTest::newRow("empty file, backup") << QByteArray() << true;
    QTest::newRow("62 lines, no backup") << lines(62) << false;
    QTest::newRow("empty file, no backup") << QByteArray() << false;
    // Each field would land on another day: the marker tells.
    QTest::newRow("marker one line late, backup") << lines(126).replace("\r\nVer.14", "\r\n\r\nVer.14") << true;
    QTest::newRow("marker one line early, no backup")
        << lines(126).replace("\r\n\r\nVer.14", "\r\nVer.14\r\n") << false;
    QTest::newRow("no marker, backup") << lines(126).replace("Ver.14", "") << true;
}

void MonthRecoveryTest::damagedFile()
{
    QFETCH(QByteArray, damaged);
    QFETCH(bool, withBackup);
    QVERIFY(MonthBytes::write(m_data + u"/201002"_s, damaged));
    if (withBackup)
        QVERIFY(MonthBytes::write(m_data + u"/Bak/201002"_s, lines(126)));

    // The third argument becomes the title of every box, as the checks below show.
    ToldStore store(m_data, m_prompt, u"Mirelo[Ombrelアプリ]"_s);
    store.selectDay(QDate(2010, 2, 1), QString(), QString());

    QCOMPARE(m_prompt.shown.size(), 1);
    QCOMPARE(m_prompt.shown[0].icon, BoxIcon::Warning);
    QCOMPARE(m_prompt.shown[0].title, u"Mirelo[Ombrelアプリ]"_s);
    const QStringList asides = QDir(m_data + u"/Bak"_s).entryList({u"201002-damaged-*"_s});
    // With a backup, the month is read from it and copied over the month file. The damaged bytes
    // are kept in Bak under a "-damaged-" name, and the box gives that path in native separators.
    // Without a backup, the file is left as it is, with a shorter message, and no backup is made
    // from it.
    if (withBackup) {
        QVERIFY(m_prompt.shown[0].text.startsWith(
            u"データファイルが破損しています\n直近のバックアップファイルから読み込みます\n"_s));
        QCOMPARE(store.schedulePane(), u"lines 126"_s);
        QCOMPARE(MonthBytes::read(m_data + u"/201002"_s), lines(126));
        // The damaged file is kept, not destroyed, and the message says where.
        QCOMPARE(asides.size(), 1);
        QCOMPARE(MonthBytes::read(m_data + u"/Bak/"_s + asides[0]), damaged);
        QVERIFY(m_prompt.shown[0].text.contains(QDir::toNativeSeparators(m_data + u"/Bak/"_s + asides[0])));
    } else {
        QCOMPARE(m_prompt.shown[0].text, u"データファイルが破損しています"_s);
        QCOMPARE(MonthBytes::read(m_data + u"/201002"_s), damaged);
        QVERIFY(!QFile::exists(m_data + u"/Bak/201002"_s));
    }
}

void MonthRecoveryTest::damagedFileWithoutBackupIsKeptAsideBeforeOverwrite()
{
    const QByteArray damaged = lines(100);
    QVERIFY(MonthBytes::write(m_data + u"/201003"_s, damaged));
    ToldStore store(m_data, m_prompt, u"t"_s);
    store.selectDay(QDate(2010, 3, 1), QString(), QString());
    // With no backup to restore, the lines read before the damage are still shown.
    QCOMPARE(store.schedulePane(), u"lines 100"_s); // what was read before the gap stays

    // selectDay stores the given pane texts for the day being left, here day 1, before showing the
    // new day. That is why written->at(1) holds "new note".
    store.selectDay(QDate(2010, 3, 2), u"new note"_s, QString());
    QVERIFY(store.writeMonth());
    // The second write must not put a second copy aside, since after the first write the file is
    // no longer damaged.
    QVERIFY(store.writeMonth());
    const QStringList asides = QDir(m_data + u"/Bak"_s).entryList({u"201003-damaged-*"_s});
    QCOMPARE(asides.size(), 1);
    QCOMPARE(MonthBytes::read(m_data + u"/Bak/"_s + asides[0]), damaged);
    const auto written = TextFile::readLines(m_data + u"/201003"_s);
    QCOMPARE(written->size(), 126);
    QCOMPARE(written->at(1), u"new note"_s);
}

void MonthRecoveryTest::unwritableMonthFileIsReported()
{
    // A folder that came where the month file should be cannot be replaced by a file.
    ToldStore store(m_data, m_prompt, u"Mirelo[Ombrelアプリ]"_s);
    store.selectDay(QDate(2014, 8, 1), QString(), QString());
    // The folder is created after the month is loaded, so only the write meets it.
    QVERIFY(QDir().mkpath(m_data + u"/201408"_s));
    store.storePanes(u"note"_s, QString());
    QVERIFY(!store.writeMonth());
    QCOMPARE(m_prompt.shown.size(), 1);
    // A write failure is shown as an error, while damage on reading is shown as a warning.
    QCOMPARE(m_prompt.shown[0].icon, BoxIcon::Error);
    QVERIFY(m_prompt.shown[0].text.startsWith(u"データファイルを保存できませんでした"_s));
}

void MonthRecoveryTest::failedLoadLeavesNoOtherMonth()
{
    ToldStore store(m_data, m_prompt, u"t"_s);
    store.selectDay(QDate(2026, 12, 20), QString(), QString());
    // Texts typed on days 20 and 25 and the setting on the 31st belong to December, and they must
    // not follow into the damaged January.
    store.selectDay(QDate(2026, 12, 25), u"day 20"_s, QString());
    store.setDayMark(31, u"大晦日《1《"_s);
    store.selectDay(QDate(2026, 12, 31), u"day 25"_s, QString());
    QVERIFY(MonthBytes::write(m_data + u"/202701"_s, QByteArray())); // damaged, and no backup

    // January 2027 is empty and has no backup, so it loads as damaged with one box, and its tables
    // must come out empty.
    store.selectDay(QDate(2027, 1, 31), u"day 31"_s, QString());
    QCOMPARE(m_prompt.shown.size(), 1);
    for (int d = 1; d <= 31; ++d) {
        QVERIFY(store.tables().scheduleText[d].isEmpty());
        QVERIFY(store.tables().dayMarkText[d].isEmpty());
    }
    // Leaving January writes it. The file must hold none of December's text.
    store.selectDay(QDate(2027, 2, 1), QString(), QString());
    const auto january = TextFile::readLines(m_data + u"/202701"_s);
    QVERIFY(!january->join(u'|').contains(u"day"_s));
    QVERIFY(!january->join(u'|').contains(u"大晦日"_s));
}

void MonthRecoveryTest::missingMonthComesBackFromBackup()
{
    QVERIFY(MonthBytes::write(m_data + u"/Bak/201106"_s, lines(126)));
    ToldStore store(m_data, m_prompt, u"Mirelo[Ombrelアプリ]"_s);
    store.selectDay(QDate(2011, 6, 1), QString(), QString());
    QCOMPARE(m_prompt.shown.size(), 1);
    QCOMPARE(m_prompt.shown[0].text, u"データファイルが見つかりません\n直近のバックアップファイルから読み込みます"_s);
    QCOMPARE(store.schedulePane(), u"lines 126"_s);
    QCOMPARE(MonthBytes::read(m_data + u"/201106"_s), lines(126));
    // Passing the restored text back unchanged when leaving must leave the backup as it was.
    store.selectDay(QDate(2011, 7, 1), store.schedulePane(), QString());
    QCOMPARE(MonthBytes::read(m_data + u"/Bak/201106"_s), lines(126));
}

void MonthRecoveryTest::emptyMonthNeverReplacesBackup()
{
    // An empty month written by an earlier visit must not destroy the last copy of its notes.
    QVERIFY(MonthBytes::write(m_data + u"/201107"_s,
                              QByteArray("\r\n").repeated(63) + "Ver.14\r\n" + QByteArray("\r\n").repeated(62)));
    QVERIFY(MonthBytes::write(m_data + u"/Bak/201107"_s, lines(126)));
    ToldStore store(m_data, m_prompt, u"t"_s);
    store.selectDay(QDate(2011, 7, 1), QString(), QString());
    QCOMPARE(MonthBytes::read(m_data + u"/Bak/201107"_s), lines(126));

    // Typed notes do replace it on the next visit.
    store.selectDay(QDate(2011, 8, 1), u"typed"_s, QString());
    store.selectDay(QDate(2011, 7, 1), QString(), QString());
    QVERIFY(MonthBytes::read(m_data + u"/Bak/201107"_s).startsWith("\r\ntyped\r\n"));
}

void MonthRecoveryTest::damagedFileThatCannotBeKeptAsideIsNotOverwritten()
{
    // Bak is taken by a file: the damaged month cannot be copied into it.
    QDir(m_data + u"/Bak"_s).removeRecursively();
    // With a file named Bak, nothing can be created inside it. The damaged month is then neither
    // put aside nor overwritten, and the error box names Bak.
    QVERIFY(MonthBytes::write(m_data + u"/Bak"_s, "not a folder"_ba));
    const QByteArray damaged = lines(90);
    QVERIFY(MonthBytes::write(m_data + u"/201009"_s, damaged));

    ToldStore store(m_data, m_prompt, u"t"_s);
    store.selectDay(QDate(2010, 9, 1), QString(), QString());
    store.selectDay(QDate(2010, 9, 2), u"typed"_s, QString());
    m_prompt.shown.clear();
    QVERIFY(!store.writeMonth());
    QCOMPARE(m_prompt.shown.size(), 1);
    QCOMPARE(m_prompt.shown[0].icon, BoxIcon::Error);
    QVERIFY(m_prompt.shown[0].text.contains(u"Bak"_s));
    QCOMPARE(MonthBytes::read(m_data + u"/201009"_s), damaged);
}

void MonthRecoveryTest::fullDiskKeepsMonthAndBackup()
{
    SmallDisk disk;
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.whyNot()));
    const QString data = disk.path() + u"/Mirelo_Data"_s;
    QVERIFY(QDir().mkpath(data + u"/Bak"_s));
    const QByteArray month = lines(126);
    const QByteArray backup = lines(126).replace("lines 126", "the backup");
    QVERIFY(MonthBytes::write(data + u"/202612"_s, month));
    QVERIFY(MonthBytes::write(data + u"/Bak/202612"_s, backup));
    // Filling the disk after both files are written means that only the store's own writes run out
    // of space.
    disk.fill();

    ToldStore store(data, m_prompt, u"t"_s);
    store.selectDay(QDate(2026, 12, 1), QString(), QString());
    // The backup could not be refreshed: it stays whole, and the user hears of it.
    QCOMPARE(MonthBytes::read(data + u"/Bak/202612"_s), backup);
    QCOMPARE(m_prompt.shown.size(), 1);
    QVERIFY(m_prompt.shown[0].text.contains(u"ディスクの空き容量が足りません"_s));

    m_prompt.shown.clear();
    // 500 characters cannot fit on the full disk. The failed write must leave the month file as it
    // was.
    store.selectDay(QDate(2026, 12, 2), QString(500, u'長'), QString());
    QVERIFY(!store.writeMonth());
    QCOMPARE(m_prompt.shown.size(), 1);
    QVERIFY(m_prompt.shown[0].text.startsWith(u"データファイルを保存できませんでした"_s));
    QCOMPARE(MonthBytes::read(data + u"/202612"_s), month);
}

void MonthRecoveryTest::monthThatCannotBeWrittenIsNotLeft()
{
    ToldStore store(m_data, m_prompt, u"t"_s);
    QVERIFY(store.selectDay(QDate(2014, 8, 10), QString(), QString()));
    QVERIFY(QDir().mkpath(m_data + u"/201408"_s)); // the file cannot be written
    // The step fails and the store stays on 10 August with the typed text. Once the folder is
    // removed, the same step writes the text to day 10, at index 1 + 2 * 9 = 19.
    QVERIFY(!store.selectDay(QDate(2014, 9, 1), u"typed"_s, QString()));
    QCOMPARE(store.monthKey(), u"201408"_s);
    QCOMPARE(store.shownDate(), QDate(2014, 8, 10));
    QCOMPARE(store.schedulePane(), u"typed"_s);
    QVERIFY(QDir(m_data + u"/201408"_s).removeRecursively());
    QVERIFY(store.selectDay(QDate(2014, 9, 1), u"typed"_s, QString()));
    QCOMPARE(TextFile::readLines(m_data + u"/201408"_s)->at(1 + 2 * 9), u"typed"_s);
}

void MonthRecoveryTest::unreadableMonthIsLeftAlone_data()
{
    // When the column is empty, FileFault makes the given call fail with errorNumber. Otherwise a
    // folder or a named pipe takes the file's place, and call and errorNumber are unused.
    QTest::addColumn<QString>("inPlace"); // what takes the file's place, or empty for a failing call
    QTest::addColumn<int>("call");
    QTest::addColumn<int>("errorNumber");
    QTest::addColumn<QString>("reason");
    const int open = int(FileIo::Call::Open);
    QTest::newRow("open EIO") << QString() << open << EIO << u"読み書きのエラーが発生しました"_s;
    QTest::newRow("open EMFILE") << QString() << open << EMFILE << u"開いているファイルが多すぎます"_s;
    QTest::newRow("open EACCES") << QString() << open << EACCES << u"アクセスが拒否されました"_s;
    QTest::newRow("read EIO") << QString() << int(FileIo::Call::Read) << EIO << u"読み書きのエラーが発生しました"_s;
    QTest::newRow("folder") << u"folder"_s << 0 << 0 << u"同じ名前のフォルダーがあります"_s;
    QTest::newRow("pipe") << u"pipe"_s << 0 << 0 << u"通常のファイルではありません"_s;
}

void MonthRecoveryTest::unreadableMonthIsLeftAlone()
{
    QFETCH(QString, inPlace);
    QFETCH(int, call);
    QFETCH(int, errorNumber);
    QFETCH(QString, reason);
    const QString december = m_data + u"/202612"_s;
    const QByteArray month = lines(126);
    const QByteArray backup = lines(126).replace("lines 126", "the backup");
    QVERIFY(MonthBytes::write(m_data + u"/Bak/202612"_s, backup));
    if (inPlace == u"folder"_s)
        QVERIFY(QDir().mkpath(december));
    else if (inPlace == u"pipe"_s)
        QCOMPARE(::mkfifo(QFile::encodeName(december).constData(), 0600), 0);
    else
        QVERIFY(MonthBytes::write(december, month));

    ToldStore store(m_data, m_prompt, u"t"_s);
    store.selectDay(QDate(2026, 11, 5), QString(), QString());
    {
        std::optional<FileFault> fault;
        if (inPlace.isEmpty())
            fault.emplace(FileIo::Call(call), u"Mirelo_Data/202612"_s, errorNumber);
        QVERIFY(store.selectDay(QDate(2026, 12, 5), u"november"_s, QString()));
    }
    QCOMPARE(m_prompt.shown.size(), 1);
    const QString text = m_prompt.shown[0].text;
    QVERIFY2(text.startsWith(u"データファイルを読み込めませんでした"_s), qPrintable(text));
    QVERIFY2(text.contains(reason), qPrintable(text));
    // A read failure is reported as unreadable, not as damage. That is why the damaged-file
    // handling and its backup restore must not run.
    QVERIFY(!text.contains(u"破損"_s));
    // Nothing is shown for the month, nothing of November stays, nothing may be typed.
    QVERIFY(!store.isEditable());
    QVERIFY(store.schedulePane().isEmpty());
    for (int d = 1; d <= 31; ++d)
        QVERIFY(store.tables().scheduleText[d].isEmpty() && store.tables().dayMarkText[d].isEmpty());
    QCOMPARE(TextFile::readLines(m_data + u"/202611"_s)->at(1 + 2 * 4), u"november"_s);

    // Leaving writes nothing and rolls nothing back.
    QVERIFY(store.selectDay(QDate(2027, 1, 1), QString(), QString()));
    QCOMPARE(m_prompt.shown.size(), 1);
    QCOMPARE(MonthBytes::read(m_data + u"/Bak/202612"_s), backup);
    QVERIFY(QDir(m_data + u"/Bak"_s).entryList({u"202612-damaged-*"_s}).isEmpty());
    if (inPlace.isEmpty()) {
        QCOMPARE(MonthBytes::read(december), month);
        // The next visit reads it again.
        store.selectDay(QDate(2026, 12, 1), QString(), QString());
        QVERIFY(store.isEditable());
        QCOMPARE(store.schedulePane(), u"lines 126"_s);
    } else {
        QVERIFY(!QFileInfo(december).isFile());
    }
}

void MonthRecoveryTest::tooLargeMonthIsDamagedAndMovedAside()
{
    const QString file = m_data + u"/202612"_s;
    QVERIFY(MonthBytes::write(file, "\r\nday one\r\n"));
    // QFile::resize extends the file to one byte past MonthFile::kMaxBytes. The store treats that
    // size as damage and restores from the backup, and the copy put aside keeps the full size.
    QVERIFY(QFile::resize(file, MonthFile::kMaxBytes + 1)); // sparse: nothing is really written
    QVERIFY(MonthBytes::write(m_data + u"/Bak/202612"_s, lines(126)));

    ToldStore store(m_data, m_prompt, u"t"_s);
    store.selectDay(QDate(2026, 12, 1), QString(), QString());
    QCOMPARE(m_prompt.shown.size(), 1);
    QVERIFY(m_prompt.shown[0].text.startsWith(u"データファイルが破損しています\n直近のバックアップファイルから"_s));
    QCOMPARE(store.schedulePane(), u"lines 126"_s);
    QCOMPARE(MonthBytes::read(file), lines(126));
    const QStringList asides = QDir(m_data + u"/Bak"_s).entryList({u"202612-damaged-*"_s});
    QCOMPARE(asides.size(), 1);
    QCOMPARE(QFileInfo(m_data + u"/Bak/"_s + asides[0]).size(), MonthFile::kMaxBytes + 1);
}

void MonthRecoveryTest::damagedMonthWithUnreadableBackupStays()
{
    const QByteArray damaged = lines(90);
    QVERIFY(MonthBytes::write(m_data + u"/202612"_s, damaged));
    QVERIFY(MonthBytes::write(m_data + u"/Bak/202612"_s, lines(126)));
    ToldStore store(m_data, m_prompt, u"t"_s);
    {
        // Only the read of the backup fails, so the damaged month itself is still read and shown.
        FileFault fault(FileIo::Call::Read, u"Bak/202612"_s, EIO);
        store.selectDay(QDate(2026, 12, 1), QString(), QString());
    }
    // Nothing to put in its place: the damaged month is neither moved nor replaced, and the user hears why.
    QCOMPARE(m_prompt.shown.size(), 1);
    QVERIFY(m_prompt.shown[0].text.contains(u"読み書きのエラーが発生しました"_s));
    QCOMPARE(store.schedulePane(), u"lines 90"_s);
    QCOMPARE(MonthBytes::read(m_data + u"/202612"_s), damaged);
    QCOMPARE(MonthBytes::read(m_data + u"/Bak/202612"_s), lines(126));
    QVERIFY(QDir(m_data + u"/Bak"_s).entryList({u"202612-damaged-*"_s}).isEmpty());
}

void MonthRecoveryTest::untouchedMonthIsNotHeldByAFailedWrite()
{
    ToldStore store(m_data, m_prompt, u"t"_s);
    store.selectDay(QDate(2014, 8, 10), QString(), QString());
    {
        // A read-only data folder: a month without a file and without notes needs none.
        FileFault fault(FileIo::Call::Open, u"Mirelo_Data/201408"_s, EROFS);
        QVERIFY(store.selectDay(QDate(2014, 9, 1), QString(), QString()));
        QVERIFY(m_prompt.shown.isEmpty());
    }
    // A typed note is held: the month stays, and the user is told.
    store.selectDay(QDate(2014, 9, 2), u"typed"_s, QString());
    FileFault fault(FileIo::Call::Open, u"Mirelo_Data/201409"_s, EROFS);
    QVERIFY(!store.selectDay(QDate(2014, 10, 1), u"typed"_s, QString()));
    QCOMPARE(m_prompt.shown.size(), 1);
    QCOMPARE(store.monthKey(), u"201409"_s);
}

void MonthRecoveryTest::sameFailureIsToldOnce()
{
    ToldStore store(m_data, m_prompt, u"t"_s);
    store.selectDay(QDate(2014, 8, 10), u"typed"_s, QString());
    store.storePanes(u"typed"_s, QString());
    // ENOSPC on every write to August keeps each save failing for the rest of the test.
    FileFault fault(FileIo::Call::Write, u"Mirelo_Data/201408"_s, ENOSPC);
    // A pane loses the focus, then the month step saves again at once: one failure, one box.
    QVERIFY(!store.writeMonth());
    QVERIFY(!store.selectDay(QDate(2014, 9, 1), u"typed"_s, QString()));
    QCOMPARE(m_prompt.shown.size(), 1);
    // Other notes, another failure.
    QVERIFY(!store.selectDay(QDate(2014, 9, 1), u"typed more"_s, QString()));
    QCOMPARE(m_prompt.shown.size(), 2);
}

void MonthRecoveryTest::backupFailureIsToldOncePerRun()
{
    // A folder in place of each backup makes every backup write fail. Over three visits to two
    // months, only one box is shown for the store's lifetime.
    for (const QString &key : {u"201501"_s, u"201502"_s}) {
        QVERIFY(MonthBytes::write(m_data + u'/' + key, lines(126)));
        QVERIFY(QDir().mkpath(m_data + u"/Bak/"_s + key)); // the backup cannot be written
    }
    ToldStore store(m_data, m_prompt, u"t"_s);
    store.selectDay(QDate(2015, 1, 1), QString(), QString());
    store.selectDay(QDate(2015, 2, 1), store.schedulePane(), QString());
    store.selectDay(QDate(2015, 1, 1), store.schedulePane(), QString());
    QCOMPARE(m_prompt.shown.size(), 1);
    QVERIFY(m_prompt.shown[0].text.startsWith(u"バックアップファイルを保存できませんでした"_s));
}

void MonthRecoveryTest::stepBringsItsNewsBack()
{
    QVERIFY(MonthBytes::write(m_data + u"/201502"_s, lines(10))); // damaged, no backup
    // The store tells nothing itself: the step brings its news back, and the caller says it when it chooses.
    MonthStore store(m_data);
    const MonthOutcome step = store.selectDay(QDate(2015, 2, 1), QString(), QString());
    QCOMPARE(step.news.size(), 1);
    QCOMPARE(step.news[0].kind, MonthNews::Kind::NotRecovered);
    // missing is false because the file exists but is damaged, and there is no backup, so the kind
    // is NotRecovered.
    QVERIFY(!step.news[0].missing);
    QCOMPARE(MonthNewsText::box(step.news[0], u"t"_s)->text, u"データファイルが破損しています"_s);
}

QTEST_GUILESS_MAIN(MonthRecoveryTest)
#include "MonthRecoveryTest.moc"
