// The calendar window's start and end: start-up, saving, shutdown, settings and the autostart entry.
#include "calendar/shell/MainWindow.h"

#include "calendar/core/ClosingSave.h"
#include "calendar/core/NoteEdit.h"
#include "calendar/core/NotePane.h"
#include "calendar/print/PrintPanel.h"
#include "calendar/shell/StartupShortcut.h"
#include "calendar/shell/WordPalette.h"
#include "common/RescueFile.h"
#include "messaging/AddressBook.h"
#include "messaging/RemoteKeyReceiver.h"
#include "platform/Clock.h"
#include "platform/Prompt.h"
#include "platform/RuntimeFolder.h"
#include "platform/ShutdownState.h"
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
    // The minor number is padded to two digits: major 3 and minor 5 give "Ver. 3.05" followed by
    // blanks.
    return u"Ver. %1.%2     "_s.arg(MIRELO_VERSION_MAJOR).arg(MIRELO_VERSION_MINOR, 2, 10, QLatin1Char('0'));
}

} // namespace

void Form1::startUp()
{
    // While this flag is set, requestShutdown only records the request and leaves the close to the
    // caller.
    m_inStartUp = true;
    AttachRemoteKeyReceiver();
    m_locations =
        DataLocations::resolve(m_services.folders.programFolder, m_services.folders.home, m_services.folders.config);
    WeekStart = 1;
    // The folders are created before the rescue files, the month store and the settings use them.
    // RescueFile::prepare runs before removeSaveLeftovers.
    m_locations.createAppDataFolder();
    m_locations.createDataFolders();
    RescueFile::prepare(m_locations.AppDataFolder, m_locations.DataFolder, RuntimeFolder::path());
    m_locations.removeSaveLeftovers();
    m_band->setText(versionCaption());
    m_store = std::make_unique<MonthStore>(m_locations.DataFolder, m_services.prompt, kCaption);
    m_subPages = SubPageFolder(m_locations.subFolder());
    m_addressBook = std::make_unique<AddressBook>(
        AddressBook::Setup{m_services.prompt, m_services.launcher, m_locations.programFolder, m_locations.AppDataFolder,
                           QString::fromUtf8(MIRELO_HOME_PAGE), MIRELO_VERSION_MAJOR, kCaption});
    LoadSettings();
    CurrentDate = m_services.clock.today();
    // m_started is set before the first DrawMonth. Until it is set, shutDown returns at once and
    // saves nothing.
    m_started = true;
    DrawMonth();
    m_timer1->start();
    // Rescue files left by an earlier run are reported only after the first month is drawn.
    const QStringList rescued = RescueFile::takeUntold(m_locations.AppDataFolder);
    if (!rescued.isEmpty())
        m_services.prompt.tell(kCaption, RescueFile::notice(rescued), BoxIcon::Warning);
    m_inStartUp = false;
}

void Form1::requestShutdown()
{
    // The pending flag makes closeEvent treat the close as a system close, which saves without
    // asking the user.
    ShutdownState::setPending();
    // During start-up the caller ends the program once the start-up is through.
    if (!m_inStartUp)
        QTimer::singleShot(0, this, &QWidget::close);
}

bool Form1::shutDown(CloseCause cause)
{
    // A second close, or one before start-up finished, closes without writing anything.
    if (m_shutDown || !m_started)
        return true;
    // m_closing stops saveTyped: the focus losses during the close would otherwise write the month
    // a second time.
    m_closing = true;
    m_timer1->stop();
    SaveSettings();
    // SelectDay hands the panes' texts to the store before it is written.
    SelectDay();
    const bool saved = cause == CloseCause::User ? ClosingSave::saveForUserClose(*m_store, m_services.prompt, kCaption,
                                                                                 m_locations.AppDataFolder)
                                                 : m_store->WriteMonth();
    if (!saved) {
        if (cause == CloseCause::User) {
            // The user can still copy the notes or free some room and close again.
            m_closing = false;
            m_timer1->start();
            return false;
        }
        // On a system close a failed write still ends the program, so the month's lines go to a
        // rescue file.
        RescueFile::saveOrLog(m_locations.AppDataFolder, m_store->MonthKey, MonthFile::toLines(m_store->tables));
    }
    // m_shutDown is set only after a successful or rescued save; a refused user close can try
    // again.
    m_shutDown = true;
    DetachRemoteKeyReceiver();
    UpdateStartupShortcut();
    return true;
}

void Form1::closeEvent(QCloseEvent *event)
{
    // Ignoring the event keeps the window open after a refused user close.
    if (!shutDown(ShutdownState::pending() ? CloseCause::System : CloseCause::User)) {
        event->ignore();
        return;
    }
    event->accept();
    // Every window of the program ends with the main window.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

void Form1::saveTyped()
{
    if (!m_store || m_shutDown || m_closing)
        return;
    // The pending typing save is dropped because this call writes the same text now.
    m_typingSaver->cancel();
    m_store->storePanes(m_text[0]->noteText(), m_text[1]->noteText());
    m_store->WriteMonth();
}

void Form1::checkpoint()
{
    SaveSettings();
    saveTyped();
}

void Form1::AttachRemoteKeyReceiver()
{
    QString error;
    if (!m_receiver->AttachRemoteKeyReceiver(kCaption, &error))
        m_services.prompt.tell(kCaption, error, BoxIcon::Error);
}

void Form1::DetachRemoteKeyReceiver()
{
    m_receiver->DetachRemoteKeyReceiver();
}

void Form1::LoadSettings()
{
    // The defaults stand for any words the loaded settings do not replace.
    PaletteWords words = SettingsFiles::defaultPaletteWords();
    m_settingsStore.setFolders(m_locations.AppDataFolder, m_locations.settingsFolder());
    m_settingsStore.load(m_settings, words);
    // Only 1 ticks the box; any other value leaves it empty rather than greyed.
    m_check1->setChecked(m_settings.check1 == 1);
    // These closes happen before the window is shown, so CloseNotePane moves no focus.
    if (!m_settings.schedulePaneOpen)
        CloseNotePane(0);
    if (!m_settings.diaryPaneOpen)
        CloseNotePane(1);
    WeekStart = m_settings.weekStart;
    if (!m_settings.subPaneOpen)
        CloseSubPageList();
    m_palette->setWords(words);
}

void Form1::SaveSettings()
{
    // Working on a copy leaves every field this function does not set as it was loaded. m_settings
    // itself is not updated.
    TavoSettings settings = m_settings;
    settings.check1 = m_check1->isChecked() ? 1 : 0;
    settings.schedulePaneOpen = m_pane[0]->isOpen();
    settings.diaryPaneOpen = m_pane[1]->isOpen();
    // A panel never opened leaves its settings as they were read.
    if (m_printPanel)
        m_printPanel->storeSettings(settings);
    settings.weekStart = WeekStart;
    settings.subPaneOpen = m_pane[2]->isOpen();
    m_settingsStore.save(settings, m_palette->words());
}

void Form1::UpdateStartupShortcut()
{
    QString error;
    // The check box decides whether the startup entry is made or removed, and a failure is shown
    // in a box.
    if (!StartupShortcut::UpdateStartupShortcut(m_locations.StartupFolder, m_locations.programFolder + u"/tavo"_s,
                                                m_check1->isChecked(), MIRELO_VERSION_MAJOR, &error))
        m_services.prompt.tell(kCaption, error, BoxIcon::Error);
}
