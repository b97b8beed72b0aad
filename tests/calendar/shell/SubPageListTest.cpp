/*
 * Drives the calendar window's sub-page list through a CalendarFixture set to 12 December 2026,
 * whose prompt and launcher record confirmations, messages, program starts and opened URLs instead
 * of acting on them. init builds a fresh fixture and the "Mirelo_Data/Sub" folder, holding one
 * page dated the 11th, and then opens the window. Tests add pages with makePage and call drawMonth
 * so the list reads the folder again before they click. makeEditor puts an executable "tavopage"
 * in the program folder so the calendar has an editor to start; without it, opening reports an
 * error. Starts pass through the event loop, so tests wait for them with QTRY_COMPARE.
 */
#include "calendar/support/CalendarFixture.h"
#include "calendar/widgets/MonthGridWidget.h"
#include "calendar/widgets/NotePane.h"
#include "common/TextFile.h"
#include "platform/RuntimeFolder.h"
#include "platform/TitledWindow.h"
#include "platform/ToolBar.h"
#include "platform/WindowFinder.h"
#include "platform/WindowWire.h"
#include "support/ChildLookup.h"
#include "support/NamedLookup.h"

#include <QDir>
#include <QListWidget>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPlainTextEdit>
#include <QTest>

using namespace Qt::StringLiterals;

// The day's sub-page list in the calendar: listing, naming and opening pages.
class SubPageListTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void addSubPageTakesTheFirstFreeTitle_data();
    void addSubPageTakesTheFirstFreeTitle();
    void declinedAddStartsNothing();
    void doubleClickOpensTheEntry();
    void doubleClickWhileItsEditorEnds();
    void doubleClickOnAnEntryGoneElsewhere();
    void emptyListDoubleClickDoesNothing();
    void missingEditorIsReported();
    void listFollowsTheDay();
    void findSubPage();
    void focusLightsTheSubPagePane();
    void doubleClickInANoteActs_data();
    void doubleClickInANoteActs();

private:
    // A page is a file named exactly by its title, holding 22 empty lines.
    void makePage(const QString &name) { QVERIFY(TextFile::writeLines(m_sub + u'/' + name, QStringList(22))); }
    void makeEditor();
    QListWidget *list() { return named<QListWidget>(*m_window, u"サブページ一覧"_s); }

    std::unique_ptr<CalendarFixture> m_calendar;
    QString m_sub;
    QString m_program;
    std::unique_ptr<CalendarWindow> m_window;
};

