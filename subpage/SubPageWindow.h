#pragma once

#include "common/DataLocations.h"
#include "platform/ShutdownRule.h"
#include "platform/SystemFolders.h"
#include "subpage/PageSync.h"
#include "subpage/SubPageFile.h"

#include <QSet>
#include <QWidget>

#include <memory>

class Launcher;
class PrinterSystem;
class Prompt;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class HoverMask;
class RelatedPersons;
class RemoteKeyReceiver;
class SubPagePrinter;
class ToolImage;
class TypingSaver;

struct SubPageServices
{
    Prompt &prompt;
    Launcher &launcher;
    SystemFolders folders;
    PrinterSystem *printers = nullptr; // the system's printers when not given
    SubPageFile::Reader readFile = {}; // the file system when not given
};

// The sub-page editor's window: one page, named by its whole command line.
class SubPageWindow : public QWidget
{
    Q_OBJECT
public:
    static const QString kAlbumTitleSuffix; // " - Ferrow[Ombrelアプリ]"

    SubPageWindow(const SubPageServices &services, QWidget *parent = nullptr);
    ~SubPageWindow() override;

    // Everything the window does while it loads; false when the program must end at once.
    bool startUp(const QString &commandLine);
    // A signal or the end of the desktop session: the page is saved, or put into a rescue file in the configuration
    // folder when it cannot be, and the editor ends. While a message box or dialog is open, it is closed and the
    // shutdown runs as soon as the code that opened it has returned.
    void requestShutdown();
    // Writes the page when it differs from what was loaded or last saved: after typing stops, at a checkpoint.
    void saveTyped();
    // The end without the window: the page is saved or rescued, and the editor is done.
    void saveBeforeExit();
    // The editor is done (closed, shut down or its page deleted); the program must not go on.
    bool hasEnded() const { return m_ended; }

    // False when the page's file is there but cannot be read: the editor must end without writing it.
    bool loadPage();
    // Writes the page after a look at the file: a file changed elsewhere is taken or merged (see PageSync), and a
    // merge is told in a box.
    bool savePage();
    void clearPage();
    void notifyCalendar();
    void openAlbum();
    void deletePage();
    void renamePage();
    // The print button: the print dialog, then the page on the chosen printer.
    void printPage();
    void addRelatedPersons();
    void exportCsv();

    RelatedPersons *relatedPersons() const { return m_related; }
    RemoteKeyReceiver *receiver() const { return m_receiver; }

    QString pageFile() const;
    QString albumDataFolder() const { return m_locations.dataRoot + QStringLiteral("Ferrow_Data"); }
    // The user deleted the page: nothing is saved any more.
    bool pageDeleted() const { return m_pageDeleted; }
    SubPage page() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Marks code that may open a message box or dialog, or wait for another window (see ShutdownDeferral).
    using Busy = ShutdownDeferral::Scope;

    bool mustSave() const;
    void endNow();
    void finish();
    void buildWindow();
    // The tool bar's pictures; the numbers are the indices their object names carry.
    enum class Tool { Csv = 1, AddressBook = 3, Print = 4, Delete = 5, Album = 6 };

    void runTool(Tool tool);
    void showHoverMask(int index);
    bool handleKey(int keyCode, int shiftMask);
    void fill(const SubPage &page);
    // Replaces the shown page (one taken from the file or merged), keeping the caret where it was.
    void showPage(const SubPage &page);
    // The file changed on disk: taken when nothing was typed since it was last read or written.
    void takeChangesFromDisk();
    // The conflict copies a sync engine left beside the page, at the start and when the folder changes: each offered
    // once, merged in and put aside on Yes.
    void offerConflictCopies();
    // What a save does with the file as it is now.
    PageSync::Plan planSave() const;
    // Takes page as what the file holds, as this editor last read or wrote it.
    void rememberSaved(const SubPage &page);
    // Keeps a version of the page read or written here, which a conflict copy may grow out of.
    void rememberSeen(const SubPage &page);

    SubPageServices m_services;
    DataLocations m_locations;
    QString m_name;
    bool m_started = false;
    bool m_ended = false;
    bool m_pageDeleted = false;
    ShutdownDeferral m_shutdown{[this] { endNow(); }};
    // The file on disk could not be read as a page: it is kept unless the user changes the page.
    bool m_keepUnreadFile = false;
    std::array<QString, 5> m_reserved;
    // The page as loaded or last saved: what closing can do without, and what the file held then.
    SubPage m_lastSaved;
    // The versions of the page this editor read or wrote, newest last: a conflict copy went apart from one of them.
    QList<SubPage> m_seenPages;
    PageSync *m_sync = nullptr;
    QSet<QString> m_offeredCopies;

    QLabel *m_band = nullptr;
    QLabel *m_title = nullptr;
    QPushButton *m_rename = nullptr;
    QListWidget *m_persons = nullptr;
    QPlainTextEdit *m_text = nullptr;
    QList<ToolImage *> m_tools;
    HoverMask *m_mask = nullptr;
    RemoteKeyReceiver *m_receiver = nullptr;
    std::unique_ptr<SubPagePrinter> m_printer;
    RelatedPersons *m_related = nullptr;
    TypingSaver *m_typingSaver = nullptr;
};
