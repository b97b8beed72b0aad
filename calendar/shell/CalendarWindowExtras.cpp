// The calendar window's additions to the day: the same day of earlier years beside the panes, and the desktop
// notices of the day's schedule.
#include "calendar/shell/CalendarWindow.h"

#include "calendar/shell/DayNotice.h"
#include "calendar/shell/MainLayout.h"
#include "calendar/widgets/EarlierYearsList.h"
#include "calendar/widgets/MonthView.h"
#include "calendar/widgets/NoteEdit.h"
#include "calendar/widgets/NotePane.h"
#include "common/DateText.h"
#include "platform/Clock.h"
#include "platform/Colours.h"
#include "platform/DesktopNotifier.h"

#include <QApplication>

using namespace Qt::StringLiterals;

void CalendarWindow::buildEarlierYears()
{
    m_earlierList = new EarlierYearsList;
    m_earlierList->setFont(Fonts::pGothic(10));
    m_earlierPane = new NotePane(3, Colours::kEarlierYears, m_earlierList, 6, 7, this);
    // Shown or not from the date label's menu, never opened or closed in place.
    m_earlierPane->openImage()->hide();
    m_earlierPane->closeImage()->hide();
    m_earlierPane->hide();
    connect(m_earlierList, &EarlierYearsList::daySelected, this, &CalendarWindow::showDay);
    connect(m_earlierPane, &NotePane::captionClicked, this, [this] { m_earlierList->setFocus(Qt::MouseFocusReason); });
    m_earlierList->installEventFilter(this);
}

void CalendarWindow::showExtras(const DayExtras &extras)
{
    const bool columnChanges = extras.earlierYears != m_extras.earlierYears;
    m_extras = extras;
    m_monthView->setExtras(extras);
    if (!columnChanges)
        return;
    m_earlierPane->setVisible(extras.earlierYears);
    // The column comes beside what the window held, which keeps its size; a maximised window makes room inside.
    if (!isMaximized() && !isFullScreen()) {
        const int change = extras.earlierYears ? MainLayout::kEarlierYearsSpace : -MainLayout::kEarlierYearsSpace;
        resize(width() + change, height());
    }
    layOutWindow();
    showEarlierYears();
}

void CalendarWindow::showEarlierYears()
{
    if (!m_extras.earlierYears || !m_control.isStarted())
        return;
    const QDate day = currentDate();
    m_earlierPane->caption()->setText(u"連用日記　"_s + u"%1月%2日"_s.arg(day.month()).arg(day.day()));
    m_earlierList->showDay(locations().dataFolder, day);
}

QSize CalendarWindow::panesArea() const
{
    return MainLayout::panesArea(size(), m_extras.earlierYears);
}

void CalendarWindow::startNotices(bool atLogin)
{
    if (m_dayNotice)
        return;
    Notifier *notifier = m_services.notifier;
    if (!notifier) {
        m_systemNotifier = std::make_unique<DesktopNotifier>();
        notifier = m_systemNotifier.get();
    }
    m_dayNotice =
        new DayNotice({*notifier, m_services.clock, [this](const QDate &date) { return m_control.notesOf(date); },
                       [this] { return m_extras; }, [this](const QDate &date) { bringForwardOn(date); }},
                      this);
    m_dayNotice->start();
    if (atLogin)
        m_dayNotice->atLogin();
}

void CalendarWindow::bringForwardOn(const QDate &date)
{
    if (m_shutdown.isOver())
        return;
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
    // An open box is answered first; the day waits rather than step the month under it.
    if (!QApplication::activeModalWidget())
        showDay(date);
}
