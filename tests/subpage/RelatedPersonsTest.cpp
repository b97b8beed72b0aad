/*
 * Tests the related persons list of the sub-page editor through a real SubPageWindow. A person
 * arrives when a key text is delivered to the window's receiver, and the window then reads the
 * first line of the exchange file pSelect.sys in the app data folder. Persons are removed with the
 * right button or keys after a Yes. Opening one, or starting the address book, writes a request
 * file before the address book is looked for, and tells the user when it is missing. Each test
 * builds its own temporary program, home and config folders, and the last test runs the pelm
 * program as a real child.
 */
#include "subpage/RelatedPersons.h"
#include "common/Cp932.h"
#include "common/TextFile.h"
#include "messaging/RemoteKeyReceiver.h"
#include "platform/Launcher.h"
#include "platform/ToolBar.h"
#include "subpage/SubPageFile.h"
#include "subpage/SubPageWindow.h"
#include "support/ChildLookup.h"
#include "support/NamedLookup.h"
#include "support/RemoteSender.h"
#include "support/TestDoubles.h"

#include <QDir>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The page name: the saved file under the home's Sub folder, the line written to pSelectTP.sys and
// the export's file name.
const QString kName = u"2026年12月13日_--時--分_テスト"_s;
// A person in the bracketed form the address book sends; the export keeps only the part before the
// brackets.
const QString kYamada = u"山田 太郎   [株式会社ＡＢＣ:営業部]"_s;
const QString kSato = u"佐藤 花子   [自宅:090-0000-0000]"_s;
// The title that cleanup sends "quit" to when pelm was copied into the program folder.
const QString kTitle = u"Pellam[Ombrelアプリ]"_s;

} // namespace

// The editor's related persons: received from the address book, opened there, removed.
class RelatedPersonsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void receivingAPerson_data();
    void receivingAPerson();
    void floodWhileABoxIsOpenShowsOneBox();
    void senderHasItsAnswerBeforeTheBox_data();
    void senderHasItsAnswerBeforeTheBox();
    void removingWithTheRightButton_data();
    void removingWithTheRightButton();
    void withoutTheAddressBook_data();
    void withoutTheAddressBook();
    void keysOnTheEntryTabReaches_data();
    void keysOnTheEntryTabReaches();
    void endToEndWithTheAddressBook();

private:
    void open(const QStringList &persons = {});
    // The list is found by object name, so renaming that widget breaks every test here.
    QListWidget *list() const { return named<QListWidget>(*m_window, u"関連人物"_s); }
    // The entries as the window's RelatedPersons holds them, which is not necessarily what the
    // widget shows.
    QStringList entries() const { return m_window->relatedPersons()->entries(); }
    // init points XDG_CONFIG_HOME at m_config, so the exchange files live in this subfolder.
    QString appData() const { return m_config + u"/Mirelo"_s; }
    void releaseRightButtonOn(int row);

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_program, m_config;
    ScriptedPrompt m_prompt;
    RecordingLauncher m_recorder;
    std::unique_ptr<ChildLauncher> m_children;
    // Points at the recorder unless a test switches it to m_children before open(), which hands
    // the window whatever it points at then.
    Launcher *m_launcher = &m_recorder;
    std::unique_ptr<SubPageWindow> m_window;
};

void RelatedPersonsTest::init()
{
    // A new temporary folder for each test, so files from one row never reach the next.
    m_dir = std::make_unique<QTemporaryDir>();
    m_program = m_dir->path() + u"/Mirelo"_s;
    m_config = m_dir->path() + u"/config"_s;
    // The program folder and the Sub folder under home must exist before a page is saved or the
    // window starts.
    QDir().mkpath(m_program);
    QDir().mkpath(m_dir->path() + u"/home/Mirelo_Data/Sub"_s);
    // The address-book stand-in finds the exchange folder through the environment it inherits.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config));
    m_prompt = ScriptedPrompt();
    m_recorder = RecordingLauncher();
    // Reset to the recorder, because the end-to-end test leaves it pointing at m_children.
    m_launcher = &m_recorder;
}

