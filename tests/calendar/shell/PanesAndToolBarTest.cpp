/*
 * Drives the calendar window with mouse, key and focus events. It checks pane layout, focus moves,
 * the word palette, tool-bar actions, hover highlighting and the files written at close. Widgets
 * are found by accessible name through named<>, or by type and object name through child<>. A
 * CalendarFixture made in init for a fixed day builds the window and owns the prompt, launcher and
 * folders the tests inspect. Tests that check saved files close the window and start another one
 * from the same fixture.
 */
#include "calendar/print/PrintPanel.h"
#include "calendar/shell/DayPanes.h"
#include "calendar/shell/WordPalette.h"
#include "calendar/support/CalendarFixture.h"
#include "calendar/widgets/MonthGridWidget.h"
#include "calendar/widgets/NotePane.h"
#include "common/TextFile.h"
#include "platform/ToolBar.h"
#include "support/ChildLookup.h"
#include "support/NamedLookup.h"
#include "support/ResizeWait.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Sends a button-less mouse move at pos straight to the widget with sendEvent, so the widget
// handles it before the call returns and the real pointer stays put.
void hover(QWidget *widget, const QPoint &pos)
{
    QMouseEvent move(QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

} // namespace

// The main window's frame: panes, palette and tool bar.
class PanesAndToolBarTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void closingPanesMovesTheFocus();
    void closedPanesStayClosedThroughResizes();
    void smallWindowKeepsItsLayout();
    void openingANotePaneShowsThePalette();
    void paletteWordGoesInAtTheCaret_data();
    void paletteWordGoesInAtTheCaret();
    void editingAPaletteWord_data();
    void editingAPaletteWord();
    void printImageStoresNotesAndTogglesThePanel();
    void addressesOpenThroughTheLauncher();
    void hoverMaskFollowsThePointer();
    void settingsSurviveARestart();
    void autostartEntryFollowsTheBoxAtClose_data();
    void autostartEntryFollowsTheBoxAtClose();
    void rightClickEditsTheDaySetting();

private:
    // Replaces m_window with a window the fixture starts in its Active shown mode; tests call it
    // again after a close to read back what was saved.
    void start() { m_window = m_calendar->start(CalendarFixture::Shown::Active); }
    CalendarWindow *window() const { return m_window.get(); }
    // Pane 0 is found under the name 予定, and any other index under 日記.
    QPlainTextEdit *pane(int i) { return named<QPlainTextEdit>(*window(), i == 0 ? u"予定"_s : u"日記"_s); }
    NotePane *paneFrame(int i) { return child<NotePane>(*window(), u"PictureB(%1)"_s.arg(i)); }
    // A picture button by what a screen reader calls it.
    ToolImage *tool(const QString &name) { return named<ToolImage>(*window(), name); }
    WordPalette *wordPalette() { return child<WordPalette>(*window()); }

    // Declared before m_window, so the window is destroyed first; init likewise drops the window
    // before replacing the fixture.
    std::unique_ptr<CalendarFixture> m_calendar;
    std::unique_ptr<CalendarWindow> m_window;
};

void PanesAndToolBarTest::init()
{
    m_window.reset();
    // Each test gets a new fixture, so prompt queues, launcher records and folders all start
    // empty.
    m_calendar = std::make_unique<CalendarFixture>(QDate(2026, 12, 12));
    start();
}

