/*
 * Checks how the calendar window copes with files it cannot read or write. Each test gets a fresh
 * fixture, writes its own month and settings files, and may arm a FileFault to make one FileIo
 * call on one path end fail with a given errno. It then starts the window, types, closes, and
 * inspects the files on disk and the message boxes the fixture's prompt recorded. The prompt also
 * supplies queued answers and a hook that runs while a box is open, which lets a test act during a
 * modal wait.
 */
#include "calendar/search/NoteSearch.h"
#include "calendar/support/CalendarFixture.h"
#include "common/Cp932.h"
#include "common/TextFile.h"
#include "messaging/RemoteKeyReceiver.h"
#include "support/ChildLookup.h"
#include "support/FileFault.h"
#include "support/NamedLookup.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTest>

#include <cerrno>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

// The calendar when its files cannot be read or written: no note lost, nothing rolled back, every failure told,
// and the window can always be closed.
class FileErrorsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void readAndWriteErrors_data();
    void readAndWriteErrors();
    void unreadMonthTakesTypingOnceItIsRead();
    void remoteKeyWhileAMonthStepBoxIsOpen();
    void oddExchangeFile_data();
    void oddExchangeFile();
    void hugeMonthFileIsSkippedBySearch();
    void saveLeftoversGoAtStart();

private:
    std::unique_ptr<CalendarWindow> start();
    QString home(const QString &path) const { return m_calendar->home(path); }
    QString appData(const QString &file) const { return m_calendar->appData(file); }
    QPlainTextEdit *pane(CalendarWindow &w, int i) { return named<QPlainTextEdit>(w, i == 0 ? u"予定"_s : u"日記"_s); }
    static QByteArray month(const QString &day1, const QString &day13 = QString());
    static QByteArray bytesOf(const QString &path);
    static void put(const QString &path, const QByteArray &bytes);

    std::unique_ptr<CalendarFixture> m_calendar;
};

void FileErrorsTest::init()
{
    // Every test starts from the same fixed date, 13 December 2026, so month keys such as 202612
    // and day 13's line are predictable.
    m_calendar = std::make_unique<CalendarFixture>(QDate(2026, 12, 13));
    // The backup, settings and extra folders exist beforehand, so a failure comes only from the
    // fault a row sets up and not from a missing folder.
    for (const QString &folder : {u"Mirelo_Data/Bak"_s, u"Mirelo_Data/Settings"_s, u"Mirelo_Data/Sub"_s})
        QDir().mkpath(home(folder));
    QDir().mkpath(appData(QString()));
}

std::unique_ptr<CalendarWindow> FileErrorsTest::start()
{
    return m_calendar->start();
}

// Builds a month file of 126 lines, all empty except the ones set here, joined with CRLF and
// encoded as CP932.
QByteArray FileErrorsTest::month(const QString &day1, const QString &day13)
{
    QStringList lines(126);
    lines[1] = day1;
    lines[1 + 2 * 12] = day13;
    lines[63] = u"Ver.14"_s;
    return Cp932::encode(lines.join(u"\r\n"_s) + u"\r\n"_s);
}