void RelatedPersonsTest::cleanup()
{
    // Only the end-to-end test copies pelm, so only then is its window told to quit.
    if (QFile::exists(m_program + u"/pelm"_s))
        sendRemoteKey(kTitle, u"quit"_s, 500);
    // The window is destroyed before the child launcher that open() may have handed it.
    m_window.reset();
    m_children.reset();
}

void RelatedPersonsTest::open(const QStringList &persons)
{
    SubPage page;
    page.persons = persons;
    // startUp is given only the name, so the page file has to exist before it runs.
    QVERIFY(SubPageFile::save(m_dir->path() + u"/home/Mirelo_Data/Sub/"_s + kName, page));
    m_window = std::make_unique<SubPageWindow>(SubPageServices{
        m_prompt, *m_launcher, {m_program, m_dir->path() + u"/home"_s, m_config, m_dir->path() + u"/Desktop"_s}});
    QVERIFY(m_window->startUp(kName));
    m_window->show();
    // Item rectangles and mouse positions are only valid once the window is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void RelatedPersonsTest::releaseRightButtonOn(int row)
{
    // A row of -1 aims 5 pixels in from the viewport's bottom-left corner, away from the few
    // entries these tests load.
    const QPoint at =
        row < 0 ? QPoint(5, list()->viewport()->height() - 5) : list()->visualItemRect(list()->item(row)).center();
    // Only the release is sent, because removal is started by the right button's release.
    QTest::mouseRelease(list()->viewport(), Qt::RightButton, {}, at);
}

void RelatedPersonsTest::receivingAPerson_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QStringList>("loaded");
    QTest::addColumn<QByteArray>("exchange"); // the bytes of "pSelect.sys"; null: no file
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("told");
    QTest::addColumn<int>("icon");
    // The address book's line is CP932 with CRLF; anything after the first line is ignored.
    const QByteArray yamada = Cp932::encode(kYamada) + "\r\n";
    // Delivering 123_1 appends the person after the loaded 佐藤.
    QTest::newRow("message") << u"123_1"_s << QStringList{kSato} << yamada + "ignored\r\n"
                             << QStringList{kSato, kYamada} << QString() << 0;
    // "key" presses Shift+F12 in the text editor instead of delivering a text; the key must not
    // type anything.
    QTest::newRow("Shift+F12 in the text")
        << u"key"_s << QStringList() << yamada << QStringList{kYamada} << QString() << 0;
    // A third field after the mask still counts as the same request.
    QTest::newRow("text after the shift mask")
        << u"123_1_7"_s << QStringList() << yamada << QStringList{kYamada} << QString() << 0;
    // Other texts leave the list alone and show no box.
    QTest::newRow("other keys do nothing") << u"122_2"_s << QStringList() << yamada << QStringList() << QString() << 0;
    // A person already listed is not added again, and a box without an icon says so.
    QTest::newRow("already listed") << u"123_1"_s << QStringList{kYamada} << yamada << QStringList{kYamada}
                                    << kYamada + u" は既に登録されています"_s << int(BoxIcon::None);
    // Duplicates already in the loaded page are kept; only a newly received duplicate is refused.
    QTest::newRow("loaded twice, both kept")
        << u"123_1"_s << QStringList{kSato, kSato} << yamada << QStringList{kSato, kSato, kYamada} << QString() << 0;
    // An empty first line adds nothing and tells nothing, even though a second line follows.
    QTest::newRow("empty first line") << u"123_1"_s << QStringList() << QByteArray("\r\nX\r\n") << QStringList()
                                      << QString() << 0;
    // A missing exchange file shows an error box and leaves the list as it was loaded.
    QTest::newRow("missing file") << u"123_1"_s << QStringList{kSato} << QByteArray() << QStringList{kSato}
                                  << u"データ受け取り障害"_s << int(BoxIcon::Error);
    // A lone LF does not end a line when the file is read; the list keeps one-line entries all the same.
    QTest::newRow("only the first line") << u"123_1"_s << QStringList() << QByteArray("A   [b:c]\nB\r\n")
                                         << QStringList{u"A   [b:c]"_s} << QString() << 0;
}

