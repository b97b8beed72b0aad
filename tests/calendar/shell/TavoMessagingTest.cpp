/*
 * Drives a calendar window inside the test process through CalendarFixture and checks how it works
 * with the address book program and with remote keys from other processes: pasting a picked
 * person, the prompt shown when the address book is missing, failed deliveries, and refresh
 * requests. Each test passes start a Launcher for the window. Most use m_recorder, whose urls,
 * starts and succeed flag the tests read or set, while tests that need pelm running use
 * DesktopLauncher or ChildLauncher. The fixture's prompt records the boxes and confirmations shown
 * and hands out queued answers, so no box waits for a user.
 */
#include "calendar/support/CalendarFixture.h"
#include "calendar/widgets/MonthGridWidget.h"
#include "common/Cp932.h"
#include "common/DateText.h"
#include "common/TextFile.h"
#include "messaging/RemoteKeyReceiver.h"
#include "platform/Launcher.h"
#include "support/ChildLookup.h"
#include "support/NamedLookup.h"
#include "support/RemoteSender.h"
#include "support/TestDoubles.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;

// The calendar window talking to the address book stand-in and to other processes.
class TavoMessagingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void pickedPersonLandsInTheLastActivePane();
    void installPromptWithoutAddressBook_data();
    void installPromptWithoutAddressBook();
    void floodOfFailedDeliveriesShowsOneBox();
    void refreshFromAnotherProcess();
    void pastingFromTheExchangeFile_data();
    void pastingFromTheExchangeFile();
    void missingExchangeFileIsReported();
    void senderHasItsAnswerBeforeTheBox();
    void doubleClickOnAPastedPersonOpensIt();

private:
    // Must come before any use of m_window. It sets the launcher on the fixture before the window
    // is created and shown active.
    void start(Launcher &launcher);
    // Index 0 picks the pane with the first name, and any other index picks the pane with the
    // second name.
    QPlainTextEdit *pane(int i) { return named<QPlainTextEdit>(*m_window, i == 0 ? u"予定"_s : u"日記"_s); }
    // The folder for exchange files such as pSelect.sys, under the config folder exported in init.
    QString appData() const { return m_config + u"/Mirelo"_s; }

    std::unique_ptr<CalendarFixture> m_calendar;
    QString m_programFolder;
    QString m_config;
    // Reassigned in each init, so recorded URLs, starts and the succeed flag do not carry over
    // between tests.
    RecordingLauncher m_recorder;
    DesktopLauncher m_desktop;
    // Created only by the test that needs it. cleanup resets it after the window.
    std::unique_ptr<ChildLauncher> m_children;
    std::unique_ptr<CalendarWindow> m_window;
};

void TavoMessagingTest::init()
{
    // A fresh fixture for each test, built for today's date.
    m_calendar = std::make_unique<CalendarFixture>(QDate::currentDate());
    m_programFolder = m_calendar->folders().programFolder;
    QDir().mkpath(m_programFolder);
    // The stand-in works out the same exchange folder from the environment it inherits.
    m_config = m_calendar->folders().config;
    // Exported to the test's own process environment so that child processes, which inherit it,
    // look in the same config folder.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config));
    m_recorder = RecordingLauncher();
}

void TavoMessagingTest::cleanup()
{
    // Only tests that copied pelm into the program folder could have started it. It is asked to
    // quit so that it does not outlive the test.
    if (QFile::exists(m_programFolder + u"/pelm"_s))
        sendRemoteKey(u"Pellam[Ombrelアプリ]"_s, u"quit"_s, 500);
    // The window goes before the launcher that the fixture handed it.
    m_window.reset();
    m_children.reset();
}

void TavoMessagingTest::start(Launcher &launcher)
{
    m_calendar->launcherInUse = &launcher;
    m_window = m_calendar->start(CalendarFixture::Shown::Active);
}

