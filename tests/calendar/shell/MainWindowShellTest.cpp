/*
 * Drives the calendar's main window with mouse, key and focus events, and checks several things:
 * pane layout, where the focus moves, the word palette, tool-bar actions, hover highlighting and
 * what is written to disk at close. Before each test, init gives it a fresh temporary folder and
 * start() builds a window over it. The window gets a prompt that hands out queued answers and
 * records what it showed, a launcher that records addresses, and a fixed clock. Widgets are looked
 * up by object name, so the tests depend on the window's naming, such as Text1(i), PictureB(i) and
 * Image1(n). Tests that check saved files close the window and may start a new one over the same
 * folder to see what is read back.
 */
#include "calendar/core/MonthGridWidget.h"
#include "calendar/core/NotePane.h"
#include "calendar/shell/MainWindow.h"
#include "calendar/shell/WordPalette.h"
#include "common/TextFile.h"
#include "support/TestDoubles.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Builds a mouse move with no buttons at pos, maps its global point from the widget, and delivers
// it straight to that widget with sendEvent. The widget handles it before the call returns, and
// the real pointer never moves.
void hover(QWidget *widget, const QPoint &pos)
{
    QMouseEvent move(QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

} // namespace

// The main window's frame: panes, palette and tool bar.
class MainWindowShellTest : public QObject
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
    // Builds and shows a window over the current temporary folder and stores it in m_window; tests
    // call it again after a close to see what the next start reads back.
    std::unique_ptr<Form1> start();
    // pane(1) is the box the tests call the diary; paneFrame also takes index 2, the sub-page
    // list's frame in closingPanesMovesTheFocus.
    QPlainTextEdit *pane(int i) { return m_window->findChild<QPlainTextEdit *>(u"Text1(%1)"_s.arg(i)); }
    NotePane *paneFrame(int i) { return m_window->findChild<NotePane *>(u"PictureB(%1)"_s.arg(i)); }
    QWidget *child(const QString &name) { return m_window->findChild<QWidget *>(name); }

    std::unique_ptr<QTemporaryDir> m_dir;
    // Queued input and box answers reach the window through m_prompt, which also records the input
    // prompts and boxes shown so tests can compare them afterwards.
    ScriptedPrompt m_prompt;
    // Records every address the window asks to open; setting succeed to false makes those opens
    // fail, as addressesOpenThroughTheLauncher shows.
    RecordingLauncher m_launcher;
    // Fixes today's date for every window, so day-indexed checks such as ScheduleText[12] and the
    // 16th picked in the right-click test stay stable.
    FixedClock m_clock{QDate(2026, 12, 12)};
    std::unique_ptr<Form1> m_window;
};

// QtTest calls init before each test function. The old window is dropped first so that it goes
// before its temporary folder is replaced and removed. The prompt and launcher are reset so queued
// answers and recorded calls never carry over into the next test.
void MainWindowShellTest::init()
{
    m_window.reset();
    m_dir = std::make_unique<QTemporaryDir>();
    m_prompt = ScriptedPrompt();
    m_launcher = RecordingLauncher();
    start();
}

std::unique_ptr<Form1> MainWindowShellTest::start()
{
    // Every folder handed to the window lies under the temporary root, and only home is created in
    // advance.
    const QString root = m_dir->path();
    QDir().mkpath(root + u"/home"_s);
    m_window = std::make_unique<Form1>(TavoServices{
        m_prompt, m_launcher, m_clock, {root + u"/Mirelo"_s, root + u"/home"_s, root + u"/config"_s, root}});
    m_window->startUp();
    m_window->show();
    // The focus checks need an active window; if activation times out the test only warns and
    // carries on.
    if (!QTest::qWaitForWindowActive(m_window.get()))
        qWarning("window not active");
    return nullptr;
}