void RelatedPersonsTest::receivingAPerson()
{
    QFETCH(QString, how);
    QFETCH(QStringList, loaded);
    QFETCH(QByteArray, exchange);
    QFETCH(QStringList, listed);
    QFETCH(QString, told);
    QFETCH(int, icon);
    open(loaded);
    // A null array means no file; an empty but non-null array would still create one.
    if (!exchange.isNull()) {
        QFile file(appData() + u"/pSelect.sys"_s);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(exchange);
    }
    if (how == u"key"_s) {
        auto *text = named<QPlainTextEdit>(*m_window, u"本文"_s);
        text->setFocus();
        QTest::keyClick(text, Qt::Key_F12, Qt::ShiftModifier);
        // Shift+F12 is consumed, so no character lands in the text.
        QCOMPARE(text->toPlainText(), QString());
    } else {
        m_window->receiver()->receive(how);
        // Its box shows once the sender has the answer, when the event loop next runs.
        QCoreApplication::processEvents();
    }
    QCOMPARE(entries(), listed);
    // Rows with an empty told expect no box at all.
    QCOMPARE(m_prompt.shown.size(), told.isEmpty() ? 0 : 1);
    if (!told.isEmpty()) {
        QCOMPARE(m_prompt.shown[0].text, told);
        QCOMPARE(m_prompt.shown[0].title, u"関係者追加"_s);
        QCOMPARE(int(m_prompt.shown[0].icon), icon);
        QCOMPARE(m_prompt.shown[0].buttons, BoxButtons::Ok);
    }
    // The exchange file belongs to nobody: it stays.
    QCOMPARE(QFile::exists(appData() + u"/pSelect.sys"_s), !exchange.isNull());
}

void RelatedPersonsTest::floodWhileABoxIsOpenShowsOneBox()
{
    open();
    // A delivered text's box shows once its sender has the answer: when the event loop next runs.
    const auto deliver = [this] {
        m_window->receiver()->receive(u"123_1"_s);
        QCoreApplication::processEvents();
    };
    // Counts deliveries made while the box is up, stopping at five so the nested loop ends.
    int nested = 0;
    // whileOpen runs while the box is shown, so these deliveries arrive while the first box is
    // still open.
    m_prompt.whileOpen = [&](const MessageBoxText &) {
        while (nested < 5) {
            ++nested;
            deliver();
        }
    };
    deliver();
    // All five nested deliveries ran, yet none of them opened a second box.
    QCOMPARE(nested, 5);
    QCOMPARE(m_prompt.shown.size(), 1);
    // No exchange file exists yet, so the one box is the failure message.
    QCOMPARE(m_prompt.shown[0].text, u"データ受け取り障害"_s);
    // The same holds for the message about a person already listed.
    QVERIFY(TextFile::writeLines(appData() + u"/pSelect.sys"_s, {kYamada}));
    // This delivery adds the person and shows no box, so the hook does not run.
    deliver();
    QCOMPARE(m_prompt.shown.size(), 1);
    // Reset so the hook delivers five more times while the next box is up.
    nested = 0;
    // The person is now listed, so a refusal box opens; the five deliveries inside it are refused
    // too, but show nothing.
    deliver();
    QCOMPARE(nested, 5);
    QCOMPARE(m_prompt.shown.size(), 2);
    QCOMPARE(m_prompt.shown[1].text, kYamada + u" は既に登録されています"_s);
    QCOMPARE(entries(), QStringList{kYamada});
    // Once closed, the next failure is shown again.
    m_prompt.whileOpen = nullptr;
    // Without the file, the next delivery fails again and, with no hook, shows its own box.
    QFile::remove(appData() + u"/pSelect.sys"_s);
    deliver();
    QCOMPARE(m_prompt.shown.size(), 3);
}

void RelatedPersonsTest::senderHasItsAnswerBeforeTheBox_data()
{
    QTest::addColumn<QByteArray>("exchange"); // null: no file
    QTest::addColumn<QString>("told");
    QTest::newRow("already listed") << Cp932::encode(kYamada) + "\r\n" << kYamada + u" は既に登録されています"_s;
    QTest::newRow("no exchange file") << QByteArray() << u"データ受け取り障害"_s;
}

