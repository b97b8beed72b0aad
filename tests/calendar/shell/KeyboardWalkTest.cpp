#include "calendar/model/MonthGrid.h"
#include "calendar/print/PrintPanel.h"
#include "calendar/shell/WordPalette.h"
#include "calendar/support/CalendarFixture.h"
#include "calendar/widgets/MonthGridWidget.h"
#include "calendar/widgets/NotePane.h"
#include "support/ChildLookup.h"
#include "support/NamedLookup.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// What a screen reader says for the control: its own name or its text.
QString spokenName(QWidget *widget)
{
    QAccessibleInterface *item = widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
    return item ? item->text(QAccessible::Name) : QString();
}

} // namespace

// Everything the calendar does with a mouse, done with the keyboard alone: Tab to reach a control, keys to use it.
class KeyboardWalkTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void gridKeys_data();
    void gridKeys();
    void dayMenu_data();
    void dayMenu();
    void tabReachesButtons_data();
    void tabReachesButtons();
    void palette();
    void subPageListOpensWithEnter_data();
    void subPageListOpensWithEnter();
    void linkAtTheCaret();
    void printPanel();
    void keyboardShowsWhereItIs();

private:
    CalendarWindow &window() { return *m_window; }
    QWidget *grid() { return child<MonthGridWidget>(window()); }
    QPlainTextEdit *note(int i) { return named<QPlainTextEdit>(window(), i == 0 ? u"予定"_s : u"日記"_s); }
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    bool tabTo(const QString &name, QWidget *within = nullptr);
    QAction *menuEntry(const QString &text);

    std::unique_ptr<CalendarFixture> m_calendar;
    std::unique_ptr<CalendarWindow> m_window;
};

void KeyboardWalkTest::init()
{
    m_calendar = std::make_unique<CalendarFixture>(QDate(2026, 12, 16));
    QDir().mkpath(m_calendar->home(u"Mirelo_Data/Sub"_s));
    QFile page(m_calendar->home(u"Mirelo_Data/Sub/2026年12月16日_--時--分_会議"_s));
    QVERIFY(page.open(QIODevice::WriteOnly));
    QDir().mkpath(m_calendar->root() + u"/Mirelo"_s);
    QFile editor(m_calendar->root() + u"/Mirelo/tavopage"_s);
    QVERIFY(editor.open(QIODevice::WriteOnly));
    editor.setPermissions(editor.permissions() | QFileDevice::ExeOwner);
    m_window = m_calendar->start(CalendarFixture::Shown::Active);
    grid()->setFocus();
    QVERIFY(grid()->hasFocus());
}

void KeyboardWalkTest::cleanup()
{
    m_window.reset();
    m_calendar.reset();
}

void KeyboardWalkTest::key(int key, Qt::KeyboardModifiers modifiers)
{
    QWidget *target = QApplication::activePopupWidget();
    if (!target)
        target = QApplication::focusWidget();
    QVERIFY2(target, "nothing has the keyboard");
    QTest::keyClick(target, Qt::Key(key), modifiers);
}

// Tab alone, as long as it takes, and never a mouse.
bool KeyboardWalkTest::tabTo(const QString &name, QWidget *within)
{
    for (int i = 0; i < 100; ++i) {
        QWidget *focus = QApplication::focusWidget();
        if (focus && spokenName(focus) == name)
            return true;
        if (within && !within->isAncestorOf(focus))
            return false;
        QTest::keyClick(focus ? focus : &window(), Qt::Key_Tab);
    }
    return false;
}

QAction *KeyboardWalkTest::menuEntry(const QString &text)
{
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    if (!menu)
        return nullptr;
    for (QAction *action : menu->actions()) {
        if (action->text().startsWith(text))
            return action;
    }
    return nullptr;
}