// Each close passes the focus on. Closing pane 0 hands it to pane 1, and closing pane 1 hands it
// to the month grid. Closing the sub-page list hands it to pane 0 even though that pane is closed,
// and reopening the list takes the focus back.
void MainWindowShellTest::closingPanesMovesTheFocus()
{
    // The first layout ends by opening the sub-page list, which takes the focus.
    QVERIFY(child(u"FileSub"_s)->hasFocus());
    QTest::mouseClick(child(u"Image1(2)"_s), Qt::LeftButton);
    QVERIFY(!paneFrame(0)->isOpen());
    QVERIFY(pane(1)->hasFocus());
    QTest::mouseClick(child(u"Image1(3)"_s), Qt::LeftButton);
    QVERIFY(m_window->findChild<MonthGridWidget *>()->hasFocus());
    QTest::mouseClick(child(u"Image1(5)"_s), Qt::LeftButton);
    QVERIFY(pane(0)->hasFocus());
    // Closed, the list frame keeps its position and width but is only 24 pixels tall; reopening
    // brings back its 131-pixel height.
    QCOMPARE(paneFrame(2)->geometry(), QRect(264, 96, 449, 24));
    QTest::mouseClick(child(u"Image1(4)"_s), Qt::LeftButton);
    QCOMPARE(paneFrame(2)->height(), 131);
    QVERIFY(child(u"FileSub"_s)->hasFocus());
}

// A closed pane keeps its column and sits at the foot of it: 662 + 24 = 686 is the same bottom
// edge as open pane 0 at 248 + 438.
void MainWindowShellTest::closedPanesStayClosedThroughResizes()
{
    m_window->CloseNotePane(1);
    m_window->resize(1000, 800);
    // QTRY_COMPARE waits for the relayout that follows the resize; once it passes the other
    // geometries are settled, so plain compares suffice.
    QTRY_COMPARE(paneFrame(1)->geometry(), QRect(512, 662, 464, 24));
    QCOMPARE(paneFrame(0)->geometry(), QRect(24, 248, 464, 438));
    // The palette spans the full width under the panes, from y 703 down to the window's bottom at
    // 703 + 97 = 800.
    QCOMPARE(child(u"PictureUB"_s)->geometry(), QRect(0, 703, 1000, 97));
    m_window->OpenNotePane(1);
    // Reopened, pane 1 takes the same top and height as pane 0 and receives the focus.
    QCOMPARE(paneFrame(1)->geometry(), QRect(512, 248, 464, 438));
    QVERIFY(pane(1)->hasFocus());
}

void MainWindowShellTest::smallWindowKeepsItsLayout()
{
    const QRect before = paneFrame(0)->geometry();
    m_window->resize(600, 400);
    // A fixed wait rather than a retry loop, because the expected geometry is the one already
    // there and a retry loop would pass before any relayout ran.
    QTest::qWait(20);
    QCOMPARE(paneFrame(0)->geometry(), before);
}

// The palette shows only while an open note pane has the focus; the focus on a closed pane or on
// the grid hides it.
void MainWindowShellTest::openingANotePaneShowsThePalette()
{
    m_window->CloseNotePane(1);
    m_window->CloseNotePane(0); // the focus goes to the closed diary: no palette
    QVERIFY(pane(1)->hasFocus());
    QVERIFY(child(u"PictureUB"_s)->isHidden());
    // Clicking Image1(0) reopens pane 0, and the palette appears.
    QTest::mouseClick(child(u"Image1(0)"_s), Qt::LeftButton);
    QVERIFY(child(u"PictureUB"_s)->isVisible());
    // The caption of a closed pane gives the focus without the palette.
    m_window->findChild<MonthGridWidget *>()->setFocus();
    QVERIFY(child(u"PictureUB"_s)->isHidden());
    // Label1(1) is pane 1's caption: clicking it focuses the still-closed pane, so the palette
    // stays hidden.
    QTest::mouseClick(child(u"Label1(1)"_s), Qt::LeftButton);
    QVERIFY(pane(1)->hasFocus());
    QVERIFY(child(u"PictureUB"_s)->isHidden());
}

