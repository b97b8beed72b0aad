#pragma once

#include "calendar/core/MonthStore.h"
#include "calendar/core/SettingsFiles.h"
#include "calendar/shell/SettingsStore.h"
#include "calendar/shell/SubPageFolder.h"
#include "common/DataLocations.h"
#include "platform/SystemFolders.h"

#include <QDate>
#include <QWidget>

#include <memory>

class Clock;
class Launcher;
class Prompt;
class QCheckBox;
class QFrame;
class QLabel;
class QListWidget;
class QTimer;
class QUrl;
class AddressBook;
class DaySettingDialog;
class RemoteKeyReceiver;
class HoverMask;
class MonthView;
class NoteEdit;
class NotePane;
class PositionPanel;
class PrinterSystem;
class PrintPanel;
class ToolImage;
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

// The calendar's main window: start-up, the month view, the note panes and shutdown.
class Form1 : public QWidget
{
    Q_OBJECT
public:
    static const QString kCaption;

    explicit Form1(const TavoServices &services, QWidget *parent = nullptr);
    ~Form1() override;

    // Everything that happens while the window loads, before it is shown.
    void startUp();
    enum class CloseCause { User, System };
    // Saves and ends once. A close by the user is refused when the notes could not be saved (after the message),
    // so they are not lost; a close by the system (signal, end of session) rescues them into a file instead.
    bool shutDown(CloseCause cause = CloseCause::System);
    // A signal asks the program to end: open boxes close, and the shutdown runs once start-up is through.
    void requestShutdown();
    // Writes the month when the panes hold something not yet on disk: after typing stops, on a focus loss.
    void saveTyped();
    // A session manager's checkpoint: everything the shutdown saves, and the program goes on.
    void checkpoint();

    void DrawMonth();
    void SelectDay();

    void LayoutMainWindow();
    void OpenNotePane(int pane);
    void CloseNotePane(int pane);
    void OpenSubPageList();
    void CloseSubPageList();
    void ShowHoverMask(int image);
    void HideHoverMask();
    void InsertPaletteWord(int index);
    void OpenSubPage(const QString &name);
    QString FindSubPage(const QString &dayPattern, const QString &title) const;
    void AddSubPage();
    // The window's key handler: real key presses and remote keys alike.
    bool handleKey(int keyCode, int shiftMask);
    AddressBook &addressBook() { return *m_addressBook; }
    RemoteKeyReceiver *receiver() const { return m_receiver; }
    void EditPaletteWord(int index);
    // A double click in a note pane: opens the person, address or sub-page at the caret.
    void ActOnLink(int pane, int caret);

    QDate CurrentDate;
    int WeekStart = 1;
    int ActivePane = 0;
    QString DayPattern;
    int HoverMaskIndex = 0;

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
    void buildToolBar();
    void runTool(int index);
    void applyPictures();
    void applyPicture(ToolImage *tool);
    void placePanels();
    void insertAtCaret(const QString &text);
    void openAddress(const QUrl &url);
    void moveDate(const QDate &date);
    void selectByPointer(int x, int y, Qt::MouseButton button);
    void askWeekStart(int index);
    void paneGotFocus(int pane);
    void paneLostFocus(int pane);
    void updateTypingMarks();
    void refreshSubPageList();

    // Places that later work fills: remote keys, printers, settings, day settings, autostart.
    void AttachRemoteKeyReceiver();
    void DetachRemoteKeyReceiver();
    void fillPrinterList();
    // The print panel (and the position panel with it), made when first needed.
    PrintPanel *printPanel();
    void LoadSettings();
    void SaveSettings();
    void editDaySetting();
    void UpdateStartupShortcut();

    TavoServices m_services;
    // "tavo.ini" as read; the print panel takes its values from here and gives them back when saving.
    TavoSettings m_settings;
    SettingsStore m_settingsStore;
    DaySettingDialog *m_form2 = nullptr;
    RemoteKeyReceiver *m_receiver = nullptr;
    std::unique_ptr<AddressBook> m_addressBook;
    DataLocations m_locations;
    std::unique_ptr<MonthStore> m_store;
    bool m_started = false;
    bool m_shutDown = false;
    bool m_closing = false; // the shutdown's own saving is under way
    bool m_inStartUp = false;
    bool m_receiveFailureShown = false;
    SubPageFolder m_subPages; // read once per drawing

    QLabel *m_band = nullptr;
    QLabel *m_strip = nullptr;
    QCheckBox *m_check1 = nullptr;
    std::unique_ptr<PrinterSystem> m_systemPrinters;
    PrintPanel *m_printPanel = nullptr;
    PositionPanel *m_positionPanel = nullptr;
    WordPalette *m_palette = nullptr;
    QList<ToolImage *> m_tools;
    HoverMask *m_masks[3] = {};
    MonthView *m_monthView = nullptr;
    NoteEdit *m_text[2] = {};
    NotePane *m_pane[3] = {};
    QListWidget *m_fileSub = nullptr;
    QTimer *m_timer1 = nullptr;
    TypingSaver *m_typingSaver = nullptr;
};