void PanesAndToolBarTest::closingPanesMovesTheFocus()
{
    // The first layout ends by opening the sub-page list, which takes the focus.
    QVERIFY(named<QListWidget>(*window(), u"サブページ一覧"_s)->hasFocus());
    // Closing 予定 hands the focus to 日記, and closing that hands it to the month grid. Closing the
    // sub-page list then hands it to 予定, even though that pane is closed.
    QTest::mouseClick(tool(u"予定を閉じる"_s), Qt::LeftButton);
    QVERIFY(!paneFrame(0)->isOpen());
    QVERIFY(pane(1)->hasFocus());
    QTest::mouseClick(tool(u"日記を閉じる"_s), Qt::LeftButton);
    QVERIFY(child<MonthGridWidget>(*window())->hasFocus());
    QTest::mouseClick(tool(u"サブページ一覧を閉じる"_s), Qt::LeftButton);
    QVERIFY(pane(0)->hasFocus());
    // Closed, the list frame keeps its position and width at 24 pixels tall; reopening restores
    // its 131-pixel height.
    QCOMPARE(paneFrame(2)->geometry(), QRect(264, 96, 449, 24));
    QTest::mouseClick(tool(u"サブページ一覧を開く"_s), Qt::LeftButton);
    QCOMPARE(paneFrame(2)->height(), 131);
    QVERIFY(named<QListWidget>(*window(), u"サブページ一覧"_s)->hasFocus());
}

void PanesAndToolBarTest::closedPanesStayClosedThroughResizes()
{
    window()->panes().closeNotePane(1);
    window()->resize(1000, 800);
    // The closed pane sits at the foot of its column: 662 + 24 = 686 matches open pane 0's bottom
    // at 248 + 438, and the retry waits for the relayout.
    QTRY_COMPARE(paneFrame(1)->geometry(), QRect(512, 662, 464, 24));
    QCOMPARE(paneFrame(0)->geometry(), QRect(24, 248, 464, 438));
    // The palette spans the full width beneath the panes, from 703 to 703 + 97 = 800.
    QCOMPARE(wordPalette()->geometry(), QRect(0, 703, 1000, 97));
    window()->panes().openNotePane(1);
    QCOMPARE(paneFrame(1)->geometry(), QRect(512, 248, 464, 438));
    QVERIFY(pane(1)->hasFocus());
}

void PanesAndToolBarTest::smallWindowKeepsItsLayout()
{
    const QRect before = paneFrame(0)->geometry();
    // resizeAndWait must report success before the compare, so pane 0 is checked after the resize
    // was handled.
    QVERIFY(resizeAndWait(*window(), QSize(600, 400)));
    QCOMPARE(paneFrame(0)->geometry(), before);
}

// The palette follows the focus: it shows only while an open note pane holds it.
void PanesAndToolBarTest::openingANotePaneShowsThePalette()
{
    window()->panes().closeNotePane(1);
    window()->panes().closeNotePane(0); // the focus goes to the closed diary: no palette
    QVERIFY(pane(1)->hasFocus());
    QVERIFY(wordPalette()->isHidden());
    // Reopening 予定 from the tool bar brings the palette up.
    QTest::mouseClick(tool(u"予定を開く"_s), Qt::LeftButton);
    QVERIFY(wordPalette()->isVisible());
    // The caption of a closed pane gives the focus without the palette.
    child<MonthGridWidget>(*window())->setFocus();
    QVERIFY(wordPalette()->isHidden());
    QTest::mouseClick(paneFrame(1)->caption(), Qt::LeftButton);
    QVERIFY(pane(1)->hasFocus());
    QVERIFY(wordPalette()->isHidden());
}

// In "middle" the two-character word goes in at 2, so the caret ends at 4. With 1 to 3 selected it
// goes in at 1, replaces nothing, and leaves the caret at 1 + 2 = 3. Slot 40 is empty, so text and
// caret stay.
void PanesAndToolBarTest::paletteWordGoesInAtTheCaret_data()
{
    QTest::addColumn<int>("word");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caretAfter");
    QTest::newRow("middle") << 1 << 2 << 2 << u"ab午前cd"_s << 4;
    QTest::newRow("start") << 16 << 0 << 0 << u"電話abcd"_s << 2;
    QTest::newRow("selection follows the word") << 1 << 1 << 3 << u"a午前bcd"_s << 3;
    QTest::newRow("empty slot") << 40 << 2 << 2 << u"abcd"_s << 2;
}

