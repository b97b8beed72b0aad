/*
 * Links the month view's signals (year and month steps, today, the week-start question, the old
 * calendar shown, grid keys and mouse releases) to date moves on the shared CalendarController.
 * Every move goes through showDay, which asks the controller to select the day and then calls
 * paint. paint composes the month picture from the store's tables and the sub-page folder and
 * hands it to the view. The week's first day and the old calendar shown are kept here, and nothing
 * is drawn until the controller reports it has started.
 */
#include "calendar/shell/MonthArea.h"

#include "calendar/control/CalendarController.h"
#include "calendar/model/GridKey.h"
#include "calendar/shell/DayPanes.h"
#include "calendar/widgets/DaySettingDialog.h"
#include "calendar/widgets/MonthGridWidget.h"
#include "calendar/widgets/MonthView.h"
#include "calendar/widgets/NoteEdit.h"
#include "calendar/widgets/NotePane.h"
#include "common/DateText.h"
#include "platform/Clock.h"
#include "platform/Prompt.h"

#include <QMenu>

using namespace Qt::StringLiterals;

// Setup holds references, so the window, view, controller, panes, prompt and clock must outlive
// this object.
MonthArea::MonthArea(const Setup &setup) : m_setup(setup)
{
    MonthView *view = &m_setup.monthView;
    CalendarController &control = m_setup.control;
    // A year step and the today button focus the grid themselves, without showDay's visibility
    // check.
    connect(view, &MonthView::yearStep, this, [this, view, &control](int years) {
        moveDate(control.currentDate().addYears(years));
        view->grid()->setFocus();
    });
    // QDate clamps the day: January 31 stepped one month forward gives the last day of February.
    connect(view, &MonthView::monthStep, this,
            [this, &control](int months) { moveDate(control.currentDate().addMonths(months)); });
    connect(view, &MonthView::todayClicked, this, [this, view] {
        moveDate(m_setup.clock.today());
        view->grid()->setFocus();
    });
    connect(view, &MonthView::weekStartAsked, this, &MonthArea::askWeekStart);
    connect(view, &MonthView::koyomiChanged, this, &MonthArea::showKoyomi);
    connect(view->grid(), &MonthGridWidget::keyDown, this, &MonthArea::gridKey);
    connect(view->grid(), &MonthGridWidget::released, this, &MonthArea::selectByPointer);
}

MonthArea::~MonthArea() = default;

void MonthArea::moveDate(const QDate &date)
{
    // An invalid date shows the current date again, which redraws the month.
    showDay(date.isValid() ? date : m_setup.control.currentDate());
}

void MonthArea::redraw()
{
    showDay(m_setup.control.currentDate());
}

void MonthArea::showDay(const QDate &date)
{
    if (!m_setup.control.isStarted())
        return;
    // The day is selected before painting, because paint reads the controller's current date.
    m_setup.control.selectDay(date);
    paint();
    if (m_setup.monthView.grid()->isVisible())
        m_setup.monthView.grid()->setFocus(Qt::OtherFocusReason);
}

void MonthArea::paint()
{
    const QDate today = m_setup.clock.today();
    const SubPageFolder &pages = m_setup.control.subPages();
    // The picture names the month's holidays in the tables, where the print sheets find them.
    MonthTables tables = m_setup.control.store().tables();
    // Sub-page marks come from the folder as the controller holds it at this moment.
    const MonthPicture picture = MonthPicture::compose(
        m_setup.control.currentDate(), today, m_weekStart, tables,
        [&pages](const QDate &d) { return pages.hasPageOn(d); }, m_koyomi);
    // The tables go back to the store so the holidays named by compose are kept there.
    m_setup.control.store().setTables(tables);
    m_setup.monthView.showMonth(picture, m_setup.control.currentDate(), today, m_weekStart);
}

void MonthArea::setKoyomi(const KoyomiShown &shown)
{
    // Only stored and passed to the view; the month is redrawn by showKoyomi or by the next paint.
    m_koyomi = shown;
    m_setup.monthView.setKoyomi(shown);
}

void MonthArea::showKoyomi(const KoyomiShown &shown)
{
    setKoyomi(shown);
    if (m_setup.control.isStarted())
        paint();
}