QByteArray FileErrorsTest::bytesOf(const QString &path)
{
    QFile file(path);
    // A path that cannot be opened, such as a folder, yields empty bytes, so comparing it before
    // and after still works.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void FileErrorsTest::put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

void FileErrorsTest::readAndWriteErrors_data()
{
    QTest::addColumn<QString>("target");  // the end of the path that fails
    // Holding the enum as an int lets one column carry both a FileIo call and the -1 that means no
    // call is faulted.
    QTest::addColumn<int>("call");        // FileIo::Call, or -1 when something else is in the file's place
    QTest::addColumn<int>("errorNumber"); // or, without a call: 1 a folder, 2 a file far too large
    QTest::addColumn<bool>("atClose");    // the fault hits the close's saving, not the start
    QTest::addColumn<QString>("said");    // a text the boxes must hold
    const int open = int(FileIo::Call::Open), read = int(FileIo::Call::Read), write = int(FileIo::Call::Write);
    const int sync = int(FileIo::Call::Sync), rename = int(FileIo::Call::Rename);
    const QString month = u"Mirelo_Data/202612"_s, backup = u"Bak/202612"_s;
    const QString ini = u"Mirelo/tavo.ini"_s, palette = u"Settings/tavoub.ini"_s;
    const QString eio = u"読み書きのエラーが発生しました"_s, full = u"ディスクの空き容量が足りません"_s;
    const QString emfile = u"開いているファイルが多すぎます"_s, eacces = u"アクセスが拒否されました"_s;
    const QString folder = u"同じ名前のフォルダーがあります"_s;

    // Rows with atClose false fail while the window starts; rows with true fail only while the
    // close saves.
    QTest::newRow("month: open EIO") << month << open << EIO << false << eio;
    QTest::newRow("month: open EMFILE") << month << open << EMFILE << false << emfile;
    QTest::newRow("month: open EACCES") << month << open << EACCES << false << eacces;
    QTest::newRow("month: read EIO") << month << read << EIO << false << eio;
    QTest::newRow("month: a folder") << month << -1 << 1 << false << folder;
    QTest::newRow("month: write ENOSPC") << month << write << ENOSPC << true << full;
    QTest::newRow("month: open EMFILE on saving") << month << open << EMFILE << true << emfile;
    QTest::newRow("month: fsync EIO") << month << sync << EIO << true << eio;
    QTest::newRow("month: rename EACCES") << month << rename << EACCES << true << eacces;
    QTest::newRow("backup: write ENOSPC") << backup << write << ENOSPC << false << full;
    QTest::newRow("backup: open EMFILE") << backup << open << EMFILE << false << emfile;
    QTest::newRow("backup: a folder") << backup << -1 << 1 << false << folder;
    QTest::newRow("tavo.ini: read EIO") << ini << read << EIO << false << eio;
    QTest::newRow("tavo.ini: open EACCES") << ini << open << EACCES << false << eacces;
    QTest::newRow("tavo.ini: far too large") << ini << -1 << 2 << false << u"ファイルが大きすぎます"_s;
    QTest::newRow("tavo.ini: write ENOSPC") << ini << write << ENOSPC << true << full;
    QTest::newRow("tavoub.ini: open EMFILE") << palette << open << EMFILE << false << emfile;
    QTest::newRow("tavoub.ini: a folder") << palette << -1 << 1 << false << folder;
    QTest::newRow("tavoub.ini: rename EIO") << palette << rename << EIO << true << eio;
}

void FileErrorsTest::readAndWriteErrors()
{
    QFETCH(QString, target);
    QFETCH(int, call);
    QFETCH(int, errorNumber);
    QFETCH(bool, atClose);
    QFETCH(QString, said);
    const QString monthFile = home(u"Mirelo_Data/202612"_s);
    const QByteArray monthBefore = month(u"月の予定"_s);
    const QByteArray backupBefore = month(u"古い予定"_s);
    const QByteArray iniBefore = "1\r\n 0 \r\n 1 \r\n 0 \r\n 0 \r\n 3 \r\n1\r\n2\r\n 1 \r\n";
    const QByteArray paletteBefore = Cp932::encode(u"63\r\n星\r\n"_s);
    // Maps a row's target to a real path: "Mirelo/tavo.ini" drops its seven-character prefix and
    // goes under appData, while "Bak/…" and "Settings/…" go under home's Mirelo_Data.
    const QString failing = target.startsWith(u"Mirelo/"_s) ? appData(target.mid(7))
                            : target.startsWith(u"Settings/"_s) || target.startsWith(u"Bak/"_s)
                                ? home(u"Mirelo_Data/"_s + target)
                                : home(target);
    // All four files are rewritten for each row, so every row starts from the same contents.
    put(monthFile, monthBefore);
    put(home(u"Mirelo_Data/Bak/202612"_s), backupBefore);
    put(appData(u"tavo.ini"_s), iniBefore);
    put(home(u"Mirelo_Data/Settings/tavoub.ini"_s), paletteBefore);
    // For the folder rows, the file is replaced by a directory of the same name.
    if (call < 0 && errorNumber == 1) {
        QVERIFY(QFile::remove(failing));
        QVERIFY(QDir().mkpath(failing));
    } else if (call < 0) {
        // 1 << 31 is 2,147,483,648 bytes; resizing makes the file that large without writing data.
        QVERIFY(QFile::resize(failing, 1LL << 31)); // sparse
    }
    const bool large = call < 0 && errorNumber == 2;
    // The 2 GiB file is not read into memory; its size is checked at the end instead.
    const QByteArray failingBefore = large ? QByteArray() : bytesOf(failing);
    std::optional<FileFault> fault;
    // Only rows with a real call inject a fault; the -1 rows rely on the odd file alone.
    const auto arm = [&] {
        if (call >= 0)
            fault.emplace(FileIo::Call(call), target, errorNumber);
    };

    // Start-time faults last only through start(), so the typing and the close that follow run
    // unhindered.
    if (!atClose)
        arm();
    auto w = start();
    if (!atClose)
        fault.reset();
    // A month that could not be read leaves the schedule pane read-only, so the typed text must
    // appear exactly when the pane is editable.
    const bool editable = !pane(*w, 0)->isReadOnly();
    pane(*w, 0)->setFocus();
    ::type(pane(*w, 0), u"今日の予定"_s);
    QCOMPARE(pane(*w, 0)->toPlainText() == u"今日の予定"_s, editable);
    // Close-time faults are armed after the typing, so they reach the save rather than the start.
    if (atClose)
        arm();

    // The first close takes the default answers: a close that cannot save keeps the window.
    if (!w->close()) {
        // A refused close must keep the window up, ask a Yes/No question naming the cause, and
        // still hold the typed text; answering Yes must then let the close finish.
        QVERIFY(w->isVisible());
        QCOMPARE(m_calendar->prompt.shown.last().buttons, BoxButtons::YesNo);
        QVERIFY(m_calendar->prompt.shown.last().text.contains(said));
        QCOMPARE(pane(*w, 0)->toPlainText(), u"今日の予定"_s);
        m_calendar->prompt.answers.enqueue(BoxAnswer::Yes);
        QVERIFY(w->close());
    }
    // The fault is removed before the files are checked, so the checks' own reads are not failed.
    fault.reset();
    QVERIFY(!w->isVisible());

    // Every failure was told, in words that say what happened; none called an unreadable file damaged.
    QVERIFY(!m_calendar->prompt.shown.isEmpty());
    QStringList texts;
    for (const MessageBoxText &box : std::as_const(m_calendar->prompt.shown))
        texts.append(box.text);
    const QString all = texts.join(u"\n---\n"_s);
    QVERIFY2(all.contains(said), qPrintable(all));
    QVERIFY2(!all.contains(u"破損"_s), qPrintable(all));

    // No note lost: the typed one is in the month or in a rescue file, the older ones were never rolled back.
    const auto lines = TextFile::readLines(monthFile);
    // Rescue copies for December are gathered, because a save that failed may have put the typed
    // text there instead of into the month.
    QString rescued;
    for (const QString &name : QDir(appData(u"rescue"_s)).entryList({u"202612_*"_s}, QDir::Files))
        rescued += TextFile::readLines(appData(u"rescue/"_s + name))->join(u'\n');
    // When the month itself was made a folder, it must still be a folder afterwards.
    if (call < 0 && target == u"Mirelo_Data/202612"_s) {
        QVERIFY(QFileInfo(monthFile).isDir());
    } else {
        QVERIFY(lines);
        // Day 1's older note must still be in the month, whatever failed.
        QCOMPARE(lines->at(1), u"月の予定"_s);
        if (editable)
            QVERIFY(lines->at(1 + 2 * 12) == u"今日の予定"_s || rescued.contains(u"今日の予定"_s));
        else
            QCOMPARE(bytesOf(monthFile), monthBefore);
    }
    // No month copy marked as damaged may be made in the backup folder.
    QVERIFY(QDir(home(u"Mirelo_Data/Bak"_s)).entryList({u"202612-damaged-*"_s}).isEmpty());
    // A settings file that could not be read is not written over.
    if (large)
        QCOMPARE(QFileInfo(failing).size(), 1LL << 31);
    else if (!atClose && (target == u"Mirelo/tavo.ini"_s || target == u"Settings/tavoub.ini"_s))
        QCOMPARE(bytesOf(failing), failingBefore);
}

void FileErrorsTest::unreadMonthTakesTypingOnceItIsRead()
{
    put(home(u"Mirelo_Data/202612"_s), month(u"月の予定"_s));
    // Only the first open of the month fails, so the window starts with an unread December.
    std::optional<FileFault> fault(std::in_place, FileIo::Call::Open, u"Mirelo_Data/202612"_s, EIO);
    auto w = start();
    fault.reset();
    QVERIFY(pane(*w, 0)->isReadOnly());
    QCOMPARE(pane(*w, 0)->toPlainText(), QString());
    // Visiting the month again reads it again.
    w->showDay(QDate(2027, 1, 1));
    w->showDay(QDate(2026, 12, 1));
    QVERIFY(!pane(*w, 0)->isReadOnly());
    QCOMPARE(pane(*w, 0)->toPlainText(), u"月の予定"_s);
    pane(*w, 0)->setFocus();
    pane(*w, 0)->moveCursor(QTextCursor::End);
    ::type(pane(*w, 0), u"と追記"_s);
    QVERIFY(w->close());
    QCOMPARE(TextFile::readLines(home(u"Mirelo_Data/202612"_s))->at(1), u"月の予定と追記"_s);
}

void FileErrorsTest::remoteKeyWhileAMonthStepBoxIsOpen()
{
    put(home(u"Mirelo_Data/202612"_s), month(u"十二月一日"_s));
    put(home(u"Mirelo_Data/202701"_s), month(u"一月一日"_s, u"一月の予定"_s));
    // January's backup cannot be written: stepping into January opens a box.
    QVERIFY(QDir().mkpath(home(u"Mirelo_Data/Bak/202701"_s)));
    auto w = start();
    pane(*w, 0)->setFocus();
    ::type(pane(*w, 0), u"十二月の予定"_s);

    bool sent = false;
    // The hook runs while the box waits; the flag sends the message only once, even if a later box
    // matches as well.
    m_calendar->prompt.whileOpen = [&](const MessageBoxText &box) {
        // What an editor sends after it created, renamed or deleted a page, while the box waits for the user.
        if (!sent && box.text.startsWith(u"バックアップファイルを保存できませんでした"_s)) {
            sent = true;
            w->receiver()->receive(u"122_2"_s);
        }
    };
    // The step must still land in January and show its day 13 schedule, and both months must keep
    // their day 13 lines after the close.
    w->showDay(QDate(2027, 1, 13));
    QVERIFY(sent);
    QCOMPARE(pane(*w, 0)->toPlainText(), u"一月の予定"_s);
    m_calendar->prompt.whileOpen = nullptr;
    QVERIFY(w->close());

    QCOMPARE(TextFile::readLines(home(u"Mirelo_Data/202612"_s))->at(1 + 2 * 12), u"十二月の予定"_s);
    QCOMPARE(TextFile::readLines(home(u"Mirelo_Data/202701"_s))->at(1 + 2 * 12), u"一月の予定"_s);
}

void FileErrorsTest::oddExchangeFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("far too large") << u"large"_s;
    QTest::newRow("a pipe") << u"pipe"_s;
    QTest::newRow("a folder") << u"folder"_s;
}