// Each row gives the slot clicked, a selection in "abcd" and the expected text and caret. In
// "middle" the two-character word goes in at 2, leaving the caret at 2 + 2 = 4. With 1 to 3
// selected, the word goes in at 1 and nothing is replaced, so the caret ends at 1 + 2 = 3. Slot 40
// holds no word, so text and caret stay.
void MainWindowShellTest::paletteWordGoesInAtTheCaret_data()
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

void MainWindowShellTest::paletteWordGoesInAtTheCaret()
{
    QFETCH(int, word);
    QFETCH(int, anchor);
    QFETCH(int, caret);
    QFETCH(QString, text);
    QFETCH(int, caretAfter);
    auto *palette = m_window->findChild<WordPalette *>();
    palette->setWord(1, u"午前"_s);
    palette->setWord(16, u"電話"_s);
    // The focus goes to pane 1 before the text is set, so the palette is up and its labels can be
    // clicked.
    pane(1)->setFocus();
    pane(1)->setPlainText(u"abcd"_s);
    QTextCursor cursor = pane(1)->textCursor();
    cursor.setPosition(anchor);
    cursor.setPosition(caret, QTextCursor::KeepAnchor);
    pane(1)->setTextCursor(cursor);
    // LabelUB(n) is the label of palette slot n; clicking it must not take the focus away from the
    // pane.
    QTest::mouseClick(child(u"LabelUB(%1)"_s.arg(word)), Qt::LeftButton);
    QCOMPARE(pane(1)->toPlainText(), text);
    QCOMPARE(pane(1)->textCursor().position(), caretAfter);
    QVERIFY(pane(1)->hasFocus());
    QVERIFY(child(u"PictureUB"_s)->isVisible());
}

void MainWindowShellTest::editingAPaletteWord_data()
{
    // An empty optional is a cancelled prompt, and that row expects the cancel to clear the slot
    // rather than keep its old word.
    QTest::addColumn<std::optional<QString>>("answer");
    QTest::addColumn<QString>("word");
    QTest::newRow("new word") << std::optional<QString>(u"打ち上げ,二次会"_s) << u"打ち上げ,二次会"_s;
    QTest::newRow("cancel empties the slot") << std::optional<QString>() << QString();
}

void MainWindowShellTest::editingAPaletteWord()
{
    QFETCH(std::optional<QString>, answer);
    QFETCH(QString, word);
    auto *palette = m_window->findChild<WordPalette *>();
    // The slot starts filled, so the cancel row shows it being emptied rather than a slot that was
    // empty all along.
    palette->setWord(3, u"１：００"_s);
    m_prompt.inputs.enqueue(answer);
    pane(0)->setFocus();
    // Right-clicking a slot label raises one input prompt, recorded as compared below, and its
    // queued answer becomes the slot's word.
    QTest::mouseClick(child(u"LabelUB(3)"_s), Qt::RightButton);
    QCOMPARE(m_prompt.inputPrompts, QStringList{u"登録"_s});
    QCOMPARE(palette->word(3), word);
}

// CommandOption(4) stores pane 0's typed text into the note table at slot 12, the fixed clock's
// day, and toggles the print panel; a second click hides the panel again.
void MainWindowShellTest::printImageStoresNotesAndTogglesThePanel()
{
    pane(0)->setFocus();
    QTest::keyClicks(pane(0), u"memo"_s);
    QTest::mouseClick(child(u"CommandOption(4)"_s), Qt::LeftButton);
    QCOMPARE(m_window->store().tables.ScheduleText[12], u"memo"_s);
    QVERIFY(child(u"PicturePrt"_s)->isVisible());
    QTest::mouseClick(child(u"CommandOption(4)"_s), Qt::LeftButton);
    QVERIFY(child(u"PicturePrt"_s)->isHidden());
}

