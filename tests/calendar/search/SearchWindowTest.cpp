/*
 * Drives the search window through its own controls against month files written into a temporary
 * folder. It checks what the window lists, which message boxes it raises, and which day it asks
 * the calendar to show. init gives each test a fresh folder, owner widget and scripted prompt.
 * openWindow hands the window callbacks that count write requests and record shown days, so the
 * checks read those values rather than the window's internals. Controls are found by name, and
 * keywords are typed and submitted with Return, so the window gets the same key events a user
 * would send.
 */
#include "calendar/search/SearchWindow.h"
#include "calendar/model/FieldEscape.h"
#include "calendar/model/MonthTables.h"
#include "common/TextFile.h"
#include "platform/Fonts.h"
#include "support/ChildLookup.h"
#include "support/NamedLookup.h"
#include "support/TestDoubles.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Builds a month file from day-to-note pairs. Each note goes through FieldEscape::paneToStored
// into scheduleText, and the lines come from MonthFile::toLines. An empty map still writes a file,
// which lets a test have a month file with no notes. QVERIFY in a void helper only returns from
// the helper, so a failed write marks the test failed but the caller keeps running.
void writeMonth(const QString &path, const QMap<int, QString> &schedules)
{
    MonthTables tables;
    for (auto it = schedules.begin(); it != schedules.end(); ++it)
        tables.scheduleText[it.key()] = FieldEscape::paneToStored(it.value());
    QVERIFY(TextFile::writeLines(path, MonthFile::toLines(tables)));
}

// Also notes whether the pointer was back to normal when each box came up.
class PointerPrompt : public ScriptedPrompt
{
public:
    QList<bool> waitPointerShown;
    BoxAnswer ask(const MessageBoxText &box) override
    {
        // True when an override cursor was still set at the moment the box was asked for, one
        // entry per box in order.
        waitPointerShown.append(QApplication::overrideCursor() != nullptr);
        return ScriptedPrompt::ask(box);
    }
};

} // namespace

// Each _data slot feeds rows to the slot of the same name, which reads them back with QFETCH.
class SearchWindowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void opensAtTheCornerWithItsControls();
    void refusals_data();
    void refusals();
    void searchListsNewestFirstAndCounts();
    void completionMessage_data();
    void completionMessage();
    void choosingAHitShowsTheDay_data();
    void choosingAHitShowsTheDay();
    void tipShowsTheNoteAsText();
    void folderIsReadOncePerOpening();
    void hoverMask();
    void resizeRule();

private:
    SearchWindow *openWindow();
    QLineEdit *keywordBox() { return named<QLineEdit>(*m_form, u"検索する言葉"_s); }
    QListWidget *hitList() { return named<QListWidget>(*m_form, u"検索結果"_s); }
    QStringList listed();
    void search(const QString &keywordText);

    // Recreated by init, so each test searches a folder holding only the files it wrote itself.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QWidget> m_owner;
    PointerPrompt m_prompt;
    // Counts calls of the first callback given at opening; the tests expect one per search
    // request, even a refused one.
    int m_writes = 0;
    // Dates passed to the show-day callback, in call order.
    QList<QDate> m_shownDays;
    // Guarded pointer that becomes null once the window is deleted, which
    // folderIsReadOncePerOpening waits for after closing it.
    QPointer<SearchWindow> m_form;
};

void SearchWindowTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_owner = std::make_unique<QWidget>();
    // A plain 16 by 16 pixmap gives the owner an icon of its own, whose cache key the corner test
    // compares with the search window's.
    m_owner->setWindowIcon(QIcon(QPixmap(16, 16)));
    // Assigning a fresh prompt drops the boxes and pointer notes recorded by the previous test.
    m_prompt = PointerPrompt();
    m_writes = 0;
    m_shownDays.clear();
}

void SearchWindowTest::cleanup()
{
    // Only the owner is destroyed here; init replaces the folder and the prompt before the next
    // test.
    m_owner.reset();
}