void TavoMessagingTest::pickedPersonLandsInTheLastActivePane()
{
    QVERIFY(QFile::copy(qEnvironmentVariable("MIRELO_STAND_INS") + u"/pelm"_s, m_programFolder + u"/pelm"_s));
    const QString person = u"山田 太郎   [株式会社ＡＢＣ:営業部]"_s;
    // A single line. The test expects exactly this text back in the pane.
    QVERIFY(TextFile::writeLines(m_programFolder + u"/pelm-person.txt"_s, {person}));
    start(m_desktop);

    // Types "call  today" with two spaces into pane 1 and puts the caret at 5, between the spaces.
    // Focus then moves to the grid, so pane 1 is the last active pane without being the focused
    // one.
    pane(1)->setFocus();
    QTest::keyClicks(pane(1), u"call "_s);
    QTest::keyClicks(pane(1), u" today"_s);
    QTextCursor caret = pane(1)->textCursor();
    caret.setPosition(5);
    pane(1)->setTextCursor(caret);
    child<MonthGridWidget>(*m_window)->setFocus();

    QTest::mouseClick(named<QWidget>(*m_window, u"Pellamを起動し人物をリンクする"_s), Qt::LeftButton);
    // The confirmation is recorded when the button is clicked, before any person arrives.
    QCOMPARE(m_calendar->prompt.confirmations.size(), 1);
    QCOMPARE(m_calendar->prompt.confirmations[0].kind, LinkKind::Person);
    QCOMPARE(m_calendar->prompt.confirmations[0].message,
             u"アドレス情報貼り付け\r\n\r\nPellamでアドレスデータを選び、Mireloに登録 をクリックして下さい"_s);
    // The person arrives later from the other process and is inserted at the caret inside
    // full-width brackets. The wait allows 20 s for pelm to start and answer.
    QTRY_COMPARE_WITH_TIMEOUT(pane(1)->toPlainText(), u"call ＜"_s + person + u"＞ today"_s, 20000);
    // The caret ends after the inserted text: 5, plus the person's length, plus 2 for the
    // brackets.
    QCOMPARE(pane(1)->textCursor().position(), 5 + int(person.size()) + 2);
    QCOMPARE(pane(0)->toPlainText(), QString());

    // Moves focus into pane 1 and out again before the month file is read.
    pane(1)->setFocus();
    child<MonthGridWidget>(*m_window)->setFocus();
    const QString month = m_calendar->root() + u"/home/Mirelo_Data/"_s + DateText::monthKey(m_calendar->clock.date);
    const auto lines = TextFile::readLines(month);
    // The pasted line is expected at index 2 + 2 × (day − 1) of the month file, so day 3 gives
    // index 6.
    QCOMPARE(lines->at(2 + 2 * (m_calendar->clock.date.day() - 1)),
             u"call ＜山田 太郎   [株式会社ＡＢＣ:営業部]＞ today"_s);
}

void TavoMessagingTest::installPromptWithoutAddressBook_data()
{
    QTest::addColumn<BoxAnswer>("answer");
    QTest::addColumn<int>("opened");
    QTest::addColumn<bool>("browserWorks");
    QTest::newRow("yes opens the home page") << BoxAnswer::Yes << 1 << true;
    QTest::newRow("no does nothing") << BoxAnswer::No << 0 << true;
    QTest::newRow("yes without a browser is reported") << BoxAnswer::Yes << 1 << false;
}

void TavoMessagingTest::installPromptWithoutAddressBook()
{
    QFETCH(BoxAnswer, answer);
    QFETCH(int, opened);
    QFETCH(bool, browserWorks);
    start(m_recorder);
    // Decides whether opening a URL through the recorder reports success. The third row sets it to
    // false.
    m_recorder.succeed = browserWorks;
    // One queued answer, used for the warning box.
    m_calendar->prompt.answers.enqueue(answer);
    QTest::mouseClick(named<QWidget>(*m_window, u"Pellamを起動し人物をリンクする"_s), Qt::LeftButton);
    // Without a working browser, an error box follows the warning, making two boxes instead of
    // one.
    QCOMPARE(m_calendar->prompt.shown.size(), browserWorks ? 1 : 2);
    if (!browserWorks) {
        QCOMPARE(m_calendar->prompt.shown[1].icon, BoxIcon::Error);
        QVERIFY(m_calendar->prompt.shown[1].text.endsWith(u"https://ombrel.example/"_s));
    }
    const MessageBoxText &box = m_calendar->prompt.shown[0];
    QCOMPARE(box.title, u"[Ombrelアプリ]"_s);
    QCOMPARE(box.text,
             u"PellamVer23 がインストールされていません\nPellamはOmbrelホームページからダウンロードしていただけます\n"
             u"インストールしますか？"_s);
    QCOMPARE(box.icon, BoxIcon::Warning);
    QCOMPARE(box.buttons, BoxButtons::YesNo);
    // "No" opens nothing. "Yes" asks for exactly one URL even when opening it fails, and no
    // program is started.
    QCOMPARE(m_recorder.urls.size(), opened);
    QVERIFY(m_recorder.starts.isEmpty());
    QVERIFY(m_calendar->prompt.confirmations.isEmpty());
}

