/*
 * Checks the calendar and sub-page windows through Qt's accessibility interfaces, the way a screen
 * reader and a keyboard-only user reach them. It covers four things: focusable controls carry
 * Japanese names, key controls report their role and press action, the month grid is a table whose
 * cells follow the selected day, and Tab alone reaches the tools. init builds a calendar fixture
 * on a fixed date with an executable editor file in place. open shows one window and keeps it in
 * m_window. tree flattens its visible accessible tree through walk, and named picks an item from
 * that list by accessible name.
 */
#include "calendar/print/PrintPanel.h"
#include "calendar/search/SearchWindow.h"
#include "calendar/support/CalendarFixture.h"
#include "subpage/SubPageWindow.h"
#include "support/TestDoubles.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Every interface below root that a screen reader can reach, depth first.
void walk(QAccessibleInterface *root, QList<QAccessibleInterface *> &found)
{
    // Recurses right after appending each child, so the list is depth first; a null or invisible
    // child is skipped together with its whole subtree.
    for (int i = 0; i < root->childCount(); ++i) {
        QAccessibleInterface *child = root->child(i);
        if (!child || child->state().invisible)
            continue;
        found.append(child);
        walk(child, found);
    }
}

QString describe(QAccessibleInterface *item)
{
    // Used in failure messages: object name and class name, a dash for each when the interface has
    // no QObject, then the numeric role.
    const QObject *object = item->object();
    return u"%1 (%2, role %3)"_s
        .arg(object ? object->objectName() : u"-"_s,
             object ? QString::fromLatin1(object->metaObject()->className()) : u"-"_s)
        .arg(int(item->role()));
}

// The user reads Japanese: a name in letters alone (an object's name, a bare "OK" of a program's own) says nothing.
bool isJapanese(const QString &name)
{
    // True when any one character lies in U+3000 to U+30FF (CJK punctuation and kana), U+4E00 to
    // U+9FFF (main ideographs) or U+FF00 to U+FFEF (half- and full-width forms). A name of Latin
    // letters alone fails, while a mixed name passes.
    return std::any_of(name.begin(), name.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= 0x3000 && u <= 0x30FF) || (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0xFF00 && u <= 0xFFEF);
    });
}

QAccessibleInterface *named(const QList<QAccessibleInterface *> &items, const QString &name)
{
    // The first match in depth-first order wins, so of two controls sharing a name, the earlier
    // one in the tree is used; null when none matches.
    for (QAccessibleInterface *item : items) {
        if (item->text(QAccessible::Name) == name)
            return item;
    }
    return nullptr;
}

} // namespace

// Both windows as a screen reader and a keyboard-only user meet them.
class AccessibilityTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void everyControlIsNamed_data();
    void everyControlIsNamed();
    void controlsHaveTheirRoles_data();
    void controlsHaveTheirRoles();
    void gridCellsFollowTheSelectedDay();
    void keyboardReachesTheTools_data();
    void keyboardReachesTheTools();

private:
    QWidget *open(const QString &which);
    QList<QAccessibleInterface *> tree(QWidget *window);
    bool tabTo(QWidget *window, const QString &name);

    std::unique_ptr<CalendarFixture> m_calendar;
    std::unique_ptr<QWidget> m_window;
};

void AccessibilityTest::init()
{
    // Any warning whose text contains "accessible", in any letter case, fails the running test.
    QTest::failOnWarning(QRegularExpression(u"accessible"_s, QRegularExpression::CaseInsensitiveOption));
    // A fixed date keeps the grid checks stable: 3 November 2026.
    m_calendar = std::make_unique<CalendarFixture>(QDate(2026, 11, 3));
    QDir().mkpath(m_calendar->home(u"Mirelo_Data/Sub"_s));
    QDir().mkpath(m_calendar->root() + u"/Mirelo"_s);
    // The calendar starts the editor only where there is one.
    QFile editor(m_calendar->root() + u"/Mirelo/tavopage"_s);
    // The file is created empty and given the owner execute bit; keyboardReachesTheTools expects a
    // start of a program whose path ends with this file's name.
    QVERIFY(editor.open(QIODevice::WriteOnly));
    editor.setPermissions(editor.permissions() | QFileDevice::ExeOwner);
}

void AccessibilityTest::cleanup()
{
    // Also deletes any top-level widget the test left behind, so none carries into the next test.
    m_window.reset();
    for (QWidget *widget : QApplication::topLevelWidgets())
        delete widget;
}