void MonthArea::selectByPointer(int x, int y, Qt::MouseButton button)
{
    // A right click first moves to the day under the pointer, so the setting edited is that day's.
    moveDate(MonthGrid::dateAt(m_setup.monthView.grid()->picture().gridStart, x, y));
    if (button == Qt::RightButton)
        editDaySetting();
}

void MonthArea::askWeekStart(int index)
{
    MessageBoxText box;
    box.title = m_setup.title;
    box.text = DateText::weekdayCharOf(index + 1) + u"曜日を週の1日目に設定しますか?"_s;
    box.buttons = BoxButtons::YesNo;
    box.defaultAnswer = BoxAnswer::No;
    // The default answer is No. A Yes turns the 0-based caption index into the 1-based week start
    // (index 0, Sunday, gives 1) and redraws.
    if (m_setup.prompt.ask(box) == BoxAnswer::Yes) {
        m_weekStart = index + 1;
        redraw();
    }
}

void MonthArea::editDaySetting()
{
    // A month whose file could not be read takes no day marks.
    if (!m_setup.control.store().isEditable())
        return;
    // The dialog is created once, on first use, with the window as its parent, and is reused
    // afterwards.
    if (!m_daySettingDialog)
        m_daySettingDialog = new DaySettingDialog(&m_setup.window);
    const QDate day = m_setup.control.currentDate();
    // The dialog starts from the day's current mark text, and its result replaces that text in the
    // store.
    m_setup.control.store().setDayMark(
        day.day(), m_daySettingDialog->edit(m_setup.control.store().tables().dayMarkText[day.day()], day));
    redraw();
}

void MonthArea::gridKey(int key, Qt::KeyboardModifiers modifiers)
{
    // GridKey picks the action from the key, the modifiers and the week start; only Move changes
    // the date.
    const GridKey::Answer answer = GridKey::forKey(m_setup.control.currentDate(), key, modifiers, m_weekStart);
    switch (answer.action) {
    case GridKey::Action::None:
        break;
    case GridKey::Action::Move:
        moveDate(answer.date);
        break;
    case GridKey::Action::Write:
        // As a click on the pane would: a closed pane opens.
        if (m_setup.panes.pane(0)->isOpen())
            m_setup.panes.notes(0)->setFocus(Qt::OtherFocusReason);
        else
            m_setup.panes.openNotePane(0);
        break;
    case GridKey::Action::Menu:
        showDayMenu();
        break;
    }
}

void MonthArea::showDayMenu()
{
    MonthGridWidget *grid = m_setup.monthView.grid();
    const MonthPicture &picture = grid->picture();
    auto *menu = new QMenu(&m_setup.window);
    menu->setObjectName(u"DayMenu"_s);
    // The menu deletes itself when it closes, so each call builds a fresh one.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // What a right click on the day, the weekday caption, the today line and the date label do.
    connect(menu->addAction(u"日の設定(&S)..."_s), &QAction::triggered, this, &MonthArea::editDaySetting);
    connect(menu->addAction(u"今日へ移動(&T)"_s), &QAction::triggered, this,
            [this] { moveDate(m_setup.clock.today()); });
    // dayOfWeek counts Monday 1 to Sunday 7, so % 7 turns Sunday into 0 and leaves Monday as 1;
    // askWeekStart later adds 1 again.
    const int weekday = m_setup.control.currentDate().dayOfWeek() % 7; // 0 Sunday, as the captions count
    connect(menu->addAction(DateText::weekdayCharOf(weekday + 1) + u"曜日を週の1日目にする(&W)..."_s),
            &QAction::triggered, this, [this, weekday] { askWeekStart(weekday); });
    // The point lies one cell width and one cell height past the selected column and row. With a
    // cell width of 40, column 2 gives x 120.
    const QPoint cell((picture.selectedColumn + 1) * MonthGrid::kCellWidth,
                      (picture.selectedRow + 1) * MonthGrid::kCellHeight);
    const QPoint at = grid->mapToGlobal(cell);
    connect(menu->addAction(u"暦の表示(&K)..."_s), &QAction::triggered, this,
            [this, at] { m_setup.monthView.showKoyomiMenu(at); });
    // Opened beside the selected day, wherever the pointer is.
    menu->popup(at);
}