void KeyboardWalkTest::gridKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QDate>("date");
    QTest::newRow("page down") << int(Qt::Key_PageDown) << int(Qt::NoModifier) << QDate(2027, 1, 16);
    QTest::newRow("shift page up") << int(Qt::Key_PageUp) << int(Qt::ShiftModifier) << QDate(2025, 12, 16);
    QTest::newRow("home") << int(Qt::Key_Home) << int(Qt::NoModifier) << QDate(2026, 12, 13);
    QTest::newRow("ctrl end") << int(Qt::Key_End) << int(Qt::ControlModifier) << QDate(2026, 12, 31);
}

void KeyboardWalkTest::gridKeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QDate, date);
    this->key(key, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(window().currentDate(), date);
    QVERIFY(grid()->hasFocus());
    // Enter starts writing the day's schedule.
    this->key(Qt::Key_Return);
    QVERIFY(note(0)->hasFocus());
    QTest::keyClicks(note(0), u"abc"_s);
    QCOMPARE(note(0)->toPlainText(), u"abc"_s);
}

void KeyboardWalkTest::dayMenu_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("letter");
    const std::pair<QString, int> entries[] = {
        {u"day setting"_s, Qt::Key_S}, {u"today"_s, Qt::Key_T}, {u"week start"_s, Qt::Key_W}};
    for (const auto &[entry, letter] : entries) {
        QTest::newRow(qPrintable(u"menu key, "_s + entry)) << int(Qt::Key_Menu) << int(Qt::NoModifier) << letter;
        QTest::newRow(qPrintable(u"shift F10, "_s + entry)) << int(Qt::Key_F10) << int(Qt::ShiftModifier) << letter;
    }
}

// The day's menu holds what right clicks on the day and the weekday captions and a click on the today line do.
void KeyboardWalkTest::dayMenu()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, letter);
    this->key(Qt::Key_PageDown);
    QCOMPARE(window().currentDate(), QDate(2027, 1, 16)); // a Saturday
    this->key(key, Qt::KeyboardModifiers(modifiers));
    QTRY_VERIFY(QApplication::activePopupWidget());
    // The menu opens at the selected day, not where the pointer happens to be.
    const MonthPicture &picture = child<MonthGridWidget>(window())->picture();
    const QRect cell(grid()->mapToGlobal(QPoint(picture.selectedColumn * 32, picture.selectedRow * 24)), QSize(64, 48));
    QVERIFY2(cell.contains(QApplication::activePopupWidget()->pos()), "menu away from the day");

    if (letter == Qt::Key_S) {
        // The dialog is modal: it is answered by keyboard once it is up.
        QTimer::singleShot(0, this, [] {
            QWidget *dialog = QApplication::activeModalWidget();
            QVERIFY(dialog);
            // The keyboard starts in the text; Escape closes the dialog, which keeps what it shows.
            QVERIFY(dialog->focusWidget());
            type(dialog->focusWidget(), u"記念日"_s);
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
    } else if (letter == Qt::Key_W) {
        m_calendar->prompt.answers.enqueue(BoxAnswer::Yes);
    }
    this->key(letter);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    if (letter == Qt::Key_S)
        QCOMPARE(window().controller().store().tables().dayMarkText[16], u"記念日《0《"_s);
    else if (letter == Qt::Key_T)
        QCOMPARE(window().currentDate(), QDate(2026, 12, 16));
    else
        QCOMPARE(window().weekStart(), 7);
    // The keyboard is back on the grid (once the window is active again after a dialog).
    QTRY_COMPARE(window().focusWidget(), grid());
}

void KeyboardWalkTest::tabReachesButtons_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("previous year") << u"前年"_s;
    QTest::newRow("next month") << u"翌月"_s;
    QTest::newRow("close the schedule") << u"予定を閉じる"_s;
    QTest::newRow("close the sub-page list") << u"サブページ一覧を閉じる"_s;
    QTest::newRow("start at login") << u"ログイン時にMireloを起動する"_s;
}