void RelatedPersonsTest::senderHasItsAnswerBeforeTheBox()
{
    QFETCH(QByteArray, exchange);
    QFETCH(QString, told);
    open({kYamada});
    // Only whether the file exists matters: it always holds the person already listed.
    if (!exchange.isNull())
        QVERIFY(TextFile::writeLines(appData() + u"/pSelect.sys"_s, {kYamada}));
    RemoteSender sender;
    bool answered = false;
    // The box stays up until the sender is through: the sender must not wait for the user.
    m_prompt.whileOpen = [&](const MessageBoxText &) { answered = sender.answeredWithin(10000); };
    sender.start(kName, u"123_1"_s);
    // The text arrives through the event loop from another sender, so the box is polled for up to
    // 20 seconds.
    QTRY_COMPARE_WITH_TIMEOUT(m_prompt.shown.size(), 1, 20000);
    QCOMPARE(m_prompt.shown[0].text, told);
    QVERIFY(answered);
    QCOMPARE(entries(), QStringList{kYamada});
}

void RelatedPersonsTest::removingWithTheRightButton_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<BoxAnswer>("answer");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<int>("key"); // instead of the button, with its modifiers
    QTest::addColumn<int>("modifiers");
    const int none = Qt::NoModifier;
    QTest::newRow("yes removes it") << 1 << Qt::RightButton << BoxAnswer::Yes << QStringList{kSato, kSato} << 0 << none;
    QTest::newRow("no keeps it") << 1 << Qt::RightButton << BoxAnswer::No << QStringList{kSato, kYamada, kSato} << 0
                                 << none;
    // With nothing selected, the release lands in the empty corner and asks nothing.
    QTest::newRow("nothing selected") << -1 << Qt::RightButton << BoxAnswer::Yes << QStringList{kSato, kYamada, kSato}
                                      << 0 << none;
    // A left-button release neither asks nor removes.
    QTest::newRow("left button") << 1 << Qt::LeftButton << BoxAnswer::Yes << QStringList{kSato, kYamada, kSato} << 0
                                 << none;
    // The keyboard's right click.
    QTest::newRow("delete key") << 1 << Qt::RightButton << BoxAnswer::Yes << QStringList{kSato, kSato}
                                << int(Qt::Key_Delete) << none;
    // The menu key asks like the right button; answering No keeps the entry.
    QTest::newRow("menu key") << 1 << Qt::RightButton << BoxAnswer::No << QStringList{kSato, kYamada, kSato}
                              << int(Qt::Key_Menu) << none;
    // Shift+F10 acts as a right click; F10 alone does nothing, so its row uses LeftButton to
    // expect no box.
    QTest::newRow("shift F10") << 1 << Qt::RightButton << BoxAnswer::Yes << QStringList{kSato, kSato}
                               << int(Qt::Key_F10) << int(Qt::ShiftModifier);
    QTest::newRow("F10 alone") << 1 << Qt::LeftButton << BoxAnswer::Yes << QStringList{kSato, kYamada, kSato}
                               << int(Qt::Key_F10) << none;
}