void TavoMessagingTest::floodOfFailedDeliveriesShowsOneBox()
{
    start(m_recorder);
    // No answer file: every "123_1" is a failed delivery. More arrive while the box is up.
    int nested = 0;
    // Runs while the first box is open. Each nested key is another failed delivery, and none of
    // the five may open a further box.
    m_calendar->prompt.whileOpen = [&](const MessageBoxText &) {
        // The counter sits outside the lambda, so if a nested box did re-enter this lambda, the
        // loop would stop at five instead of recursing.
        for (; nested < 5;) {
            ++nested;
            m_window->handleKey(RemoteKey::kF12, RemoteKey::kShift);
        }
    };
    QVERIFY(m_window->handleKey(RemoteKey::kF12, RemoteKey::kShift));
    QCOMPARE(nested, 5);
    QCOMPARE(m_calendar->prompt.shown.size(), 1);
    QCOMPARE(m_calendar->prompt.shown[0].text, u"データ受け取り障害"_s);
    // Once it is closed, the next failure is shown again.
    m_calendar->prompt.whileOpen = nullptr;
    m_window->handleKey(RemoteKey::kF12, RemoteKey::kShift);
    // The box that closed no longer blocks a new one, so the count goes from 1 to 2.
    QCOMPARE(m_calendar->prompt.shown.size(), 2);
}

void TavoMessagingTest::refreshFromAnotherProcess()
{
    start(m_recorder);
    const QString name = DateText::dayPattern(m_calendar->clock.date) + u"_--時--分_サブページ"_s;
    // 22 empty lines written straight to disk, without the window knowing. The list must not show
    // the page until it is refreshed.
    QVERIFY(TextFile::writeLines(m_calendar->root() + u"/home/Mirelo_Data/Sub/"_s + name, QStringList(22)));
    QVERIFY(named<QListWidget>(*m_window, u"サブページ一覧"_s)->findItems(name, Qt::MatchExactly).isEmpty());

    QProcess sender;
    // Inherits XDG_CONFIG_HOME from init, so it looks for the calendar where the window publishes
    // itself.
    sender.start(qEnvironmentVariable("MIRELO_STAND_INS") + u"/send_remote_key"_s,
                 {u"Mirelo[Ombrelアプリ]"_s, u"122_2"_s});
    // Our own window must keep answering while the other process waits for it.
    QTRY_COMPARE_WITH_TIMEOUT(sender.state(), QProcess::NotRunning, 20000);
    QCOMPARE(sender.exitCode(), 0);
    auto *list = named<QListWidget>(*m_window, u"サブページ一覧"_s);
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->item(0)->text(), name);
    // A refresh also moves focus to the sub page list.
    QVERIFY(list->hasFocus());
    const auto &picture = child<MonthGridWidget>(*m_window)->picture();
    // The selected cell sits at row × 7 + column in the grid picture, so row 2, column 3 is cell
    // 17. It must now carry the sub page mark.
    QVERIFY(picture.cells[picture.selectedRow * 7 + picture.selectedColumn].subPageMark);
}

void TavoMessagingTest::pastingFromTheExchangeFile_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("person");
    QTest::addColumn<QString>("text");
    // Columns: how the paste is triggered, the caret position in "abc", the exchange file's first
    // line, and the expected pane text. For example, caret 0 puts the bracketed person before
    // "abc".
    QTest::newRow("message, caret at start") << u"message"_s << 0 << u"A   [b:c]"_s << u"＜A   [b:c]＞abc"_s;
    QTest::newRow("key press, caret at end") << u"key"_s << 3 << u"A   [b:c]"_s << u"abc＜A   [b:c]＞"_s;
    QTest::newRow("brackets kept as they are") << u"message"_s << 1 << u"＜x＞"_s << u"a＜＜x＞＞bc"_s;
    QTest::newRow("empty first line pastes nothing") << u"message"_s << 1 << QString() << u"abc"_s;
    QTest::newRow("trailing text after the shift mask") << u"123_1_9"_s << 1 << u"P"_s << u"a＜P＞bc"_s;
}

void TavoMessagingTest::pastingFromTheExchangeFile()
{
    QFETCH(QString, how);
    QFETCH(int, caret);
    QFETCH(QString, person);
    QFETCH(QString, text);
    start(m_recorder);
    // Only the first line is pasted. The second line is there to show that it is left out.
    QVERIFY(TextFile::writeLines(appData() + u"/pSelect.sys"_s, {person, u"ignored"_s}));
    pane(0)->setFocus();
    pane(0)->setPlainText(u"abc"_s);
    QTextCursor cursor = pane(0)->textCursor();
    cursor.setPosition(caret);
    pane(0)->setTextCursor(cursor);
    child<MonthGridWidget>(*m_window)->setFocus();
    // "key" sends Shift+F12 to the grid. Otherwise the text goes straight to the receiver, with
    // "message" meaning plain 123_1.
    if (how == u"key"_s)
        QTest::keyClick(child<MonthGridWidget>(*m_window), Qt::Key_F12, Qt::ShiftModifier);
    else
        m_window->receiver()->receive(how == u"message"_s ? u"123_1"_s : how);
    QCOMPARE(pane(0)->toPlainText(), text);
    // A successful paste, or an empty first line, shows no box.
    QVERIFY(m_calendar->prompt.shown.isEmpty());
    // The exchange file stays in place after pasting.
    QVERIFY(QFile::exists(appData() + u"/pSelect.sys"_s));
}

