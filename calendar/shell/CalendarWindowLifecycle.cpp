// The calendar window's start and end: start-up, saving, the shutdown's steps, settings and the autostart entry.
#include "calendar/shell/CalendarWindow.h"

#include "calendar/model/MonthConflictCopies.h"
#include "calendar/shell/StartupShortcut.h"
#include "calendar/shell/WordPalette.h"
#include "calendar/widgets/MonthView.h"
#include "calendar/widgets/NoteEdit.h"
#include "calendar/widgets/NotePane.h"
#include "common/FileWatch.h"
#include "messaging/AddressBook.h"
#include "messaging/RemoteKeyReceiver.h"
#include "platform/Clock.h"
#include "platform/ConsoleAnswer.h"
#include "platform/Prompt.h"
#include "platform/TypingSaver.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

QString versionCaption()
{
    return u"Ver. "_s + QString::fromLatin1(ConsoleAnswer::versionNumber()) + u"     "_s;
}

} // namespace

void CalendarWindow::startUp()
{
    const auto startingUp = m_shutdown.startingUp();
    attachRemoteKeys();
    m_locations =
        DataLocations::resolve(m_services.folders.programFolder, m_services.folders.home, m_services.folders.config);
    m_weekStart = 1;
    m_locations.createAppDataFolder();
    m_locations.createDataFolders();
    CalendarShutdown::prepareRescue(m_locations.appDataFolder, m_locations.dataFolder);
    m_locations.removeSaveLeftovers();
    m_band->setText(versionCaption());
    m_store = std::make_unique<MonthStore>(m_locations.dataFolder, m_services.prompt, kCaption);
    m_subPages = SubPageFolder(m_locations.subFolder());
    m_conflictCopies =
        std::make_unique<MonthConflictCopies>(*m_store, m_services.prompt, kCaption, m_locations.dataFolder);
    m_diskWatch = new FileWatch(this);
    m_diskWatch->addFolder(m_locations.dataFolder);
    m_diskWatch->addFolder(m_locations.subFolder());
    connect(m_diskWatch, &FileWatch::changed, this, &CalendarWindow::followDisk);
    m_addressBook = std::make_unique<AddressBook>(
        AddressBook::Setup{m_services.prompt, m_services.launcher, m_locations.programFolder, m_locations.appDataFolder,
                           QString::fromUtf8(MIRELO_HOME_PAGE), MIRELO_VERSION_MAJOR, kCaption});
    loadSettings();
    startFeed();
    startServerSync();
    m_currentDate = m_services.clock.today();
    m_shutdown.started(*m_store, m_locations.appDataFolder);
    drawMonth();
    m_refillTimer->start();
    m_shutdown.tellRescued();
}

void CalendarWindow::requestShutdown()
{
    if (m_shutdown.request())
        QTimer::singleShot(0, this, &QWidget::close);
}

bool CalendarWindow::shutDown(CloseCause cause)
{
    if (!m_shutdown.shutDown(cause))
        return false;
    finishFeed();
    finishServerSync();
    return true;
}

void CalendarWindow::closeEvent(QCloseEvent *event)
{
    if (!shutDown(CalendarShutdown::causeNow())) {
        event->ignore();
        return;
    }
    event->accept();
    // Every window of the program ends with the main window.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

void CalendarWindow::saveTyped()
{
    if (!m_store || !m_shutdown.takesTyping())
        return;
    m_typingSaver->cancel();
    // A box of the write (the merge's) opens once the panes show what it merged: it takes the focus from a pane,
    // and that saves the panes again over the tables.
    MonthStore::NoticeHold hold(*m_store);
    m_store->storePanes(m_notes[0]->noteText(), m_notes[1]->noteText());
    m_store->writeMonth();
    feedAfterSave();
    // The write met another computer's notes on disk and took or merged them.
    if (m_store->takeNotesChanged())
        showStoredNotes();
}

void CalendarWindow::checkpoint()
{
    saveSettings();
    saveTyped();
}

void CalendarWindow::attachRemoteKeys()
{
    QString error;
    if (!m_receiver->attach(kCaption, &error))
        m_services.prompt.tell(kCaption, error, BoxIcon::Error);
}

void CalendarWindow::detachRemoteKeys()
{
    m_receiver->detach();
}

void CalendarWindow::loadSettings()
{
    const ShownSettings shown = m_settings.load(m_locations.appDataFolder, m_locations.settingsFolder());
    m_startAtLogin->setChecked(shown.startAtLogin);
    if (!shown.schedulePaneOpen)
        closeNotePane(0);
    if (!shown.diaryPaneOpen)
        closeNotePane(1);
    m_weekStart = shown.weekStart;
    // Drawn by the first drawMonth.
    m_koyomi = shown.koyomi;
    m_monthView->setKoyomi(m_koyomi);
    showExtras(shown.extras);
    if (!shown.subPaneOpen)
        closeSubPageList();
    m_palette->setWords(shown.words);
    m_feedOn = shown.feedOn;
}

ShownSettings CalendarWindow::shownSettings() const
{
    ShownSettings shown;
    shown.startAtLogin = m_startAtLogin->isChecked();
    shown.schedulePaneOpen = m_pane[0]->isOpen();
    shown.diaryPaneOpen = m_pane[1]->isOpen();
    shown.subPaneOpen = m_pane[2]->isOpen();
    shown.weekStart = m_weekStart;
    shown.koyomi = m_koyomi;
    shown.extras = m_extras;
    shown.feedOn = m_feedOn;
    shown.words = m_palette->words();
    return shown;
}

void CalendarWindow::saveSettings()
{
    m_settings.save(shownSettings(), m_printPanel);
}

void CalendarWindow::updateStartAtLogin()
{
    QString error;
    if (!StartupShortcut::update(m_locations.startupFolder, m_locations.programFolder + u"/tavo"_s,
                                 m_startAtLogin->isChecked(), MIRELO_VERSION_MAJOR, &error))
        m_services.prompt.tell(kCaption, error, BoxIcon::Error);
}