QWidget *AccessibilityTest::open(const QString &which)
{
    // Any name other than calendar opens a sub-page window; when its startUp refuses the fixed
    // page name, open returns null, which callers check.
    if (which == u"calendar"_s) {
        m_window = m_calendar->start(CalendarFixture::Shown::No);
    } else {
        auto window = std::make_unique<SubPageWindow>(
            SubPageServices{m_calendar->prompt, m_calendar->launcher, m_calendar->folders()});
        if (!window->startUp(u"2026年11月03日_--時--分_サブページ"_s))
            return nullptr;
        m_window = std::move(window);
    }
    m_window->show();
    // An active window matters for tabTo, since Tab goes to the focus widget; if activation never
    // comes, only a warning is given.
    if (!QTest::qWaitForWindowActive(m_window.get()))
        qWarning("window not active");
    return m_window.get();
}

QList<QAccessibleInterface *> AccessibilityTest::tree(QWidget *window)
{
    // Built fresh on each call, because presses can open panels and windows that change the tree.
    QList<QAccessibleInterface *> found;
    walk(QAccessible::queryAccessibleInterface(window), found);
    return found;
}

void AccessibilityTest::everyControlIsNamed_data()
{
    QTest::addColumn<QString>("window");
    // pressed names a tool to activate before the walk; empty checks the window as opened.
    QTest::addColumn<QString>("pressed");
    QTest::newRow("calendar") << u"calendar"_s << QString();
    QTest::newRow("calendar, print panel") << u"calendar"_s << u"印刷"_s;
    QTest::newRow("calendar, position panel") << u"calendar"_s << u"各用紙の印刷位置調節"_s;
    QTest::newRow("search window") << u"calendar"_s << u"検索"_s;
    QTest::newRow("sub-page") << u"sub-page"_s << QString();
}

void AccessibilityTest::everyControlIsNamed()
{
    QFETCH(QString, window);
    QFETCH(QString, pressed);
    QWidget *shown = open(window);
    QVERIFY(shown);
    if (!pressed.isEmpty()) {
        // The position panel opens from the print panel.
        const QStringList presses =
            pressed == u"各用紙の印刷位置調節"_s ? QStringList{u"印刷"_s, pressed} : QStringList{pressed};
        // Presses go through the accessible press action, as a screen reader sends them; a missing
        // tool or action fails with the tool's name.
        for (const QString &press : presses) {
            QAccessibleInterface *tool = named(tree(shown), press);
            QVERIFY2(tool && tool->actionInterface(), qPrintable(press));
            tool->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        }
    }
    // The search opens a window of its own.
    if (SearchWindow *search = shown->findChild<SearchWindow *>())
        shown = search;
    QStringList unnamed;
    // Each focusable item gets three checks: the name is not blank, it is Japanese, and it is not
    // a bare < or > and holds no parenthesis, the last as in names like LabelVVer(0). Because of
    // the else, a blank name is reported once, not also as non-Japanese.
    for (QAccessibleInterface *item : tree(shown)) {
        const QString name = item->text(QAccessible::Name);
        if (item->state().focusable && name.trimmed().isEmpty())
            unnamed << describe(item);
        else if (item->state().focusable && !isJapanese(name))
            unnamed << describe(item) + u" says "_s + name + u", not in Japanese"_s;
        // A name a listener can understand: not a bare arrow or an object's name.
        if (item->state().focusable && (name == u"<"_s || name == u">"_s || name.contains(u'(')))
            unnamed << describe(item) + u" says "_s + name;
    }
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u"\n"_s)));
}

void AccessibilityTest::controlsHaveTheirRoles_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("role");
    // Rows are named after the control's own accessible name, so a failure names the control.
    for (const QString &step : {u"前年"_s, u"翌年"_s, u"前月"_s, u"翌月"_s})
        QTest::newRow(qPrintable(step)) << u"calendar"_s << step << int(QAccessible::Button);
    for (const QString &tool : {u"印刷"_s, u"検索"_s, u"サブページ追加"_s, u"説明書"_s})
        QTest::newRow(qPrintable(tool)) << u"calendar"_s << tool << int(QAccessible::Button);
    QTest::newRow("grid") << u"calendar"_s << u"月のカレンダー"_s << int(QAccessible::Table);
    QTest::newRow("schedule") << u"calendar"_s << u"予定"_s << int(QAccessible::EditableText);
    QTest::newRow("diary") << u"calendar"_s << u"日記"_s << int(QAccessible::EditableText);
    QTest::newRow("schedule pane's close") << u"calendar"_s << u"予定を閉じる"_s << int(QAccessible::Button);
    QTest::newRow("start at login") << u"calendar"_s << u"ログイン時にMireloを起動する"_s << int(QAccessible::CheckBox);
    QTest::newRow("page print") << u"sub-page"_s << u"印刷"_s << int(QAccessible::Button);
    QTest::newRow("page delete") << u"sub-page"_s << u"サブページ削除"_s << int(QAccessible::Button);
}