SearchWindow *SearchWindowTest::openWindow()
{
    // The services are the recording prompt, the folder to search, the title the refusal boxes
    // must carry, a callback counting writes and one collecting the days asked for.
    m_form = SearchWindow::open({m_prompt, m_dir->path(), u"Mirelo[Ombrelアプリ]"_s, [this] { ++m_writes; },
                                 [this](const QDate &date) { m_shownDays.append(date); }},
                                m_owner.get());
    // A window that is never exposed only warns, so the test goes on and fails on its own checks.
    if (!QTest::qWaitForWindowExposed(m_form))
        qWarning("search window not exposed");
    return m_form;
}

QStringList SearchWindowTest::listed()
{
    // Texts of the hit list from top to bottom, for comparing with an expected QStringList.
    QStringList entries;
    for (int i = 0; i < hitList()->count(); ++i)
        entries << hitList()->item(i)->text();
    return entries;
}

void SearchWindowTest::search(const QString &keywordText)
{
    // Clearing first keeps a second search from appending to the previous keyword.
    keywordBox()->clear();
    keywordBox()->setFocus();
    type(keywordBox(), keywordText);
    QTest::keyClick(keywordBox(), Qt::Key_Return);
}

void SearchWindowTest::opensAtTheCornerWithItsControls()
{
    // One file at the top and one in the Bak subfolder; the files() check below expects only the
    // top-level name, so subfolders are not read.
    writeMonth(m_dir->path() + u"/202301"_s, {});
    QDir(m_dir->path()).mkdir(u"Bak"_s);
    writeMonth(m_dir->path() + u"/Bak/202212"_s, {});
    SearchWindow *form = openWindow();
    QCOMPARE(form->windowTitle(), u"検索"_s);
    // frameGeometry includes the window frame, so the frame's outer corner, not the client area,
    // must sit at the screen origin.
    QCOMPARE(form->frameGeometry().topLeft(), QPoint(0, 0));
    QCOMPARE(form->size(), QSize(304, 428));
    QCOMPARE(form->windowIcon().cacheKey(), m_owner->windowIcon().cacheKey());
    QCOMPARE(child<QLabel>(*form, u"LabelVVer(0)"_s)->geometry(), QRect(0, 0, 225, 49));
    QCOMPARE(keywordBox()->geometry(), QRect(8, 16, 185, 25));
    QCOMPARE(child<QLabel>(*form, u"Image1(0)"_s)->geometry(), QRect(200, 0, 48, 48));
    QCOMPARE(hitList()->geometry(), QRect(8, 64, 289, 259));
    QCOMPARE(keywordBox()->font().family(), QString::fromLatin1(Fonts::kPGothic));
    QCOMPARE(form->files(), QStringList{u"202301"_s});

    // Asked again while it is open, the tool bar brings the same window forward.
    QCOMPARE(openWindow(), form);
}

void SearchWindowTest::refusals_data()
{
    // The first row has neither file nor keyword and still expects the no-data message, so the
    // data check has to come before the keyword check.
    QTest::addColumn<bool>("withFile");
    QTest::addColumn<QString>("keywordText");
    QTest::addColumn<QString>("message");
    QTest::newRow("no file, even without keyword") << false << QString() << u"データが何も保存されていません"_s;
    QTest::newRow("no file") << false << u"会議"_s << u"データが何も保存されていません"_s;
    QTest::newRow("no keyword") << true << QString() << u"キーワードが入力されていません"_s;
}

void SearchWindowTest::refusals()
{
    QFETCH(bool, withFile);
    QFETCH(QString, keywordText);
    QFETCH(QString, message);
    if (withFile)
        writeMonth(m_dir->path() + u"/202301"_s, {{1, u"会議"_s}});
    openWindow();
    // A hand-added entry that a refused search must leave in place.
    hitList()->addItem(u"2000年01月01日"_s);
    search(keywordText);
    // Even a refused search counts as one write request.
    QCOMPARE(m_writes, 1);
    QCOMPARE(m_prompt.shown.size(), 1);
    QCOMPARE(m_prompt.shown[0].text, message);
    QCOMPARE(m_prompt.shown[0].title, u"Mirelo[Ombrelアプリ]"_s);
    QCOMPARE(m_prompt.shown[0].buttons, BoxButtons::Ok);
    // Nothing was searched: the last list stays.
    QCOMPARE(listed(), QStringList{u"2000年01月01日"_s});
}