void RelatedPersonsTest::removingWithTheRightButton()
{
    QFETCH(int, selected);
    QFETCH(Qt::MouseButton, button);
    QFETCH(BoxAnswer, answer);
    QFETCH(QStringList, left);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    open({kSato, kYamada, kSato});
    // A negative row leaves the list without a current row.
    if (selected >= 0)
        list()->setCurrentRow(selected);
    m_prompt.answers.enqueue(answer);
    const QPoint at = selected < 0 ? QPoint(5, list()->viewport()->height() - 5)
                                   : list()->visualItemRect(list()->item(selected)).center();
    if (key) {
        list()->setFocus();
        QTest::keyClick(list(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    } else {
        QTest::mouseRelease(list()->viewport(), button, {}, at);
    }
    QCOMPARE(entries(), left);
    // A box is expected only with a selection and the right button; the key rows state their
    // effect through the button column.
    const bool asked = selected >= 0 && button == Qt::RightButton;
    QCOMPARE(m_prompt.shown.size(), asked ? 1 : 0);
    if (asked) {
        QCOMPARE(m_prompt.shown[0].text, kYamada + u" を削除しますか？"_s);
        QCOMPARE(m_prompt.shown[0].title, u"関係者削除"_s);
        QCOMPARE(m_prompt.shown[0].buttons, BoxButtons::YesNo);
        // The default is No, so accepting the box without choosing does not remove.
        QCOMPARE(m_prompt.shown[0].defaultAnswer, BoxAnswer::No);
        QCOMPARE(m_prompt.shown[0].icon, BoxIcon::None);
    }
    // After a removal nothing is selected: a second right click asks nothing.
    if (answer == BoxAnswer::Yes && asked) {
        // After a removal nothing is selected, so a right release in the empty corner must not ask
        // again.
        releaseRightButtonOn(-1);
        QCOMPARE(m_prompt.shown.size(), 1);
    }
}

void RelatedPersonsTest::withoutTheAddressBook_data()
{
    QTest::addColumn<bool>("adding");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("byKey");
    // Adding writes the page name into pSelectTP.sys.
    QTest::newRow("adding names this window") << true << u"pSelectTP.sys"_s << kName << false;
    // Opening writes the chosen person into pSelectTPreq.sys.
    QTest::newRow("opening names the person") << false << u"pSelectTPreq.sys"_s << kYamada << false;
    QTest::newRow("Enter opens the person") << false << u"pSelectTPreq.sys"_s << kYamada << true;
}

void RelatedPersonsTest::withoutTheAddressBook()
{
    QFETCH(bool, adding);
    QFETCH(QString, file);
    QFETCH(QString, line);
    QFETCH(bool, byKey);
    open({kYamada});
    // The box saying the address book is missing is answered No.
    m_prompt.answers.enqueue(BoxAnswer::No);
    if (adding) {
        QTest::mouseClick(named<ToolImage>(*m_window, u"Pellamを起動し人物をリンクする"_s), Qt::LeftButton);
    } else {
        // Nothing selected: a double click opens nothing and writes nothing.
        m_window->relatedPersons()->openPerson();
        QVERIFY(m_prompt.shown.isEmpty());
        QVERIFY(!QFile::exists(appData() + u'/' + file));
        if (byKey) {
            list()->setFocus();
            // Focus comes first; setCurrentRow then selects row 0, so Return opens it.
            list()->setCurrentRow(0);
            QTest::keyClick(list(), Qt::Key_Return);
        } else {
            const QRect item = list()->visualItemRect(list()->item(0));
            // The click selects the item first, and the double click then opens it.
            QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, item.center());
            QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, item.center());
        }
    }
    // The exchange file is written before the address book is looked for.
    QCOMPARE(TextFile::readLines(appData() + u'/' + file), QStringList{line});
    QCOMPARE(m_prompt.shown.size(), 1);
    QVERIFY(m_prompt.shown[0].text.startsWith(u"PellamVer23 がインストールされていません"_s));
    // Nothing was started or opened: the missing address book ends the action after the file is
    // written.
    QVERIFY(m_recorder.starts.isEmpty());
    QVERIFY(m_recorder.urls.isEmpty());
    // No confirmation was asked for, unlike in the end-to-end run.
    QVERIFY(m_prompt.confirmations.isEmpty());
}

void RelatedPersonsTest::keysOnTheEntryTabReaches_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("opens"); // else it asks to remove
    QTest::newRow("Enter opens") << int(Qt::Key_Return) << true;
    QTest::newRow("keypad Enter opens") << int(Qt::Key_Enter) << true;
    QTest::newRow("Space opens") << int(Qt::Key_Space) << true;
    QTest::newRow("Delete removes") << int(Qt::Key_Delete) << false;
    QTest::newRow("menu key removes") << int(Qt::Key_Menu) << false;
}