void MainWindowShellTest::addressesOpenThroughTheLauncher()
{
    // The web address and the help page under the temporary root reach the launcher in click
    // order; nothing is started and no box is shown.
    QTest::mouseClick(child(u"CommandOption(3)"_s), Qt::LeftButton);
    QTest::mouseClick(child(u"CommandOption(2)"_s), Qt::LeftButton);
    QCOMPARE(m_launcher.urls.size(), 2);
    QCOMPARE(m_launcher.urls[0], QUrl(u"https://ombrel.example/"_s));
    QCOMPARE(m_launcher.urls[1], QUrl::fromLocalFile(m_dir->path() + u"/Mirelo/tavo.htm"_s));
    QVERIFY(m_launcher.starts.isEmpty());
    QVERIFY(m_prompt.shown.isEmpty());

    // No browser or no handler: the user hears of it, in both cases.
    m_launcher.succeed = false;
    QTest::mouseClick(child(u"CommandOption(3)"_s), Qt::LeftButton);
    QTest::mouseClick(child(u"CommandOption(2)"_s), Qt::LeftButton);
    // Each failed open gives one box whose text ends with the address it could not open; only the
    // first box's icon is checked.
    QCOMPARE(m_prompt.shown.size(), 2);
    QCOMPARE(m_prompt.shown[0].icon, BoxIcon::Error);
    QVERIFY(m_prompt.shown[0].text.endsWith(u"https://ombrel.example/"_s));
    QVERIFY(m_prompt.shown[1].text.endsWith(m_dir->path() + u"/Mirelo/tavo.htm"_s));
}

// The mask starts hidden and follows the pointer over tool buttons. Over CommandOption(0) it is 48
// by 48 at (312, 16) with index 0, over CommandOption(5) it widens to 94, and over the version
// label it hides.
void MainWindowShellTest::hoverMaskFollowsThePointer()
{
    QWidget *mask = child(u"ShapeCMask(0)"_s);
    QVERIFY(mask->isHidden());
    hover(child(u"CommandOption(0)"_s), QPoint(10, 10));
    // Retry loops allow for a hover reaction that lands after the move event has been handled.
    QTRY_VERIFY(mask->isVisible());
    QCOMPARE(mask->geometry(), QRect(312, 16, 48, 48));
    QCOMPARE(m_window->HoverMaskIndex, 0);
    // The band's own dark grey, ANDed with the pale yellow.
    const QColor tinted = mask->grab().toImage().pixelColor(0, 0);
    // Worked through, 64 & 255 = 64 and 64 & 128 = 0, so the top-left pixel must read (64, 64, 0).
    QCOMPARE(tinted, QColor(64 & 255, 64 & 255, 64 & 128));
    hover(child(u"CommandOption(5)"_s), QPoint(10, 10));
    QTRY_COMPARE(mask->geometry(), QRect(448, 16, 94, 48));
    hover(child(u"LabelVVer(0)"_s), QPoint(100, 30));
    QTRY_VERIFY(mask->isHidden());
}

// The first close writes 17 values and then 8 empty lines, since QStringList(8) holds eight empty
// strings, giving 25 lines in all, plus an 85-line palette file. The second run changes the week
// start, closes pane 1 and sets slot 32, and the third start must read all of these back.
void MainWindowShellTest::settingsSurviveARestart()
{
    const QString ini = m_dir->path() + u"/config/Mirelo/tavo.ini"_s;
    const QString palette = m_dir->path() + u"/home/Mirelo_Data/Settings/tavoub.ini"_s;
    m_window->close();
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
    // Answers the box raised by the right-press on the week label that follows with Yes.
    m_prompt.answers.enqueue(BoxAnswer::Yes);
    QTest::mousePress(child(u"LabelTavoVweek(1)"_s), Qt::RightButton);
    QTest::mouseClick(child(u"Image1(3)"_s), Qt::LeftButton);
    m_prompt.inputs.enqueue(u"会議室,Ａ"_s);
    QTest::mouseClick(child(u"LabelUB(32)"_s), Qt::RightButton);
    m_window->close();

    start();
    // WeekStart 2 goes with a grid whose first column is a Monday.
    QCOMPARE(m_window->WeekStart, 2);
    QCOMPARE(m_window->findChild<MonthGridWidget *>()->picture().gridStart.dayOfWeek(), int(Qt::Monday));
    QVERIFY(!paneFrame(1)->isOpen());
    QVERIFY(paneFrame(0)->isOpen());
    // Pane 1 comes back closed, at its closed height of 24 pixels, while slot 1 keeps the word it
    // started with.
    QCOMPARE(paneFrame(1)->height(), 24);
    QCOMPARE(m_window->findChild<WordPalette *>()->word(32), u"会議室,Ａ"_s);
    QCOMPARE(m_window->findChild<WordPalette *>()->word(1), u"午前"_s);
}

