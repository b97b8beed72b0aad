#pragma once

#include "calendar/caldav/Passwords.h"
#include "calendar/caldav/ServerSettings.h"
#include "calendar/caldav/SyncWorker.h"
#include "calendar/control/CalendarController.h"
#include "calendar/control/DayView.h"
#include "calendar/shell/CalendarShutdown.h"
#include "calendar/shell/CalendarToolBar.h"
#include "calendar/shell/SettingsBinding.h"
#include "common/DataLocations.h"
#include "platform/SystemFolders.h"

#include <QDate>
#include <QWidget>

#include <memory>

class Clock;
class Launcher;
class Prompt;
class QCheckBox;
class QKeyEvent;
class QLabel;
class QListWidget;
class QTimer;
class QUrl;
class AddressBook;
class DayNotice;
class DaySettingDialog;
class EarlierYearsList;
class Notifier;
class FeedDialog;
class RemoteKeyReceiver;
class MonthView;
class NoteEdit;
class NotePane;
class ServerDialog;
class PositionPanel;
class PrinterSystem;
class PrintPanel;
class WordPalette;

// What the calendar window gets from the system; tests hand in their own.
struct TavoServices
{
    Prompt &prompt;
    Launcher &launcher;
    Clock &clock;
    SystemFolders folders;
    PrinterSystem *printers = nullptr; // the system's printers when not given
    Notifier *notifier = nullptr;      // the desktop's notices when not given
    Passwords *passwords = nullptr;    // the desktop's keyring when not given
};