void SubPageListTest::init()
{
    // The previous window is destroyed before the fixture it was started from is replaced.
    m_window.reset();
    m_calendar = std::make_unique<CalendarFixture>(QDate(2026, 12, 12));
    m_program = m_calendar->folders().programFolder;
    m_sub = m_calendar->home(u"Mirelo_Data/Sub"_s);
    QDir().mkpath(m_sub);
    QDir().mkpath(m_program);
    // The page is on the 11th, not the start day, so the list opens empty, which listFollowsTheDay
    // relies on.
    makePage(u"2026年12月11日_--時--分_サブページ"_s);
    m_window = m_calendar->start();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void SubPageListTest::makeEditor()
{
    QFile editor(m_program + u"/tavopage"_s);
    QVERIFY(editor.open(QIODevice::WriteOnly));
    // The file is empty: it only has to exist and be executable by its owner, because the
    // recording launcher never runs it.
    editor.setPermissions(editor.permissions() | QFileDevice::ExeOwner);
}

void SubPageListTest::addSubPageTakesTheFirstFreeTitle_data()
{
    QTest::addColumn<QStringList>("pages");
    QTest::addColumn<QString>("title");
    // The first free title is chosen: the bare title, then "(1)", then "(2)"; a page with a set
    // time also takes its title.
    QTest::newRow("none yet") << QStringList() << u"サブページ"_s;
    QTest::newRow("first taken") << QStringList{u"2026年12月12日_--時--分_サブページ"_s} << u"サブページ(1)"_s;
    QTest::newRow("two taken") << QStringList{u"2026年12月12日_--時--分_サブページ"_s,
                                              u"2026年12月12日_--時--分_サブページ(1)"_s}
                               << u"サブページ(2)"_s;
    QTest::newRow("one with a time counts")
        << QStringList{u"2026年12月12日_09時30分_サブページ"_s} << u"サブページ(1)"_s;
}

void SubPageListTest::addSubPageTakesTheFirstFreeTitle()
{
    QFETCH(QStringList, pages);
    QFETCH(QString, title);
    for (const QString &page : pages)
        makePage(page);
    makeEditor();
    QTest::mouseClick(named<ToolImage>(*m_window, u"サブページ追加"_s), Qt::LeftButton);
    // Adding asks exactly once, with the sub-page kind and this message, before anything is
    // started.
    QCOMPARE(m_calendar->prompt.confirmations.size(), 1);
    QCOMPARE(m_calendar->prompt.confirmations[0].kind, LinkKind::SubPage);
    QCOMPARE(m_calendar->prompt.confirmations[0].message, u"サブページを追加しますか？"_s);
    // The editor's window is asked for without waiting; the start follows through the event loop.
    QTRY_COMPARE(m_calendar->launcher.starts.size(), 1);
    QCOMPARE(m_calendar->launcher.starts[0].program, m_program + u"/tavopage"_s);
    // The argument is the day's date, the placeholder time "--時--分" and the title that was chosen.
    QCOMPARE(m_calendar->launcher.starts[0].arguments, QStringList{u"2026年12月12日_--時--分_"_s + title});
}

void SubPageListTest::declinedAddStartsNothing()
{
    makeEditor();
    // A false answer declines the confirmation, so the launcher must record no start.
    m_calendar->prompt.confirmAnswers.enqueue(false);
    QTest::mouseClick(named<ToolImage>(*m_window, u"サブページ追加"_s), Qt::LeftButton);
    QVERIFY(m_calendar->launcher.starts.isEmpty());
}

void SubPageListTest::doubleClickOpensTheEntry()
{
    makeEditor();
    makePage(u"2026年12月12日_10時00分_会議 メモ"_s);
    // Redrawing reads the folder again, so the page made just above is listed.
    m_window->drawMonth();
    QCOMPARE(list()->count(), 1);
    const QRect item = list()->visualItemRect(list()->item(0));
    // A single click selects the item first, and then a double click opens it.
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, item.center());
    QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, item.center());
    QTRY_COMPARE(m_calendar->launcher.starts.size(), 1);
    QCOMPARE(m_calendar->launcher.starts[0].arguments, QStringList{u"2026年12月12日_10時00分_会議 メモ"_s});
}

void SubPageListTest::doubleClickWhileItsEditorEnds()
{
    makeEditor();
    const QString name = u"2026年12月12日_10時00分_会議"_s;
    makePage(name);
    m_window->drawMonth();
    // An editor that has just saved and is ending: its title is still found, it no longer comes to the front, and it
    // lets the title go once it has said so.
    QVERIFY(RuntimeFolder::ensure());
    // The server answers on the socket path WindowFinder gives for this page's name, acting as the
    // editor that is ending.
    QLocalServer ending;
    QVERIFY(ending.listen(WindowFinder::socketPath(name)));
    QByteArray asked;
    connect(&ending, &QLocalServer::newConnection, &ending, [&] {
        QLocalSocket *peer = ending.nextPendingConnection();
        connect(peer, &QLocalSocket::readyRead, peer, [&asked, &ending, peer] {
            asked += peer->readAll();
            // Waits until at least four bytes of the request have arrived, then replies with four
            // zero bytes and closes the server so the name is free again.
            if (asked.size() < 4)
                return;
            peer->write(QByteArray(4, '\0'));
            peer->flush();
            ending.close();
        });
    });
    const QRect item = list()->visualItemRect(list()->item(0));
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, item.center());
    QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, item.center());
    // The editor's window is asked without waiting: the editor starts once the answer is through.
    QTRY_COMPARE(m_calendar->launcher.starts.size(), 1);
    // The calendar must have sent the Activate request before it started a new editor.
    QCOMPARE(asked, WindowWire::request(WindowWire::Activate));
    QCOMPARE(m_calendar->launcher.starts[0].arguments, QStringList{name});
    QCOMPARE(list()->count(), 1);
}

