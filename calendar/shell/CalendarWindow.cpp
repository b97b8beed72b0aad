/*
 * The calendar's main window: it builds its band, month view, day panes, month area, tool bar,
 * tools and note sharing, and wires their signals to one another and to the controller. The
 * constructor hands the shutdown its steps and the controller a typing check, makes a one-shot
 * timer that refills the panes, and finally makes the key handler from parts buildWindow has made.
 * Resizes run the layout, painting draws the pane frames, and the DayView overrides give the
 * controller the panes' text. Desktop notices start on request, only once, and a click on one
 * brings the window forward on that day.
 */
#include "calendar/shell/CalendarWindow.h"

#include "calendar/shell/CalendarBand.h"
#include "calendar/shell/CalendarKeys.h"
#include "calendar/shell/CalendarTools.h"
#include "calendar/shell/DayNotice.h"
#include "calendar/shell/DayPanes.h"
#include "calendar/shell/MainLayout.h"
#include "calendar/shell/MonthArea.h"
#include "calendar/shell/NoteSharing.h"
#include "calendar/widgets/MonthGridWidget.h"
#include "calendar/widgets/MonthView.h"
#include "calendar/widgets/NoteEdit.h"
#include "calendar/widgets/NotePane.h"
#include "messaging/AddressBook.h"
#include "messaging/RemoteKeyReceiver.h"
#include "platform/Clock.h"
#include "platform/Colours.h"
#include "platform/DesktopNotifier.h"
#include "platform/Look.h"
#include "platform/Prompt.h"

#include <QApplication>
#include <QPainter>
#include <QTimer>

using namespace Qt::StringLiterals;

const QString CalendarWindow::kCaption = PeerTitles::kCalendar;

namespace {

// The client size the window opens at, before the layout runs.
constexpr int kInitialWidth = 737;
constexpr int kInitialHeight = 595;

} // namespace

// The shutdown's steps use m_refillTimer and m_keys, which are only set in the body below, so none
// may run before construction ends; m_shutdown is declared before m_control, so it exists when the
// controller's typing check calls it.
CalendarWindow::CalendarWindow(const TavoServices &services, QWidget *parent)
    : QWidget(parent), m_services(services), m_settings(services.prompt, kCaption),
      m_shutdown(services.prompt, kCaption,
                 {[this] { m_refillTimer->stop(); }, [this] { m_refillTimer->start(); }, [this] { saveSettings(); },
                  [this] { selectDay(); },
                  [this] {
                      m_keys->receiver()->detach();
                      updateStartAtLogin();
                  }}),
      m_control(
          {services.prompt, services.launcher, services.clock, kCaption, [this] { return m_shutdown.takesTyping(); }},
          *this)
{
    setObjectName(u"Form1"_s);
    setWindowTitle(kCaption);
    // Built before the resize: layOutWindow, reached from resizeEvent, uses the tools, band and
    // panes that buildWindow makes.
    buildWindow();
    resize(kInitialWidth, kInitialHeight);

    // Fires once after start-up and refills the panes from the tables.
    m_refillTimer = new QTimer(this);
    m_refillTimer->setObjectName(u"Timer1"_s);
    m_refillTimer->setSingleShot(true);
    // Single shot: its one timeout after 100 ms calls selectDay; the shutdown's steps stop and
    // restart it.
    m_refillTimer->setInterval(100);
    connect(m_refillTimer, &QTimer::timeout, this, &CalendarWindow::selectDay);

    // Made last because it needs the panes and month area from buildWindow; the address book is
    // reached through a lambda, so the keys see whatever m_addressBook holds when they use it.
    m_keys = std::make_unique<CalendarKeys>(CalendarKeys::Setup{*this, m_services.prompt, kCaption, *m_panes,
                                                                [this]() -> AddressBook & { return *m_addressBook; },
                                                                *m_month, [this] { return m_shutdown.isOver(); }});
}

// Defined here, where the unique_ptr members' types are complete.
CalendarWindow::~CalendarWindow() = default;

void CalendarWindow::buildWindow()
{
    // The window fills its own background with the palette's colour rather than the style's
    // default.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    Look::setGround(palette, Colours::kBackground);
    setPalette(palette);

    m_band = std::make_unique<CalendarBand>(*this);

    // The month view comes first because the panes, the month area and the tools all take it.
    m_monthView = new MonthView(this);
    m_monthView->move(8, 8);

    m_panes = std::make_unique<DayPanes>(DayPanes::Setup{*this, *m_monthView, m_control, m_services.prompt, kCaption});
    connect(m_panes.get(), &DayPanes::daySelected, this, &CalendarWindow::showDay);

    m_month = std::make_unique<MonthArea>(
        MonthArea::Setup{*this, *m_monthView, m_control, *m_panes, m_services.prompt, m_services.clock, kCaption});

    m_band->addStartAtLogin();
    m_panes->addPalette();

    m_toolBar = new CalendarToolBar(this);
    m_tools = std::make_unique<CalendarTools>(
        CalendarTools::Setup{*this, m_services.prompt, m_services.launcher, m_services.printers,
                             m_services.folders.desktop, kCaption, m_control, m_settings, *m_toolBar, *m_monthView,
                             *m_panes, *m_month, [this]() -> AddressBook & { return *m_addressBook; }});
    connect(m_toolBar, &CalendarToolBar::triggered, m_tools.get(), &CalendarTools::run);
    connect(m_panes.get(), &DayPanes::linkAsked, m_tools.get(), &CalendarTools::actOnLink);
    connect(m_panes.get(), &DayPanes::pointerMoved, m_toolBar, &CalendarToolBar::hideHoverMask);
    // Raised above the siblings created after it.
    m_monthView->raise();
    // Tracking lets mouseMoveEvent fire with no button held, so moving over the bare window hides
    // the tool bar's hover mask.
    setMouseTracking(true);
    connect(m_band.get(), &CalendarBand::pointerMoved, m_toolBar, &CalendarToolBar::hideHoverMask);
    connect(m_monthView, &MonthView::extrasChanged, this, &CalendarWindow::showExtras);
    m_sharing =
        std::make_unique<NoteSharing>(NoteSharing::Setup{m_services.prompt, m_services.launcher, m_services.passwords,
                                                         m_control, *this, kCaption, m_services.folders.home});
    connect(m_monthView, &MonthView::feedAsked, m_sharing.get(), &NoteSharing::openFeedDialog);
}

void CalendarWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOutWindow();
}

void CalendarWindow::layOutWindow()
{
    // A frame size MainLayout does not accept, or a minimised window, keeps the last layout.
    if (!MainLayout::applies(frameGeometry().size()) || isMinimized())
        return;
    const QSize client = size();
    // The panels are placed before the band and panes are laid out for the new client width and
    // size.
    m_tools->placePanels();
    m_band->layOut(client.width());
    m_panes->layOut(client);
    update();
}

void CalendarWindow::paintEvent(QPaintEvent *)
{
    // The pane frames: 7-pixel lines on the panes' rectangles, and on the month view's, one pixel larger.
    QPainter painter(this);
    painter.setPen(QPen(Colours::kFocus, 7));
    painter.setBrush(Qt::NoBrush);
    // The three day panes always get a frame; the earlier years' pane only while it is visible.
    for (int i = 0; i < 3; ++i)
        painter.drawRect(m_panes->pane(i)->geometry().adjusted(0, 0, -1, -1));
    if (m_panes->earlierPane()->isVisible())
        painter.drawRect(m_panes->earlierPane()->geometry().adjusted(0, 0, -1, -1));
    painter.drawRect(QRect(m_monthView->pos(), m_monthView->size() + QSize(1, 1)).adjusted(0, 0, -1, -1));
}

void CalendarWindow::mouseMoveEvent(QMouseEvent *event)
{
    m_toolBar->hideHoverMask();
    QWidget::mouseMoveEvent(event);
}

QString CalendarWindow::schedulePane() const
{
    // The schedule is pane 0 and the diary pane 1.
    return m_panes->notes(0)->noteText();
}

QString CalendarWindow::diaryPane() const
{
    return m_panes->notes(1)->noteText();
}

void CalendarWindow::showDay(const QDate &date)
{
    m_month->showDay(date);
}

int CalendarWindow::weekStart() const
{
    return m_month->weekStart();
}

const KoyomiShown &CalendarWindow::koyomi() const
{
    return m_month->koyomi();
}

int CalendarWindow::activePane() const
{
    return m_panes->activePane();
}

bool CalendarWindow::boxOpen() const
{
    // Any modal widget in the application counts, not only this window's.
    return QApplication::activeModalWidget() != nullptr;
}

void CalendarWindow::showSelectedDay()
{
    // The panes are filled from the controller's month store for the current date.
    m_panes->showDay(m_control.store(), currentDate());
}

void CalendarWindow::showStoredNotes()
{
    m_panes->showStored(m_control.store());
    // The month is painted again after the stored notes go in.
    m_month->paint();
}

void CalendarWindow::showExtras(const DayExtras &extras)
{
    // Only a change in the earlierYears flag moves the column; other changes reach just the month
    // view.
    const bool columnChanges = extras.earlierYears != m_extras.earlierYears;
    m_extras = extras;
    m_monthView->setExtras(extras);
    if (!columnChanges)
        return;
    m_panes->setEarlierYearsShown(extras.earlierYears);
    // The column comes beside what the window held, which keeps its size; a maximised window makes room inside.
    if (!isMaximized() && !isFullScreen()) {
        // For a window 900 wide, showing the column makes it 900 + kEarlierYearsSpace; hiding it
        // takes the same amount off again.
        const int change = extras.earlierYears ? MainLayout::kEarlierYearsSpace : -MainLayout::kEarlierYearsSpace;
        resize(width() + change, height());
    }
    layOutWindow();
    // Before start-up nothing is shown for the earlier years.
    if (m_control.isStarted())
        m_panes->showEarlierYears(currentDate());
}

void CalendarWindow::startNotices(bool atLogin)
{
    // A second call does nothing: one DayNotice serves the window.
    if (m_dayNotice)
        return;
    Notifier *notifier = m_services.notifier;
    // With no notifier in the services, a desktop notifier owned by the window is used.
    if (!notifier) {
        m_systemNotifier = std::make_unique<DesktopNotifier>();
        notifier = m_systemNotifier.get();
    }
    // Parented to the window, so Qt deletes it with the window; m_extras is read at each notice,
    // not copied now.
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
    // After the shutdown a click on a notice is ignored.
    if (m_shutdown.isOver())
        return;
    // show alone does not restore a minimised window.
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
    // An open box is answered first; the day waits rather than step the month under it.
    if (!QApplication::activeModalWidget())
        showDay(date);
}

bool CalendarWindow::handleKey(int keyCode, int shiftMask)
{
    return m_keys->handleKey(keyCode, shiftMask);
}

RemoteKeyReceiver *CalendarWindow::receiver() const
{
    return m_keys->receiver();
}