void FileErrorsTest::oddExchangeFile()
{
    QFETCH(QString, kind);
    const QString exchange = appData(u"pSelect.sys"_s);
    if (kind == u"large"_s) {
        put(exchange, Cp932::encode(u"山田 太郎   [ 090:1234 ]\r\n"_s));
        QVERIFY(QFile::resize(exchange, 1LL << 31)); // sparse
    } else if (kind == u"pipe"_s) {
        // mkfifo with mode 0600 makes a named pipe, so a plain read of it would block.
        QCOMPARE(::mkfifo(QFile::encodeName(exchange).constData(), 0600), 0);
    } else {
        QVERIFY(QDir().mkpath(exchange));
    }
    auto w = start();
    pane(*w, 0)->setFocus();
    // Boxes from the start are cleared, so the count that follows covers only the answer's box.
    m_calendar->prompt.shown.clear();
    // The address book's answer: its file is no answer, and reading it must neither wait nor take all memory.
    w->receiver()->receive(u"123_1"_s);
    // The box opens once the sender has its answer.
    QTRY_COMPARE(m_calendar->prompt.shown.size(), 1);
    QCOMPARE(m_calendar->prompt.shown[0].text, u"データ受け取り障害"_s);
    QCOMPARE(pane(*w, 0)->toPlainText(), QString());
    QVERIFY(w->close());
}

