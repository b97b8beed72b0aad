// The calendar window by keyboard: the grid's keys, the day's menu, and the keys for what is otherwise done with a
// mouse in the panes and the word palette.
#include "calendar/shell/CalendarWindow.h"

#include "calendar/model/GridKey.h"
#include "calendar/shell/WordPalette.h"
#include "calendar/widgets/MonthGridWidget.h"
#include "calendar/widgets/MonthView.h"
#include "calendar/widgets/NoteEdit.h"
#include "calendar/widgets/NotePane.h"
#include "common/DateText.h"
#include "platform/Clock.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>

using namespace Qt::StringLiterals;

void CalendarWindow::gridKey(int key, Qt::KeyboardModifiers modifiers)
{
    const GridKey::Answer answer = GridKey::forKey(currentDate(), key, modifiers, m_weekStart);
    switch (answer.action) {
    case GridKey::Action::None:
        break;
    case GridKey::Action::Move:
        moveDate(answer.date);
        break;
    case GridKey::Action::Write:
        // As a click on the pane would: a closed pane opens.
        if (m_pane[0]->isOpen())
            m_notes[0]->setFocus(Qt::OtherFocusReason);
        else
            openNotePane(0);
        break;
    case GridKey::Action::Menu:
        showDayMenu();
        break;
    }
}

void CalendarWindow::showDayMenu()
{
    MonthGridWidget *grid = m_monthView->grid();
    const MonthPicture &picture = grid->picture();
    auto *menu = new QMenu(this);
    menu->setObjectName(u"DayMenu"_s);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // What a right click on the day, the weekday caption, the today line and the date label do.
    connect(menu->addAction(u"日の設定(&S)..."_s), &QAction::triggered, this, &CalendarWindow::editDaySetting);
    connect(menu->addAction(u"今日へ移動(&T)"_s), &QAction::triggered, this,
            [this] { moveDate(m_services.clock.today()); });
    const int weekday = currentDate().dayOfWeek() % 7; // 0 Sunday, as the captions count
    connect(menu->addAction(DateText::weekdayCharOf(weekday + 1) + u"曜日を週の1日目にする(&W)..."_s),
            &QAction::triggered, this, [this, weekday] { askWeekStart(weekday); });
    const QPoint cell((picture.selectedColumn + 1) * MonthGrid::kCellWidth,
                      (picture.selectedRow + 1) * MonthGrid::kCellHeight);
    const QPoint at = grid->mapToGlobal(cell);
    connect(menu->addAction(u"暦の表示(&K)..."_s), &QAction::triggered, this,
            [this, at] { m_monthView->showKoyomiMenu(at); });
    // Opened beside the selected day, wherever the pointer is.
    menu->popup(at);
}

bool CalendarWindow::controlKey(QObject *watched, QKeyEvent *key)
{
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (watched == m_subPageList && mods == Qt::NoModifier && (enter || key->key() == Qt::Key_Space)) {
        if (QListWidgetItem *item = m_subPageList->currentItem(); item && !item->text().isEmpty())
            m_control.openListedSubPage(item->text());
        return true;
    }
    for (int i = 0; i < 2; ++i) {
        if (watched != m_notes[i])
            continue;
        // The double click's link, at the caret.
        if (enter && mods == Qt::ControlModifier) {
            actOnLink(i, m_notes[i]->notePosition(m_notes[i]->textCursor().position()));
            return true;
        }
        // The palette lies below the panes, as a list opens below a box.
        if (key->key() == Qt::Key_Down && mods == Qt::AltModifier && m_palette->isVisible()) {
            m_palette->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return false;
}