void SearchWindowTest::searchListsNewestFirstAndCounts()
{
    // Day 3 holds only the first word and day 20 only the second, yet both are listed, so a day
    // matches when any one word is found. 1 December holds both words and is counted once, giving
    // 3 hits.
    writeMonth(m_dir->path() + u"/202301"_s, {{3, u"会議"_s}, {20, u"資料"_s}});
    writeMonth(m_dir->path() + u"/202312"_s, {{1, u"会議,資料"_s}});
    openWindow();
    search(u"会議　資料"_s);
    // The typed keyword has a full-width space, and the box is expected to show an ASCII space
    // afterwards.
    QCOMPARE(keywordBox()->text(), u"会議 資料"_s);
    const QStringList hits{u"2023年12月01日"_s, u"2023年01月20日"_s, u"2023年01月03日"_s};
    QCOMPARE(listed(), hits);
    QCOMPARE(m_prompt.shown.size(), 1);
    QCOMPARE(m_prompt.shown[0].title, u"検索完了"_s);
    QCOMPARE(m_prompt.shown[0].text, u"3件見つかりました"_s);
    // false: the override cursor was already gone when the completion box came up.
    QCOMPARE(m_prompt.waitPointerShown, QList<bool>{false});

    // The picture searches again, with any button; the keyword stays and the list is not doubled.
    QTest::mouseClick(named<QLabel>(*m_form, u"検索開始"_s), Qt::RightButton);
    QCOMPARE(keywordBox()->text(), u"会議 資料"_s);
    QCOMPARE(listed(), hits);
    // The second search adds one box and one write, and the list still holds 3 rows because it is
    // replaced, not appended to.
    QCOMPARE(m_prompt.shown.size(), 2);
    QCOMPARE(m_writes, 2);
}

void SearchWindowTest::completionMessage_data()
{
    QTest::addColumn<QString>("keywordText");
    QTest::addColumn<QString>("message");
    QTest::newRow("found") << u"会議"_s
                           << u"1件見つかりました\n月データとして読めないファイル2件は検索しませんでした"_s;
    QTest::newRow("none") << u"休暇"_s
                          << u"見つかりませんでした\n月データとして読めないファイル2件は検索しませんでした"_s;
}

void SearchWindowTest::completionMessage()
{
    QFETCH(QString, keywordText);
    QFETCH(QString, message);
    // Of the three files, 202301 is read; memo.txt is valid inside but has a non-month name, and
    // 202302 has a month name but a single plain line. That makes the 2 unreadable files both rows
    // expect.
    writeMonth(m_dir->path() + u"/202301"_s, {{3, u"会議"_s}});
    writeMonth(m_dir->path() + u"/memo.txt"_s, {{3, u"会議"_s}});
    QVERIFY(TextFile::writeLines(m_dir->path() + u"/202302"_s, {u"会議"_s}));
    openWindow();
    search(keywordText);
    QCOMPARE(m_prompt.shown.size(), 1);
    QCOMPARE(m_prompt.shown[0].title, u"検索完了"_s);
    QCOMPARE(m_prompt.shown[0].text, message);
}

void SearchWindowTest::choosingAHitShowsTheDay_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::newRow("click") << false;
    QTest::newRow("arrow key") << true;
}

