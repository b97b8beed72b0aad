#pragma once

#include "calendar/control/CalendarController.h"
#include "calendar/control/DayView.h"
#include "calendar/shell/CalendarShutdown.h"
#include "calendar/shell/CalendarToolBar.h"
#include "calendar/shell/SettingsBinding.h"
#include "calendar/shell/TavoServices.h"

#include <QDate>
#include <QWidget>

#include <memory>

class AddressBook;
class CalendarBand;
class CalendarKeys;
class CalendarTools;
class DayNotice;
class DayPanes;
class MonthArea;
class MonthView;
class NoteSharing;
class QTimer;
class RemoteKeyReceiver;

// The calendar's main window: the band, the month view, the day's panes (DayPanes) and the tool bar, wired to the
// controller (what the calendar does with the notes), the tools, the notes' sharing, the settings and the shutdown.
class CalendarWindow : public QWidget, private DayView
{
    Q_OBJECT
public:
    static const QString kCaption;

    explicit CalendarWindow(const TavoServices &services, QWidget *parent = nullptr);
    ~CalendarWindow() override;

    // Everything that happens while the window loads, before it is shown.
    void startUp();
    using CloseCause = CalendarShutdown::Cause;
    // Saves and ends once (see CalendarShutdown); false when a close by the user must be refused.
    bool shutDown(CloseCause cause = CloseCause::System);
    // A signal asks the program to end: open boxes close, and the shutdown runs once start-up is through.
    void requestShutdown();
    // Writes the month when the panes hold something not yet on disk: after typing stops, on a focus loss.
    void saveTyped() { m_control.saveTyped(); }
    // A session manager's checkpoint: everything the shutdown saves, and the program goes on.
    void checkpoint();

    // Draws the month of the current date and fills the panes for its day.
    void drawMonth() { showDay(currentDate()); }
    // Fills the panes for the current date, keeping what they held for the day shown before.
    void selectDay() { m_control.selectDay(currentDate()); }
    // The date becomes the current one and is shown; a search hit comes this way.
    void showDay(const QDate &date);
    QDate currentDate() const { return m_control.currentDate(); }
    int weekStart() const; // 1 Sunday to 7 Saturday
    // Which parts of the old calendar the month view shows, and the earlier years beside the panes and the
    // notices' choices; saved with the settings.
    const KoyomiShown &koyomi() const;
    void showExtras(const DayExtras &extras);
    const DayExtras &extras() const { return m_extras; }
    // Tells the day's schedule on the desktop from now on; today's at once when started with the session.
    void startNotices(bool atLogin);
    // The window's key handler: real key presses and remote keys alike.
    bool handleKey(int keyCode, int shiftMask);

    DayPanes &panes() { return *m_panes; }
    int activePane() const;
    int hoverMaskIndex() const { return m_toolBar->hoverMaskIndex(); }
    CalendarController &controller() { return m_control; }
    NoteSharing &sharing() { return *m_sharing; }
    const DataLocations &locations() const { return m_control.locations(); }
    RemoteKeyReceiver *receiver() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void buildWindow();
    void layOutWindow();
    // A click on a notice: the window comes forward on its day.
    void bringForwardOn(const QDate &date);

    // What the controller sees of the window.
    QString schedulePane() const override;
    QString diaryPane() const override;
    void showSelectedDay() override;
    void showStoredNotes() override;
    void redraw() override { drawMonth(); }
    bool boxOpen() const override;

    // The settings shown in the window; the rest is the caller's.
    ShownSettings loadSettings();
    void saveSettings();
    void updateStartAtLogin();

    TavoServices m_services;
    SettingsBinding m_settings;
    CalendarShutdown m_shutdown;
    CalendarController m_control;
    std::unique_ptr<AddressBook> m_addressBook;
    DayExtras m_extras;

    std::unique_ptr<CalendarBand> m_band;
    CalendarToolBar *m_toolBar = nullptr;
    MonthView *m_monthView = nullptr;
    QTimer *m_refillTimer = nullptr;
    std::unique_ptr<Notifier> m_systemNotifier;
    DayNotice *m_dayNotice = nullptr;
    // Destroyed before the window's controls: their last focus changes reach none of them.
    std::unique_ptr<DayPanes> m_panes;
    std::unique_ptr<MonthArea> m_month;
    std::unique_ptr<CalendarTools> m_tools;
    std::unique_ptr<NoteSharing> m_sharing;
    std::unique_ptr<CalendarKeys> m_keys;
};