void SubPageListTest::doubleClickOnAnEntryGoneElsewhere()
{
    makeEditor();
    const QString gone = u"2026年12月12日_10時00分_会議"_s;
    makePage(gone);
    makePage(u"2026年12月12日_11時00分_打合せ"_s);
    m_window->drawMonth();
    QCOMPARE(list()->count(), 2);
    // Renamed on another computer, and the sync engine has carried the rename here.
    QVERIFY(QFile::rename(m_sub + u'/' + gone, m_sub + u"/2026年12月12日_10時00分_会議（変更）"_s));
    const QRect item = list()->visualItemRect(list()->item(0));
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, item.center());
    QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, item.center());
    QTRY_COMPARE(m_calendar->prompt.shown.size(), 1);
    QVERIFY(m_calendar->launcher.starts.isEmpty());
    QVERIFY(!QFile::exists(m_sub + u'/' + gone));
    QCOMPARE(
        m_calendar->prompt.shown[0].text,
        u"サブページ「%1」は見つかりません。\n別の場所で名前が変わったか、削除された可能性があります。"_s.arg(gone));
    // After the message the list holds both pages again, with the renamed one sorted first.
    QCOMPARE(list()->count(), 2);
    QCOMPARE(list()->item(0)->text(), u"2026年12月12日_10時00分_会議（変更）"_s);
}

void SubPageListTest::emptyListDoubleClickDoesNothing()
{
    makeEditor();
    QCOMPARE(list()->count(), 0);
    // The point (10, 10) lies over no item in the empty list.
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(m_calendar->launcher.starts.isEmpty());
    QVERIFY(m_calendar->prompt.shown.isEmpty());
}

void SubPageListTest::missingEditorIsReported()
{
    // No editor was made, so opening the page must show an error message and start nothing.
    m_window->controller().openSubPage(u"2026年12月12日_--時--分_サブページ"_s);
    QTRY_COMPARE(m_calendar->prompt.shown.size(), 1);
    QVERIFY(m_calendar->launcher.starts.isEmpty());
    QCOMPARE(m_calendar->prompt.shown[0].icon, BoxIcon::Error);
    // The error leaves the calendar window open.
    QVERIFY(m_window->isVisible());
}

void SubPageListTest::listFollowsTheDay()
{
    QCOMPARE(list()->count(), 0);
    auto *grid = child<MonthGridWidget>(*m_window);
    // Moving left selects the 11th, and the list refills with that day's page.
    QTest::keyClick(grid, Qt::Key_Left);
    QCOMPARE(list()->count(), 1);
    QCOMPARE(list()->item(0)->text(), u"2026年12月11日_--時--分_サブページ"_s);
    // Cells are stored row by row, seven to a week, so row times 7 plus column gives the selected
    // cell.
    QVERIFY(grid->picture().cells[grid->picture().selectedRow * 7 + grid->picture().selectedColumn].subPageMark);
    // Deleting the last page of the day drops the entry and the mark at the next drawing.
    QVERIFY(QFile::remove(m_sub + u"/2026年12月11日_--時--分_サブページ"_s));
    m_window->drawMonth();
    QCOMPARE(list()->count(), 0);
    QVERIFY(!grid->picture().cells[grid->picture().selectedRow * 7 + grid->picture().selectedColumn].subPageMark);
}

void SubPageListTest::findSubPage()
{
    // With nothing listed, the search returns an empty string.
    QCOMPARE(m_window->controller().findSubPage(u"2026年12月12日"_s, u"メモ"_s), QString()); // empty list
    makePage(u"2026年12月12日_10時00分_会議メモ"_s);
    m_window->drawMonth();
    // The search runs over the pages drawMonth listed and finds the one whose title contains the
    // text.
    QCOMPARE(m_window->controller().findSubPage(u"2026年12月12日"_s, u"メモ"_s), u"2026年12月12日_10時00分_会議メモ"_s);
    QCOMPARE(m_window->controller().findSubPage(u"2026年12月12日"_s, u"議事録"_s), QString());
}