void PanesAndToolBarTest::paletteWordGoesInAtTheCaret()
{
    QFETCH(int, word);
    QFETCH(int, anchor);
    QFETCH(int, caret);
    QFETCH(QString, text);
    QFETCH(int, caretAfter);
    auto *palette = child<WordPalette>(*window());
    palette->setWord(1, u"午前"_s);
    palette->setWord(16, u"電話"_s);
    // The pane is focused before its text is set, so the palette is visible and its labels
    // clickable.
    pane(1)->setFocus();
    pane(1)->setPlainText(u"abcd"_s);
    QTextCursor cursor = pane(1)->textCursor();
    cursor.setPosition(anchor);
    cursor.setPosition(caret, QTextCursor::KeepAnchor);
    pane(1)->setTextCursor(cursor);
    // wordLabel(n) is slot n's label; the click must leave the focus in the pane.
    QTest::mouseClick(wordPalette()->wordLabel(word), Qt::LeftButton);
    QCOMPARE(pane(1)->toPlainText(), text);
    QCOMPARE(pane(1)->textCursor().position(), caretAfter);
    QVERIFY(pane(1)->hasFocus());
    QVERIFY(wordPalette()->isVisible());
}

void PanesAndToolBarTest::editingAPaletteWord_data()
{
    // An empty optional is a cancelled prompt, which is expected to clear the slot.
    QTest::addColumn<std::optional<QString>>("answer");
    QTest::addColumn<QString>("word");
    QTest::newRow("new word") << std::optional<QString>(u"打ち上げ,二次会"_s) << u"打ち上げ,二次会"_s;
    QTest::newRow("cancel empties the slot") << std::optional<QString>() << QString();
}

void PanesAndToolBarTest::editingAPaletteWord()
{
    QFETCH(std::optional<QString>, answer);
    QFETCH(QString, word);
    auto *palette = child<WordPalette>(*window());
    // The slot starts filled, so the cancel row shows it being emptied.
    palette->setWord(3, u"１：００"_s);
    m_calendar->prompt.inputs.enqueue(answer);
    pane(0)->setFocus();
    // The right-click raises one input prompt, and its queued answer becomes the word in slot 3.
    QTest::mouseClick(wordPalette()->wordLabel(3), Qt::RightButton);
    QCOMPARE(m_calendar->prompt.inputPrompts, QStringList{u"登録"_s});
    QCOMPARE(palette->word(3), word);
}

void PanesAndToolBarTest::printImageStoresNotesAndTogglesThePanel()
{
    pane(0)->setFocus();
    QTest::keyClicks(pane(0), u"memo"_s);
    // The print button stores 予定's typed text at slot 12, the fixture's day, and toggles the print
    // panel; a second click hides the panel.
    QTest::mouseClick(tool(u"印刷"_s), Qt::LeftButton);
    QCOMPARE(window()->controller().store().tables().scheduleText[12], u"memo"_s);
    QVERIFY(child<PrintPanel>(*window())->isVisible());
    QTest::mouseClick(tool(u"印刷"_s), Qt::LeftButton);
    QVERIFY(child<PrintPanel>(*window())->isHidden());
}