void TavoMessagingTest::missingExchangeFileIsReported()
{
    start(m_recorder);
    // Two paste requests with no exchange file, and an unrelated SEND between them.
    m_window->receiver()->receive(u"123_1"_s);
    m_window->receiver()->receive(u"SEND"_s);
    m_window->receiver()->receive(u"123_1"_s);
    // The boxes show once each sender has its answer, when the event loop next runs.
    QCoreApplication::processEvents();
    // Two boxes, one for each paste request. SEND adds none.
    QCOMPARE(m_calendar->prompt.shown.size(), 2);
    QCOMPARE(m_calendar->prompt.shown[0].text, u"データ受け取り障害"_s);
    QCOMPARE(m_calendar->prompt.shown[0].icon, BoxIcon::None);
    QCOMPARE(m_calendar->prompt.shown[0].title, u"Mirelo[Ombrelアプリ]"_s);
    // A failed delivery pastes nothing.
    QCOMPARE(pane(0)->toPlainText(), QString());
}

void TavoMessagingTest::senderHasItsAnswerBeforeTheBox()
{
    start(m_recorder);
    RemoteSender sender;
    bool answered = false;
    // The box stays up until the sender is through: the sender must not wait for the user.
    m_calendar->prompt.whileOpen = [&](const MessageBoxText &) { answered = sender.answeredWithin(10000); };
    // The request comes through the same path another process would use, while the test's event
    // loop stays free to answer it.
    sender.start(u"Mirelo[Ombrelアプリ]"_s, u"123_1"_s);
    QTRY_COMPARE_WITH_TIMEOUT(m_calendar->prompt.shown.size(), 1, 20000);
    QCOMPARE(m_calendar->prompt.shown[0].text, u"データ受け取り障害"_s);
    // answered is set inside the box hook, so it proves the sender had its answer while the box
    // was still open.
    QVERIFY(answered);
}

void TavoMessagingTest::doubleClickOnAPastedPersonOpensIt()
{
    QVERIFY(QFile::copy(qEnvironmentVariable("MIRELO_STAND_INS") + u"/pelm"_s, m_programFolder + u"/pelm"_s));
    const QString person = u"山田 太郎   [株式会社ＡＢＣ:営業部]"_s;
    // ChildLauncher is given to the window so that the double-click below starts pelm as a real
    // child process.
    m_children = std::make_unique<ChildLauncher>();
    start(*m_children);
    QVERIFY(TextFile::writeLines(appData() + u"/pSelect.sys"_s, {person}));
    pane(0)->setFocus();
    QTest::keyClicks(pane(0), u"meet "_s);
    m_window->receiver()->receive(u"123_1"_s);
    // The exchange file's person is pasted in brackets after the typed text.
    QCOMPARE(pane(0)->toPlainText(), u"meet ＜"_s + person + u"＞"_s);

    QTextCursor cursor = pane(0)->textCursor();
    // "meet " takes positions 0 to 4 and the bracket position 5, so 8 lies two characters into the
    // pasted person.
    cursor.setPosition(8);
    // Double-clicks at the centre of that caret's rectangle in the viewport, which is where the
    // pane takes mouse input.
    QTest::mouseDClick(pane(0)->viewport(), Qt::LeftButton, {}, pane(0)->cursorRect(cursor).center());
    QCOMPARE(m_calendar->prompt.confirmations.size(), 1);
    QCOMPARE(m_calendar->prompt.confirmations[0].message, u"Pellamで\r\n"_s + person + u"を開きます"_s);
    QFile request(appData() + u"/pSelectTPreq.sys"_s);
    QVERIFY(request.open(QIODevice::ReadOnly));
    // The request file holds the person encoded as CP932, followed by CRLF.
    QCOMPARE(request.readAll(), Cp932::encode(person) + "\r\n");
    // Reads pelm's log one line per entry. It returns an empty list until the file exists.
    const auto received = [this] {
        QFile log(m_programFolder + u"/pelm-log.txt"_s);
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()).split(u'\n') : QStringList();
    };
    QTRY_VERIFY_WITH_TIMEOUT(received().contains(u"request "_s + person), 20000);
    // Besides the request, the log must also show the remote key 122_4.
    QVERIFY(received().contains(u"122_4"_s));
}

// QTEST_MAIN creates a QApplication, which the widgets in the calendar window need.
QTEST_MAIN(TavoMessagingTest)
#include "TavoMessagingTest.moc"