void SubPageListTest::focusLightsTheSubPagePane()
{
    list()->setFocus();
    auto *pane = child<NotePane>(*m_window, u"PictureB(2)"_s);
    // While the list has focus, the pane and its caption take one pair of colours; they change
    // once focus moves to the grid.
    QCOMPARE(pane->palette().color(QPalette::Window), QColor(128, 255, 128));
    QCOMPARE(pane->caption()->palette().color(QPalette::WindowText), QColor(0, 0, 0));
    child<MonthGridWidget>(*m_window)->setFocus();
    QCOMPARE(pane->palette().color(QPalette::Window), QColor(192, 255, 192));
    QCOMPARE(pane->caption()->palette().color(QPalette::WindowText), QColor(80, 80, 80));
}

void SubPageListTest::doubleClickInANoteActs_data()
{
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("clickOn");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("asked"); // empty: no confirmation
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QString>("started");

    QTest::newRow("net address") << u"見る https://example.org/a 今日"_s << u"example"_s << true
                                 << u"https://example.org/a\r\n へアクセスしますか？"_s << u"https://example.org/a"_s
                                 << QString();
    QTest::newRow("declined") << u"https://example.org/"_s << u"example"_s << false
                              << u"https://example.org/\r\n へアクセスしますか？"_s << QString() << QString();
    QTest::newRow("mail address") << u"宛先 taro@example.jp"_s << u"taro"_s << true
                                  << u"taro@example.jp\r\n へメール送信しますか？"_s << u"mailto:taro@example.jp"_s
                                  << QString();
    // A note whose word ends a listed page's title opens that page at once, with no confirmation.
    QTest::newRow("existing sub-page, found by its title's end")
        << u"議"_s << u"議"_s << true << QString() << QString() << u"2026年12月12日_10時00分_定例会議"_s;
    // The half-width space, letters and slash turn into full-width forms in both the question and
    // the new page's name.
    QTest::newRow("new sub-page") << u"資料 a/b"_s << u"資料"_s << true
                                  << u"資料　ａ／ｂ\r\nのサブページを追加しますか？"_s << QString()
                                  << u"2026年12月12日_--時--分_資料　ａ／ｂ"_s;
}

void SubPageListTest::doubleClickInANoteActs()
{
    QFETCH(QString, note);
    QFETCH(QString, clickOn);
    QFETCH(bool, yes);
    QFETCH(QString, asked);
    QFETCH(QString, opened);
    QFETCH(QString, started);
    makeEditor();
    makePage(u"2026年12月12日_10時00分_定例会議"_s);
    m_window->drawMonth();
    // The answer is queued before the click and goes unused in rows that ask nothing.
    m_calendar->prompt.confirmAnswers.enqueue(yes);

    auto *pane = named<QPlainTextEdit>(*m_window, u"予定"_s);
    pane->setPlainText(note);
    QTextCursor cursor = pane->textCursor();
    // Puts the cursor one character into the word, so the double click lands inside it.
    cursor.setPosition(int(note.indexOf(clickOn)) + 1);
    QTest::mouseDClick(pane->viewport(), Qt::LeftButton, {}, pane->cursorRect(cursor).center());

    QCOMPARE(m_calendar->prompt.confirmations.size(), asked.isEmpty() ? 0 : 1);
    if (!asked.isEmpty())
        QCOMPARE(m_calendar->prompt.confirmations[0].message, asked);
    QCOMPARE(m_calendar->launcher.urls, opened.isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl(opened)});
    // Starts arrive through the event loop, so the count is waited for rather than checked at
    // once.
    QTRY_COMPARE(m_calendar->launcher.starts.size(), started.isEmpty() ? 0 : 1);
    if (!started.isEmpty())
        QCOMPARE(m_calendar->launcher.starts[0].arguments, QStringList{started});
}

QTEST_MAIN(SubPageListTest)
#include "SubPageListTest.moc"