// Tab into the list stands on its first entry without selecting it: the keys act on that entry, and after a
// removal on the one that took its place.
void RelatedPersonsTest::keysOnTheEntryTabReaches()
{
    QFETCH(int, key);
    QFETCH(bool, opens);
    open({kSato, kYamada});
    // Activating and waiting makes the focus change below take effect in this window.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    list()->setFocus(Qt::TabFocusReason);
    QVERIFY(list()->hasFocus());
    QCOMPARE(list()->currentRow(), 0);
    QVERIFY(list()->selectedItems().isEmpty());

    if (opens) {
        m_prompt.answers.enqueue(BoxAnswer::No); // the address book is not installed
        QTest::keyClick(list(), Qt::Key(key));
        // The key acted on row 0 even though nothing was selected.
        QCOMPARE(TextFile::readLines(appData() + u"/pSelectTPreq.sys"_s), QStringList{kSato});
        QCOMPARE(m_prompt.shown.size(), 1);
        return;
    }
    m_prompt.answers.enqueue(BoxAnswer::Yes);
    QTest::keyClick(list(), Qt::Key(key));
    QCOMPARE(m_prompt.shown.size(), 1);
    QCOMPARE(m_prompt.shown[0].text, kSato + u" を削除しますか？"_s);
    QCOMPARE(entries(), QStringList{kYamada});
    // The keyboard stands on the entry that moved up, still without selecting it; the pointer has nothing to act on.
    QCOMPARE(list()->currentRow(), 0);
    QVERIFY(list()->selectedItems().isEmpty());
    // Nothing is selected, so a right release in the empty corner asks nothing.
    releaseRightButtonOn(-1);
    QCOMPARE(m_prompt.shown.size(), 1);
    m_prompt.answers.enqueue(BoxAnswer::No);
    // The same key now acts on the entry that moved up to row 0, and answering No keeps it.
    QTest::keyClick(list(), Qt::Key(key));
    QCOMPARE(m_prompt.shown.size(), 2);
    QCOMPARE(m_prompt.shown[1].text, kYamada + u" を削除しますか？"_s);
    QCOMPARE(entries(), QStringList{kYamada});
}

