#pragma once

#include "calendar/model/MonthStore.h"
#include "calendar/shell/CalendarShutdown.h"
#include "calendar/shell/CalendarToolBar.h"
#include "calendar/shell/SettingsBinding.h"
#include "common/DataLocations.h"
#include "platform/SystemFolders.h"
#include "subpagefiles/SubPageFolder.h"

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
class DaySettingDialog;
class FileWatch;
class RemoteKeyReceiver;
class MonthConflictCopies;
class MonthView;
class NoteEdit;
class NotePane;
class PositionPanel;
class PrinterSystem;
class PrintPanel;
class TypingSaver;
class WordPalette;

// What the calendar window gets from the system; tests hand in their own.
struct TavoServices
{
    Prompt &prompt;
    Launcher &launcher;
    Clock &clock;
    SystemFolders folders;
    PrinterSystem *printers = nullptr; // the system's printers when not given
};

// The calendar's main window: builds the month view, the note panes and the tool bar and connects them to the
// month store, the settings and the shutdown.
class CalendarWindow : public QWidget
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
    void saveTyped();
    // A session manager's checkpoint: everything the shutdown saves, and the program goes on.
    void checkpoint();

    // Draws the month of the current date and fills the panes for its day.
    void drawMonth();
    // Fills the panes for the current date, keeping what they held for the day shown before.
    void selectDay();
    // The date becomes the current one and is shown; a search hit comes this way.
    void showDay(const QDate &date);
    QDate currentDate() const { return m_currentDate; }
    // Takes effect with the next drawing.
    void setCurrentDate(const QDate &date) { m_currentDate = date; }
    int weekStart() const { return m_weekStart; } // 1 Sunday to 7 Saturday
    // Which parts of the old calendar the month view shows; saved with the settings.
    void showKoyomi(const KoyomiShown &shown);
    const KoyomiShown &koyomi() const { return m_koyomi; }
    int activePane() const { return m_activePane; }
    // The current day in sub-page names, "2026年12月12日".
    const QString &dayPattern() const { return m_dayPattern; }
    int hoverMaskIndex() const { return m_toolBar->hoverMaskIndex(); }

    void openNotePane(int pane);
    void closeNotePane(int pane);
    void openSubPageList();
    void closeSubPageList();
    void insertPaletteWord(int index);
    void editPaletteWord(int index);
    void openSubPage(const QString &name);
    // An entry of the day's list: its file may have been renamed or removed on another computer since the list was
    // read; such an entry is not opened as a new page.
    void openListedSubPage(const QString &name);
    QString findSubPage(const QString &dayPattern, const QString &title) const;
    void addSubPage();
    // The window's key handler: real key presses and remote keys alike.
    bool handleKey(int keyCode, int shiftMask);
    // A double click in a note pane: opens the person, address or sub-page at the caret.
    void actOnLink(int pane, int caret);

    AddressBook &addressBook() { return *m_addressBook; }
    RemoteKeyReceiver *receiver() const { return m_receiver; }
    const DataLocations &locations() const { return m_locations; }
    MonthStore &store() { return *m_store; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    void buildNotePanes();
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
    // The notes, day marks and sub-pages as the store and the folder hold them now, after a change on disk.
    void showStoredNotes();
    // The data folder changed on disk: takes another computer's notes when nothing is typed, offers conflict copies.
    void followDisk();

    void attachRemoteKeys();
    void detachRemoteKeys();
    // The print panel (and the position panel with it), made when first needed.
    PrintPanel *printPanel();
    void fillPrinterList();
    void loadSettings();
    ShownSettings shownSettings() const;
    void saveSettings();
    void editDaySetting();
    void updateStartAtLogin();

    TavoServices m_services;
    SettingsBinding m_settings;
    CalendarShutdown m_shutdown;
    DaySettingDialog *m_daySettingDialog = nullptr;
    RemoteKeyReceiver *m_receiver = nullptr;
    std::unique_ptr<AddressBook> m_addressBook;
    DataLocations m_locations;
    std::unique_ptr<MonthStore> m_store;
    std::unique_ptr<MonthConflictCopies> m_conflictCopies;
    FileWatch *m_diskWatch = nullptr; // the data folder, the Sub folder and the shown month file
    bool m_receiveFailureShown = false;
    SubPageFolder m_subPages; // read once per drawing

    QDate m_currentDate;
    int m_weekStart = 1;
    KoyomiShown m_koyomi;
    int m_activePane = 0;
    QString m_dayPattern;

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
    QListWidget *m_subPageList = nullptr;
    QTimer *m_refillTimer = nullptr;
    TypingSaver *m_typingSaver = nullptr;
};