void AccessibilityTest::controlsHaveTheirRoles()
{
    QFETCH(QString, window);
    QFETCH(QString, name);
    QFETCH(int, role);
    QWidget *shown = open(window);
    QVERIFY(shown);
    QAccessibleInterface *item = named(tree(shown), name);
    QVERIFY2(item, qPrintable(name));
    QCOMPARE(int(item->role()), role);
    // Each button must also take focus and offer the press action, so both the keyboard and a
    // screen reader can use it.
    if (role == QAccessible::Button) {
        QVERIFY(item->state().focusable);
        QVERIFY(item->actionInterface());
        QVERIFY(item->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    }
}

void AccessibilityTest::gridCellsFollowTheSelectedDay()
{
    QWidget *shown = open(u"calendar"_s);
    QVERIFY(shown);
    QAccessibleInterface *grid = named(tree(shown), u"月のカレンダー"_s);
    QVERIFY(grid);
    QAccessibleTableInterface *table = grid->tableInterface();
    QVERIFY(table);
    // 6 rows of 7 give the 42 cells checked below.
    QCOMPARE(table->rowCount(), 6);
    QCOMPARE(table->columnCount(), 7);
    QCOMPARE(grid->childCount(), 42);
    // November 2026 begins on a Sunday; the 3rd, 文化の日, is selected.
    QList<QAccessibleInterface *> selected = table->selectedCells();
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected[0]->role(), QAccessible::Cell);
    QCOMPARE(selected[0]->text(QAccessible::Name), u"2026年11月3日 火曜日 今日 文化"_s);
    QVERIFY(selected[0]->state().selected);
    // The 1st is a Sunday, yet cell (0,0) must be a previous-month day, so the first row does not
    // start on the 1st.
    QCOMPARE(table->cellAt(0, 0)->text(QAccessible::Description), u"前月の日"_s);

    // The arrow key moves the day; the table follows.
    QWidget *gridWidget = qobject_cast<QWidget *>(grid->object());
    // Focus goes to the grid widget so the Right key reaches it. One step moves from the 3rd to
    // the 4th, whose name has no today or holiday part, and the grid's focus child must be that
    // same cell interface.
    gridWidget->setFocus();
    QTest::keyClick(gridWidget, Qt::Key_Right);
    selected = table->selectedCells();
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected[0]->text(QAccessible::Name), u"2026年11月4日 水曜日"_s);
    QCOMPARE(grid->focusChild(), selected[0]);
}

void AccessibilityTest::keyboardReachesTheTools_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<int>("key");
    // Each tool gets a different activating key; keypad Enter is sent below with KeypadModifier,
    // as the keypad produces it.
    QTest::newRow("print, Space") << u"印刷"_s << int(Qt::Key_Space);
    QTest::newRow("search, Enter") << u"検索"_s << int(Qt::Key_Return);
    QTest::newRow("new sub-page, keypad Enter") << u"サブページ追加"_s << int(Qt::Key_Enter);
}

// Tab alone, as long as it takes, and never a mouse.
bool AccessibilityTest::tabTo(QWidget *window, const QString &name)
{
    // Gives up after 100 Tabs. Each Tab goes to the current focus widget, or to the window while
    // nothing has focus, and a match needs the focus widget's own accessibleName.
    for (int i = 0; i < 100; ++i) {
        QWidget *focus = QApplication::focusWidget();
        if (focus && focus->accessibleName() == name)
            return true;
        QTest::keyClick(focus ? focus : window, Qt::Key_Tab);
    }
    return false;
}

void AccessibilityTest::keyboardReachesTheTools()
{
    QFETCH(QString, tool);
    QFETCH(int, key);
    QWidget *shown = open(u"calendar"_s);
    QVERIFY(shown);
    QVERIFY(tabTo(shown, tool));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key),
                    key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    // Each tool is judged by its effect: a visible print panel or search window under the
    // calendar, or one confirmation followed by a single editor start.
    if (tool == u"印刷"_s) {
        auto *panel = shown->findChild<PrintPanel *>();
        QVERIFY(panel && panel->isVisible());
    } else if (tool == u"検索"_s) {
        auto *search = shown->findChild<SearchWindow *>();
        QVERIFY(search && search->isVisible());
    } else {
        QCOMPARE(m_calendar->prompt.confirmations.size(), 1);
        // QTRY because the start may only happen once the event loop runs.
        QTRY_COMPARE(m_calendar->launcher.starts.size(), 1);
        QVERIFY(m_calendar->launcher.starts[0].program.endsWith(u"/tavopage"_s));
        QVERIFY(m_calendar->launcher.starts[0].arguments.join(u' ').endsWith(u"サブページ"_s));
    }
}

QTEST_MAIN(AccessibilityTest)
#include "AccessibilityTest.moc"