void KeyboardWalkTest::tabReachesButtons()
{
    QFETCH(QString, name);
    QVERIFY(tabTo(name));
    key(Qt::Key_Space);
    if (name == u"前年"_s) {
        QCOMPARE(window().currentDate(), QDate(2025, 12, 16));
    } else if (name == u"翌月"_s) {
        QCOMPARE(window().currentDate(), QDate(2027, 1, 16));
    } else if (name.endsWith(u"を閉じる"_s)) {
        const int pane = name.startsWith(u"予定"_s) ? 0 : 2;
        auto *frame = child<NotePane>(window(), u"PictureB(%1)"_s.arg(pane));
        QVERIFY(!frame->isOpen());
        // The pane opens again the same way.
        QVERIFY(tabTo(name.chopped(4) + u"を開く"_s));
        key(Qt::Key_Space);
        QVERIFY(frame->isOpen());
    } else {
        QVERIFY(!child<QCheckBox>(window(), u"Check1"_s)->isChecked());
    }
}

void KeyboardWalkTest::palette()
{
    auto *palette = child<WordPalette>(window());
    palette->setWord(1, u"会議"_s);
    palette->setWord(2, u"休み"_s);
    key(Qt::Key_Return);
    QVERIFY(note(0)->hasFocus());
    QVERIFY(palette->isVisible());
    key(Qt::Key_Down, Qt::AltModifier);
    QVERIFY(palette->hasFocus());
    key(Qt::Key_Right);
    key(Qt::Key_Return);
    QVERIFY(note(0)->hasFocus());
    QCOMPARE(note(0)->toPlainText(), u"会議"_s);

    // F2 edits the word the keyboard is on, as a right click does.
    m_calendar->prompt.inputs.enqueue(u"出張"_s);
    key(Qt::Key_Down, Qt::AltModifier);
    key(Qt::Key_Right);
    key(Qt::Key_F2);
    QCOMPARE(palette->word(2), u"出張"_s);
    QVERIFY(note(0)->hasFocus());
    // Escape goes back without a word.
    key(Qt::Key_Down, Qt::AltModifier);
    key(Qt::Key_Escape);
    QVERIFY(note(0)->hasFocus());
    QCOMPARE(note(0)->toPlainText(), u"会議"_s);
}

void KeyboardWalkTest::subPageListOpensWithEnter_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("enter") << int(Qt::Key_Return);
    QTest::newRow("space") << int(Qt::Key_Space);
}

void KeyboardWalkTest::subPageListOpensWithEnter()
{
    QFETCH(int, key);
    QVERIFY(tabTo(u"サブページ一覧"_s));
    this->key(Qt::Key_Down);
    this->key(key);
    QTRY_COMPARE(m_calendar->launcher.starts.size(), 1);
    QCOMPARE(m_calendar->launcher.starts[0].arguments, QStringList{u"2026年12月16日_--時--分_会議"_s});
}