void SearchWindowTest::choosingAHitShowsTheDay()
{
    // Hits are newest first, so row 0 is the 20th and row 1 the 3rd; both ways of choosing row 1
    // must report the 3rd.
    QFETCH(bool, byKey);
    writeMonth(m_dir->path() + u"/202301"_s, {{3, u"会議"_s}, {20, u"会議"_s}});
    openWindow();
    search(u"会議"_s);
    QListWidget *list = hitList();
    if (byKey) {
        list->setFocus();
        list->setCurrentRow(0);
        // setCurrentRow(0) may already report the 20th, so the record is cleared before the Down
        // key.
        m_shownDays.clear();
        QTest::keyClick(list, Qt::Key_Down);
    } else {
        // Clicks the centre of row 1's rectangle on the viewport, which is the widget that takes
        // the list's mouse events.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    }
    // Shown once, with the day the row stands for.
    QCOMPARE(m_shownDays, QList<QDate>{QDate(2023, 1, 3)});
    // The window stays open with its list.
    QVERIFY(m_form && m_form->isVisible());
    QCOMPARE(list->count(), 2);
}

void SearchWindowTest::tipShowsTheNoteAsText()
{
    // A note with markup and a line break; the tip must hold the tags escaped, so they show as
    // text, and must keep the break.
    writeMonth(m_dir->path() + u"/202301"_s, {{3, u"<b>会議</b>,\n資料"_s}});
    openWindow();
    search(u"会議"_s);
    const QString tip = hitList()->item(0)->data(Qt::ToolTipRole).toString();
    QVERIFY2(tip.contains(u"&lt;b&gt;会議&lt;/b&gt;,\n資料"_s), qPrintable(tip));
    QCOMPARE(hitList()->item(0)->text(), u"2023年01月03日"_s);
}

void SearchWindowTest::folderIsReadOncePerOpening()
{
    // The window opens with January and February present. March is then added and February
    // deleted. Only January is listed, and one file is counted unreadable, so the file list is
    // taken at opening and the new file is not seen.
    writeMonth(m_dir->path() + u"/202301"_s, {{3, u"会議"_s}});
    writeMonth(m_dir->path() + u"/202302"_s, {{3, u"会議"_s}});
    openWindow();
    writeMonth(m_dir->path() + u"/202303"_s, {{3, u"会議"_s}});
    QVERIFY(QFile::remove(m_dir->path() + u"/202302"_s));
    search(u"会議"_s);
    QCOMPARE(listed(), QStringList{u"2023年01月03日"_s});
    QCOMPARE(m_prompt.shown.last().text, u"1件見つかりました\n月データとして読めないファイル1件は検索しませんでした"_s);

    // close() is expected to delete the window; QTRY_VERIFY waits for the deferred deletion to
    // null the QPointer.
    m_form->close();
    QTRY_VERIFY(!m_form);
    // Reopening reads the folder again: the keyword box starts empty and both remaining files are
    // searched.
    openWindow();
    QCOMPARE(keywordBox()->text(), QString());
    search(u"会議"_s);
    QCOMPARE(listed(), (QStringList{u"2023年03月03日"_s, u"2023年01月03日"_s}));
}

void SearchWindowTest::hoverMask()
{
    SearchWindow *form = openWindow();
    auto *image = named<QLabel>(*form, u"検索開始"_s);
    // The mask starts hidden and, while the pointer is over the picture, must cover exactly the
    // picture's geometry.
    auto *mask = child<QWidget>(*form, u"ShapeCMask(0)"_s);
    QVERIFY(mask->isHidden());
    QTest::mouseMove(image, QPoint(20, 20));
    QTRY_VERIFY(mask->isVisible());
    QCOMPARE(mask->geometry(), image->geometry());
    QTest::mouseMove(keywordBox(), QPoint(10, 10));
    QTRY_VERIFY(mask->isHidden());
    QTest::mouseMove(image, QPoint(20, 20));
    QTRY_VERIFY(mask->isVisible());
    // Over the list the mask stays; over the window itself it goes.
    QTest::mouseMove(hitList()->viewport(), QPoint(10, 10));
    // Plain QVERIFY, with no wait: the mask must still be visible right after the move.
    QVERIFY(mask->isVisible());
    QTest::mouseMove(form, QPoint(280, 20));
    QTRY_VERIFY(mask->isHidden());
}

// At 310 by 600 the list and band keep their opening geometry. At 400 by 500 the list becomes 384
// by 428, leaving 400 - 8 - 384 = 8 pixels on the right and 500 - 64 - 428 = 8 at the bottom, and
// the band spans the full 400.
void SearchWindowTest::resizeRule()
{
    SearchWindow *form = openWindow();
    auto *band = child<QLabel>(*form, u"LabelVVer(0)"_s);
    form->resize(310, 600);
    QTRY_COMPARE(form->size(), QSize(310, 600));
    QCOMPARE(hitList()->geometry(), QRect(8, 64, 289, 259));
    QCOMPARE(band->width(), 225);
    form->resize(400, 500);
    QTRY_COMPARE(form->size(), QSize(400, 500));
    QCOMPARE(hitList()->geometry(), QRect(8, 64, 384, 428));
    QCOMPARE(band->geometry(), QRect(0, 0, 400, 49));
}

// QTEST_MAIN creates a QApplication, which the windows and the override-cursor check need.
QTEST_MAIN(SearchWindowTest)
#include "SearchWindowTest.moc"