// The calendar's main window: builds the month view, the note panes and the tool bar and connects them to the
// controller (what the calendar does with the notes), the settings and the shutdown.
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
    void drawMonth();
    // Fills the panes for the current date, keeping what they held for the day shown before.
    void selectDay() { m_control.selectDay(currentDate()); }
    // The date becomes the current one and is shown; a search hit comes this way.
    void showDay(const QDate &date);
    // The controller's, which its month store holds.
    QDate currentDate() const { return m_control.currentDate(); }
    int weekStart() const { return m_weekStart; } // 1 Sunday to 7 Saturday
    // Which parts of the old calendar the month view shows; saved with the settings.
    void showKoyomi(const KoyomiShown &shown);
    const KoyomiShown &koyomi() const { return m_koyomi; }
    // The earlier years beside the panes and the notices' choices; saved with the settings.
    void showExtras(const DayExtras &extras);
    const DayExtras &extras() const { return m_extras; }
    // Tells the day's schedule on the desktop from now on; today's at once when started with the session.
    void startNotices(bool atLogin);
    // A click on a notice: the window comes forward on its day.
    void bringForwardOn(const QDate &date);
    int activePane() const { return m_activePane; }
    // The current day in sub-page names, "2026年12月12日".
    const QString &dayPattern() const { return m_control.dayPattern(); }
    int hoverMaskIndex() const { return m_toolBar->hoverMaskIndex(); }

    void openNotePane(int pane);
    void closeNotePane(int pane);
    void openSubPageList();
    void closeSubPageList();
    void insertPaletteWord(int index);
    void editPaletteWord(int index);
    void openSubPage(const QString &name) { m_control.openSubPage(name); }
    QString findSubPage(const QString &dayPattern, const QString &title) const
    {
        return m_control.findSubPage(dayPattern, title);
    }
    // The window's key handler: real key presses and remote keys alike.
    bool handleKey(int keyCode, int shiftMask);
    // A double click in a note pane: opens the person, address or sub-page at the caret.
    void actOnLink(int pane, int caret);

    bool feedOn() const { return m_control.feedOn(); }
    void openFeedDialog();
    FeedDialog *feedDialog() const { return m_feedDialog; }
    // Adds another calendar's events (an .ics file) to the schedule after showing what would change.
    void importFile(const QString &path) { m_control.importFile(path); }

    // The notes on a CalDAV server and back (CalendarWindowServer.cpp).
    void openServerDialog();
    ServerDialog *serverDialog() const { return m_serverDialog; }
    // Before startUp(): how soon passes come (tests make them come sooner).
    void setServerTiming(const SyncWorker::Timing &timing) { m_serverTiming = timing; }

    AddressBook &addressBook() { return *m_addressBook; }
    RemoteKeyReceiver *receiver() const { return m_receiver; }
    const DataLocations &locations() const { return m_control.locations(); }
    MonthStore &store() { return m_control.store(); }
    CalendarController &controller() { return m_control; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    void buildNotePanes();
    void buildEarlierYears();
    // The earlier years of the current date, when shown.
    void showEarlierYears();
    // The size the panes share: the client's, less the earlier years' column when shown.
    QSize panesArea() const;
    void connectMonthView();
    void layOutWindow();
    void runTool(CalendarTool tool);
    void togglePrintPanel();
    void openSearch();
    void placePanels();
    void insertAtCaret(const QString &text);
    void openAddress(const QUrl &url);
    void moveDate(const QDate &date);
    void selectByPointer(int x, int y, Qt::MouseButton button);
    // The grid's keys (see GridKey) and the day's menu, which holds what the mouse does on the month view.
    void gridKey(int key, Qt::KeyboardModifiers modifiers);
    void showDayMenu();
    // The keys that stand for a mouse on the panes and the palette; true when the key was used.
    bool controlKey(QObject *watched, QKeyEvent *key);
    void askWeekStart(int index);
    void paneGotFocus(int pane);
    void paneLostFocus(int pane);
    void updateTypingMarks();
    void refreshSubPageList();
    // Paints the month of the current date from the tables, without moving the focus.
    void paintMonth();

    // What the controller sees of the window.
    QString schedulePane() const override;
    QString diaryPane() const override;
    void showSelectedDay() override;
    void showStoredNotes() override;
    void redraw() override { drawMonth(); }
    bool boxOpen() const override;

    void startServerSync();
    // Hands the settings' account to the worker: the typed password, else the keyring's.
    void useServerAccount(const QString &typedPassword);
    SyncWorker &serverWorker();
    void serverAfterSave();
    void finishServerSync();
    // On the window's thread: what the server brought, into the months.
    QList<Incoming::Applied> takeServerNotes(const QList<Incoming> &items);
    void serverPassEnded(const SyncOutcome &outcome);
    void saveServerSettings();
    Passwords &passwords();

    void attachRemoteKeys();
    void detachRemoteKeys();
    // The print panel (and the position panel with it), made when first needed.
    PrintPanel *printPanel();
    void fillPrinterList();
    // The settings shown in the window; the rest is the caller's.
    ShownSettings loadSettings();
    ShownSettings shownSettings() const;
    void saveSettings();
    void editDaySetting();
    void updateStartAtLogin();

    TavoServices m_services;
    SettingsBinding m_settings;
    CalendarShutdown m_shutdown;
    CalendarController m_control;
    DaySettingDialog *m_daySettingDialog = nullptr;
    RemoteKeyReceiver *m_receiver = nullptr;
    std::unique_ptr<AddressBook> m_addressBook;
    bool m_receiveFailureShown = false;

    int m_weekStart = 1;
    KoyomiShown m_koyomi;
    DayExtras m_extras;
    int m_activePane = 0;

    QLabel *m_band = nullptr;
    QLabel *m_strip = nullptr;
    QCheckBox *m_startAtLogin = nullptr;
    std::unique_ptr<PrinterSystem> m_systemPrinters;
    PrintPanel *m_printPanel = nullptr;
    PositionPanel *m_positionPanel = nullptr;
    WordPalette *m_palette = nullptr;
    CalendarToolBar *m_toolBar = nullptr;
    MonthView *m_monthView = nullptr;
    NoteEdit *m_notes[2] = {};
    NotePane *m_pane[3] = {};
    NotePane *m_earlierPane = nullptr;
    EarlierYearsList *m_earlierList = nullptr;
    std::unique_ptr<Notifier> m_systemNotifier;
    DayNotice *m_dayNotice = nullptr;
    QListWidget *m_subPageList = nullptr;
    QTimer *m_refillTimer = nullptr;
    FeedDialog *m_feedDialog = nullptr;
    ServerSettings m_server;
    SyncWorker *m_serverSync = nullptr; // made with the first account or check
    SyncWorker::Timing m_serverTiming;
    ServerDialog *m_serverDialog = nullptr;
    std::unique_ptr<Passwords> m_keyring;
    bool m_passwordKept = false;
    QString m_serverState;                      // the last pass, in words
    QString m_serverFailureTold;                // told once
    std::pair<int, int> m_serverProgress{0, 0}; // done and total of an upload under way
};