void FileErrorsTest::hugeMonthFileIsSkippedBySearch()
{
    const QString data = home(u"Mirelo_Data"_s);
    put(data + u"/202611"_s, month(u"会議"_s));
    // No month is that large: it is damaged, and the search neither reads it nor lists it.
    const QString huge = data + u"/210012"_s;
    put(huge, month(u"会議"_s));
    // 200 << 30 is 214,748,364,800 bytes.
    QVERIFY(QFile::resize(huge, 200LL << 30)); // 200 GB, sparse
    const SearchResult result = NoteSearch::search(data, u"会議"_s);
    // Only the normal November month is found, dated from day 1's line, and the huge one is
    // counted as skipped.
    QCOMPARE(result.skipped, 1);
    QCOMPARE(result.hits.size(), 1);
    QCOMPARE(result.hits[0].date, QDate(2026, 11, 1));
    QCOMPARE(result.hits[0].noteText(), u"会議"_s);
}

void FileErrorsTest::saveLeftoversGoAtStart()
{
    const QStringList folders = {home(u"Mirelo_Data"_s), home(u"Mirelo_Data/Bak"_s), home(u"Mirelo_Data/Settings"_s),
                                 home(u"Mirelo_Data/Sub"_s), appData(QString())};
    // Ten minutes, 600 seconds, before now, used to age every leftover except ".~young1".
    const QDateTime old = QDateTime::currentDateTime().addSecs(-600);
    for (const QString &folder : folders) {
        for (const QString &name : {u".~0a9z1x"_s, u".~young1"_s, u".~notours"_s, u".~ABCDEF"_s}) {
            QFile file(folder + u'/' + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("note text");
            file.flush();
            if (name != u".~young1"_s)
                QVERIFY(file.setFileTime(old, QFileDevice::FileModificationTime));
        }
    }
    auto w = start();
    for (const QString &folder : folders) {
        // Sorted by name, so the expected list is in byte order; of the four leftovers, only
        // ".~0a9z1x" must be gone from each of the five folders.
        const QStringList left = QDir(folder).entryList({u".~*"_s}, QDir::Files | QDir::Hidden, QDir::Name);
        // Only our own names, and only those old enough that no save beside us can still be writing them.
        QCOMPARE(left, (QStringList{u".~ABCDEF"_s, u".~notours"_s, u".~young1"_s}));
    }
    QVERIFY(w->close());
}

QTEST_MAIN(FileErrorsTest)
#include "FileErrorsTest.moc"