void PanesAndToolBarTest::addressesOpenThroughTheLauncher()
{
    QTest::mouseClick(tool(u"Ombrelホームページへアクセスします"_s), Qt::LeftButton);
    QTest::mouseClick(tool(u"説明書"_s), Qt::LeftButton);
    // Both opens go to the launcher in click order, with the help page under the fixture's root
    // folder.
    QCOMPARE(m_calendar->launcher.urls.size(), 2);
    QCOMPARE(m_calendar->launcher.urls[0], QUrl(u"https://ombrel.example/"_s));
    QCOMPARE(m_calendar->launcher.urls[1], QUrl::fromLocalFile(m_calendar->root() + u"/Mirelo/tavo.htm"_s));
    QVERIFY(m_calendar->launcher.starts.isEmpty());
    QVERIFY(m_calendar->prompt.shown.isEmpty());

    // No browser or no handler: the user hears of it, in both cases.
    m_calendar->launcher.succeed = false;
    QTest::mouseClick(tool(u"Ombrelホームページへアクセスします"_s), Qt::LeftButton);
    QTest::mouseClick(tool(u"説明書"_s), Qt::LeftButton);
    // Each failed open gives one box whose text ends with the address; only the first box's icon
    // is checked.
    QCOMPARE(m_calendar->prompt.shown.size(), 2);
    QCOMPARE(m_calendar->prompt.shown[0].icon, BoxIcon::Error);
    QVERIFY(m_calendar->prompt.shown[0].text.endsWith(u"https://ombrel.example/"_s));
    QVERIFY(m_calendar->prompt.shown[1].text.endsWith(m_calendar->root() + u"/Mirelo/tavo.htm"_s));
}

// The mask tracks the pointer: 48 by 48 at (312, 16) over 検索, 94 wide over the next button
// checked, and hidden over the version label.
void PanesAndToolBarTest::hoverMaskFollowsThePointer()
{
    QWidget *mask = child<QWidget>(*window(), u"ShapeCMask(0)"_s);
    QVERIFY(mask->isHidden());
    hover(tool(u"検索"_s), QPoint(10, 10));
    QTRY_VERIFY(mask->isVisible());
    QCOMPARE(mask->geometry(), QRect(312, 16, 48, 48));
    QCOMPARE(window()->hoverMaskIndex(), 0);
    // The band's own dark grey, ANDed with the pale yellow.
    const QColor tinted = mask->grab().toImage().pixelColor(0, 0);
    // 64 & 255 = 64 and 64 & 128 = 0, so the pixel must read (64, 64, 0).
    QCOMPARE(tinted, QColor(64 & 255, 64 & 255, 64 & 128));
    hover(tool(u"Pellamを起動し人物をリンクする"_s), QPoint(10, 10));
    QTRY_COMPARE(mask->geometry(), QRect(448, 16, 94, 48));
    hover(child<QWidget>(*window(), u"LabelVVer(0)"_s), QPoint(100, 30));
    QTRY_VERIFY(mask->isHidden());
}

// An untouched first run writes 17 values, then eight empty lines from QStringList(8), 25 in all.
// It also writes an 85-line palette file that the later runs change and read back.
void PanesAndToolBarTest::settingsSurviveARestart()
{
    const QString ini = m_calendar->root() + u"/config/Mirelo/tavo.ini"_s;
    const QString palette = m_calendar->root() + u"/home/Mirelo_Data/Settings/tavoub.ini"_s;
    window()->close();
    // A first start and a close with nothing changed.
    QCOMPARE(*TextFile::readLines(ini),
             (QStringList{u"1"_s, u" 1 "_s, u" 1 "_s, u" 0 "_s, u" 0 "_s, u" 3 "_s, u"1"_s, u"1"_s, u" 1 "_s, u"0"_s,
                          u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s}
              << QStringList(8)));
    const auto words = TextFile::readLines(palette);
    QCOMPARE(words->size(), 85);
    QCOMPARE(words->at(0), u"63"_s);
    QCOMPARE(words->at(50), u"打ち合わせ"_s);

    start();
    // Answers the box raised by the right-press on the week label with Yes.
    m_calendar->prompt.answers.enqueue(BoxAnswer::Yes);
    QTest::mousePress(child<QWidget>(*window(), u"LabelTavoVweek(1)"_s), Qt::RightButton);
    QTest::mouseClick(tool(u"日記を閉じる"_s), Qt::LeftButton);
    m_calendar->prompt.inputs.enqueue(u"会議室,Ａ"_s);
    QTest::mouseClick(wordPalette()->wordLabel(32), Qt::RightButton);
    window()->close();

    start();
    // weekStart 2 goes with a grid starting on a Monday; pane 1 comes back closed at 24 pixels
    // tall.
    QCOMPARE(window()->weekStart(), 2);
    QCOMPARE(child<MonthGridWidget>(*window())->picture().gridStart.dayOfWeek(), int(Qt::Monday));
    QVERIFY(!paneFrame(1)->isOpen());
    QVERIFY(paneFrame(0)->isOpen());
    QCOMPARE(paneFrame(1)->height(), 24);
    QCOMPARE(child<WordPalette>(*window())->word(32), u"会議室,Ａ"_s);
    QCOMPARE(child<WordPalette>(*window())->word(1), u"午前"_s);
}