void MainWindowShellTest::autostartEntryFollowsTheBoxAtClose_data()
{
    QTest::addColumn<bool>("ticked");
    QTest::newRow("ticked") << true;
    QTest::newRow("cleared") << false;
}

// The box is only acted on at close: ticked writes the autostart entry, cleared writes none, and
// the next start shows the box as it was left.
void MainWindowShellTest::autostartEntryFollowsTheBoxAtClose()
{
    QFETCH(bool, ticked);
    const QString entry = m_dir->path() + u"/config/autostart/Mirelo２３.desktop"_s;
    m_window->findChild<QCheckBox *>(u"Check1"_s)->setChecked(ticked);
    QVERIFY(!QFile::exists(entry)); // nothing happens before the close
    m_window->close();
    QCOMPARE(QFile::exists(entry), ticked);
    start();
    QCOMPARE(m_window->findChild<QCheckBox *>(u"Check1"_s)->isChecked(), ticked);
    // Clearing the box and closing again must remove the entry written in the ticked row, and must
    // leave none in the cleared row.
    m_window->findChild<QCheckBox *>(u"Check1"_s)->setChecked(false);
    m_window->close();
    QVERIFY(!QFile::exists(entry));
}

void MainWindowShellTest::rightClickEditsTheDaySetting()
{
    auto *grid = m_window->findChild<MonthGridWidget *>();
    // The dialog is modal: answer it once it is up.
    QTimer::singleShot(0, this, [] {
        QWidget *dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        QCOMPARE(dialog->findChild<QLabel *>(u"Label1"_s)->text(), u"2026/12/16"_s);
        dialog->findChild<QLineEdit *>(u"Text1"_s)->setText(u"記念日,祝"_s);
        dialog->findChild<QComboBox *>(u"Combo1"_s)->setCurrentIndex(4);
        dialog->close();
    });
    // (3 * 32 + 10, 2 * 24 + 10) = (106, 58) lies 10 pixels into the cell at column 3, row 2. For
    // this month that cell is the 16th, which is cells index 2 * 7 + 3 = 17 below.
    QTest::mouseClick(grid, Qt::RightButton, {}, QPoint(3 * 32 + 10, 2 * 24 + 10));
    QCOMPARE(m_window->CurrentDate, QDate(2026, 12, 16));
    // The stored day text is the dialog's text followed by the colour index 4 set between 《 marks.
    QCOMPARE(m_window->store().tables.DayMarkText[16], u"記念日,祝《4《"_s);
    QCOMPARE(m_window->findChild<QLabel *>(u"LabelTavoVdate"_s)->text(), u"2026/12/16(水) \n記念日,祝"_s);
    QCOMPARE(grid->picture().cells[2 * 7 + 3].numberColour, QColor(255, 0, 0));
    m_window->close();
    const auto lines = TextFile::readLines(m_dir->path() + u"/home/Mirelo_Data/202612"_s);
    // In the month file the comma of the day text is written as #$%&, at line index 64 + 2 * 15 =
    // 94.
    QCOMPARE(lines->at(64 + 2 * 15), u"記念日#$%&祝《4《"_s);
}

QTEST_MAIN(MainWindowShellTest)
#include "MainWindowShellTest.moc"