void RelatedPersonsTest::endToEndWithTheAddressBook()
{
    // pelm comes from the folder named by MIRELO_STAND_INS and goes into the program folder, so
    // the window finds an address book there.
    QVERIFY(QFile::copy(qEnvironmentVariable("MIRELO_STAND_INS") + u"/pelm"_s, m_program + u"/pelm"_s));
    const QString log = m_program + u"/pelm-log.txt"_s;
    // Writes the person the copied program will hand back on its next run.
    const auto pick = [&](const QString &person) {
        QVERIFY(TextFile::writeLines(m_program + u"/pelm-person.txt"_s, {person}));
    };
    // Reads the log that the copied program leaves, split into lines; it gives an empty list while
    // the log does not exist.
    const auto received = [&] {
        QFile file(log);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split(u'\n') : QStringList();
    };
    // Children are started for real so the copied pelm runs; the launcher has to be switched
    // before open() hands it to the window.
    m_children = std::make_unique<ChildLauncher>();
    m_launcher = m_children.get();
    open();

    pick(kYamada);
    QTest::mouseClick(named<ToolImage>(*m_window, u"Pellamを起動し人物をリンクする"_s), Qt::LeftButton);
    // Starting the address book first asks for a confirmation of the person kind.
    QCOMPARE(m_prompt.confirmations.size(), 1);
    QCOMPARE(m_prompt.confirmations[0].kind, LinkKind::Person);
    QCOMPARE(m_prompt.confirmations[0].message,
             u"関係者追加\r\n\r\nPellamでアドレスデータを選び、Mireloに登録 をクリックして下さい"_s);
    // The person comes back through the running program, so the list is polled for up to 20
    // seconds.
    QTRY_COMPARE_WITH_TIMEOUT(entries(), QStringList{kYamada}, 20000);
    QVERIFY(received().contains(u"122_2"_s));
    // pSelectTP.sys holds this page's name as its only line.
    QCOMPARE(TextFile::readLines(appData() + u"/pSelectTP.sys"_s), QStringList{kName});

    // The same person again is refused.
    m_window->addRelatedPersons();
    // The refusal depends on the child's answer, so the box is polled for.
    QTRY_COMPARE_WITH_TIMEOUT(m_prompt.shown.size(), 1, 20000);
    QCOMPARE(m_prompt.shown[0].text, kYamada + u" は既に登録されています"_s);
    QCOMPARE(entries(), QStringList{kYamada});

    pick(kSato);
    m_window->addRelatedPersons();
    // A different person is appended after the first.
    QTRY_COMPARE_WITH_TIMEOUT(entries(), (QStringList{kYamada, kSato}), 20000);

    // Removed, then added again: it comes back at the end.
    m_prompt.answers.enqueue(BoxAnswer::Yes);
    // Row 0 is selected so that the right release asks; the queued Yes removes 山田 and 佐藤 moves up.
    list()->setCurrentRow(0);
    releaseRightButtonOn(0);
    QCOMPARE(entries(), QStringList{kSato});
    pick(kYamada);
    m_window->addRelatedPersons();
    // The person added again after its removal goes to the end.
    QTRY_COMPARE_WITH_TIMEOUT(entries(), (QStringList{kSato, kYamada}), 20000);

    // A double click opens the person in the address book.
    const int shown = int(m_prompt.shown.size());
    // Row 0 now holds 佐藤, the person the open question must name.
    const QRect item = list()->visualItemRect(list()->item(0));
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, item.center());
    QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, item.center());
    QCOMPARE(m_prompt.shown.size(), shown + 1);
    const MessageBoxText &asked = m_prompt.shown.last();
    // The question puts the person on a line of its own.
    QCOMPARE(asked.text, u"Pellamで\r\n"_s + kSato + u"を開きます"_s);
    QCOMPARE(asked.title, u"Mirelo"_s);
    QCOMPARE(asked.buttons, BoxButtons::OkCancel);
    QCOMPARE(asked.icon, BoxIcon::None);
    // The open request for the person shows up in the copied program's log.
    QTRY_VERIFY_WITH_TIMEOUT(received().contains(u"request "_s + kSato), 20000);
    QVERIFY(received().contains(u"122_4"_s));
    QFile request(appData() + u"/pSelectTPreq.sys"_s);
    QVERIFY(request.open(QIODevice::ReadOnly));
    // The request file holds the whole entry, brackets included, as CP932 with CRLF.
    QCOMPARE(request.readAll(), Cp932::encode(kSato) + "\r\n");
    QCOMPARE(m_prompt.confirmations.size(), 4);

    // The export takes what the window shows, unsaved text included, with the persons' display names.
    auto *text = named<QPlainTextEdit>(*m_window, u"本文"_s);
    text->setFocus();
    // Typed but never saved, yet the export still takes it.
    QTest::keyClicks(text, u"memo"_s);
    QTest::mouseClick(named<ToolImage>(*m_window, u"CSV出力"_s), Qt::LeftButton);
    // Each person is written as the part before the brackets, with one trailing blank kept, in
    // list order.
    QCOMPARE(TextFile::readLines(m_dir->path() + u"/Desktop/"_s + kName + u".csv"_s),
             (QStringList{u"<タイトル>"_s, kName, QString(), u"<テキスト>"_s, u"memo"_s, QString(), u"<関係者リスト>"_s,
                          u"佐藤 花子 "_s, u"山田 太郎 "_s}));
    // The exported file is opened through the child launcher by its file URL.
    QCOMPARE(m_children->urls, QList<QUrl>{QUrl::fromLocalFile(m_dir->path() + u"/Desktop/"_s + kName + u".csv"_s)});

    // Closing saves the list in its order.
    m_window->close();
    // Closing saved the page; reloading it gives the list in the window's order, with the re-added
    // person last.
    QCOMPARE(SubPageFile::load(m_dir->path() + u"/home/Mirelo_Data/Sub/"_s + kName)->persons,
             (QStringList{kSato, kYamada}));
}

QTEST_MAIN(RelatedPersonsTest)
#include "RelatedPersonsTest.moc"