void PanesAndToolBarTest::autostartEntryFollowsTheBoxAtClose_data()
{
    QTest::addColumn<bool>("ticked");
    QTest::newRow("ticked") << true;
    QTest::newRow("cleared") << false;
}

// The check box is only acted on at close: ticked writes the autostart entry, cleared writes none,
// and the next start restores the box.
void PanesAndToolBarTest::autostartEntryFollowsTheBoxAtClose()
{
    QFETCH(bool, ticked);
    const QString entry = m_calendar->root() + u"/config/autostart/Mirelo２３.desktop"_s;
    named<QCheckBox>(*window(), u"ログイン時にMireloを起動する"_s)->setChecked(ticked);
    QVERIFY(!QFile::exists(entry)); // nothing happens before the close
    window()->close();
    QCOMPARE(QFile::exists(entry), ticked);
    start();
    QCOMPARE(named<QCheckBox>(*window(), u"ログイン時にMireloを起動する"_s)->isChecked(), ticked);
    // Clearing and closing again must remove the entry left by the ticked row, and leave none in
    // the cleared row.
    named<QCheckBox>(*window(), u"ログイン時にMireloを起動する"_s)->setChecked(false);
    window()->close();
    QVERIFY(!QFile::exists(entry));
}

void PanesAndToolBarTest::rightClickEditsTheDaySetting()
{
    auto *grid = child<MonthGridWidget>(*window());
    // The dialog is modal: answer it once it is up.
    QTimer::singleShot(0, this, [] {
        QWidget *dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        QCOMPARE(child<QLabel>(*dialog, u"Label1"_s)->text(), u"2026/12/16"_s);
        named<QLineEdit>(*dialog, u"テキスト"_s)->setText(u"記念日,祝"_s);
        named<QComboBox>(*dialog, u"色"_s)->setCurrentIndex(4);
        dialog->close();
    });
    // (106, 58) lies 10 pixels into the cell at column 3, row 2, which is the 16th and cells index
    // 2 * 7 + 3 = 17.
    QTest::mouseClick(grid, Qt::RightButton, {}, QPoint(3 * 32 + 10, 2 * 24 + 10));
    QCOMPARE(window()->currentDate(), QDate(2026, 12, 16));
    // The day text is stored with colour index 4 between 《 marks after it.
    QCOMPARE(window()->controller().store().tables().dayMarkText[16], u"記念日,祝《4《"_s);
    QCOMPARE(child<QLabel>(*window(), u"LabelTavoVdate"_s)->text(), u"2026/12/16(水) \n記念日,祝"_s);
    QCOMPARE(grid->picture().cells[2 * 7 + 3].numberColour, QColor(192, 0, 0)); // red, in the shade that reads
    window()->close();
    const auto lines = TextFile::readLines(m_calendar->root() + u"/home/Mirelo_Data/202612"_s);
    // The saved line, at index 64 + 2 * 15 = 94, holds the comma written as #$%&.
    QCOMPARE(lines->at(64 + 2 * 15), u"記念日#$%&祝《4《"_s);
}

QTEST_MAIN(PanesAndToolBarTest)
#include "PanesAndToolBarTest.moc"