void KeyboardWalkTest::linkAtTheCaret()
{
    key(Qt::Key_Return);
    QTest::keyClicks(note(0), u"see https://example.org/a now"_s);
    for (int i = 0; i < 6; ++i)
        key(Qt::Key_Left);
    key(Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(m_calendar->prompt.confirmations.size(), 1);
    QCOMPARE(m_calendar->launcher.urls, QList<QUrl>{QUrl(u"https://example.org/a"_s)});
    // The key opened the link and put no line break into the note.
    QCOMPARE(note(0)->toPlainText(), u"see https://example.org/a now"_s);
}

void KeyboardWalkTest::printPanel()
{
    QVERIFY(tabTo(u"印刷"_s));
    key(Qt::Key_Space);
    auto *panel = child<PrintPanel>(window());
    QVERIFY(panel->isVisible());
    QVERIFY(panel->isAncestorOf(QApplication::focusWidget()));
    // Round and round the panel, both ways: every control of it is met, the grid and the panes under it never.
    QStringList met;
    for (int i = 0; i < 40; ++i) {
        key(Qt::Key_Tab, i < 20 ? Qt::NoModifier : Qt::ShiftModifier);
        QWidget *focus = QApplication::focusWidget();
        QVERIFY2(panel->isAncestorOf(focus), qPrintable(focus->objectName()));
        met << focus->objectName();
    }
    // The colours are one stop, walked with the arrows like radio buttons.
    for (const QString &name : {u"CommandOption(6)"_s, u"Combo1"_s, u"CommandPrt(0)"_s, u"CommandPrt(3)"_s,
                                u"CheckstrData"_s, u"ComboPrt"_s, u"CommandIchi"_s})
        QVERIFY2(met.contains(name), qPrintable(name + u" not in "_s + met.join(u", "_s)));
    QVERIFY(std::any_of(met.begin(), met.end(), [](const QString &name) { return name.startsWith(u"OptionC("_s); }));
    QVERIFY(tabTo(u"月間　印刷"_s, panel));
    auto *button = QApplication::focusWidget();
    key(Qt::Key_Space);
    QTRY_VERIFY(QApplication::activePopupWidget() == panel->paperMenu());
    QCOMPARE(panel->paperMenu()->pos(), button->mapToGlobal(QPoint(0, button->height())));
    key(Qt::Key_Escape);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QVERIFY(tabTo(u"灰色"_s, panel));
    for (int i = 0; i < 8; ++i)
        key(Qt::Key_Right);
    QCOMPARE(spokenName(QApplication::focusWidget()), u"黒"_s);
    key(Qt::Key_Space);
    QVERIFY(qobject_cast<QAbstractButton *>(QApplication::focusWidget())->isChecked());

    // The position panel: its eight fields, each named by paper and direction, then Escape back to the print panel.
    QVERIFY(tabTo(u"各用紙の印刷位置調節"_s, panel));
    key(Qt::Key_Space);
    auto *positions = child<QWidget>(window(), u"PictureIchi"_s);
    QVERIFY(positions->isVisible());
    QVERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
    QStringList fields;
    for (int i = 0; i < 20 && fields.size() < 8; ++i) {
        QWidget *focus = QApplication::focusWidget();
        QVERIFY2(positions->isAncestorOf(focus), qPrintable(focus->objectName()));
        if (qobject_cast<QLineEdit *>(focus) && !fields.contains(spokenName(focus)))
            fields << spokenName(focus);
        key(Qt::Key_Tab);
    }
    std::sort(fields.begin(), fields.end());
    QStringList expected;
    for (const QString &paper :
         {u"A4"_s, u"B5（ルーズリーフ）"_s, u"システム手帳（大サイズ）"_s, u"システム手帳（小）"_s})
        expected << paper + u" 縦方向"_s << paper + u" 横方向"_s;
    std::sort(expected.begin(), expected.end());
    QCOMPARE(fields, expected);
    key(Qt::Key_Escape);
    QVERIFY(positions->isHidden());
    QVERIFY(panel->isVisible());
    QVERIFY(panel->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == panel);

    key(Qt::Key_Escape);
    QVERIFY(panel->isHidden());
    QVERIFY(grid()->hasFocus());
}

// A ring where the keys go: black on the chosen day's lines while the grid has them, black and white on a tool's
// picture; gone when the keyboard is elsewhere.
void KeyboardWalkTest::keyboardShowsWhereItIs()
{
    const auto &picture = static_cast<MonthGridWidget *>(grid())->picture();
    const QPoint line(picture.selectedColumn * MonthGrid::kCellWidth,
                      picture.selectedRow * MonthGrid::kCellHeight + MonthGrid::kCellHeight / 2);
    QCOMPARE(grid()->grab().toImage().pixelColor(line), QColor(Qt::black));
    QVERIFY(tabTo(u"印刷"_s));
    QVERIFY(!grid()->hasFocus());
    QVERIFY(grid()->grab().toImage().pixelColor(line) != QColor(Qt::black));
    QWidget *tool = QApplication::focusWidget();
    const QImage image = tool->grab().toImage();
    const int middle = tool->height() / 2;
    QCOMPARE(image.pixelColor(0, middle), QColor(Qt::black));
    QCOMPARE(image.pixelColor(2, middle), QColor(Qt::white));
    key(Qt::Key_Tab);
    QVERIFY(tool->grab().toImage().pixelColor(0, middle) != QColor(Qt::black));
}

QTEST_MAIN(KeyboardWalkTest)
#include "KeyboardWalkTest.moc"
