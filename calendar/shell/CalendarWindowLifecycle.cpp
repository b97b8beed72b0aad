// The calendar window's start and end: start-up, saving, the shutdown's steps, settings and the autostart entry.
#include "calendar/shell/CalendarWindow.h"

#include "calendar/shell/CalendarBand.h"
#include "calendar/shell/CalendarKeys.h"
#include "calendar/shell/CalendarTools.h"
#include "calendar/shell/DayPanes.h"
#include "calendar/shell/MonthArea.h"
#include "calendar/shell/NoteSharing.h"
#include "calendar/shell/WordPalette.h"
#include "calendar/widgets/MonthView.h"
#include "messaging/AddressBook.h"
#include "messaging/RemoteKeyReceiver.h"
#include "platform/Clock.h"
#include "platform/Prompt.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QTimer>

using namespace Qt::StringLiterals;

// Runs once as the window starts, and the order matters where a step reads what an earlier one
// made. The folders are created before the rescue is prepared and the controller is started in
// them. The controller starts before the address book, the feed and the sharing that follow it.
// The shutdown object is given the store only after all of these.
void CalendarWindow::startUp()
{
    // The returned value is kept in a local, so it lives until startUp returns.
    const auto startingUp = m_shutdown.startingUp();
    QString error;
    // A receiver that cannot attach is only told; start-up goes on without it.
    if (!m_keys->receiver()->attach(kCaption, &error))
        m_services.prompt.tell(kCaption, error, BoxIcon::Error);
    const DataLocations places =
        DataLocations::resolve(m_services.folders.programFolder, m_services.folders.home, m_services.folders.config);
    // A first week start; loadSettings, called for the feed below, replaces it with the one the
    // settings hold.
    m_month->setWeekStart(1);
    places.createAppDataFolder();
    places.createDataFolders();
    CalendarShutdown::prepareRescue(places.appDataFolder, places.dataFolder);
    places.removeSaveLeftovers();
    m_band->showVersion();
    m_control.start(places);
    connect(&m_control, &CalendarController::diskFollowed, m_panes.get(), &DayPanes::rereadEarlierYears);
    m_addressBook = std::make_unique<AddressBook>(
        AddressBook::Setup{m_services.prompt, m_services.launcher, places.programFolder, places.appDataFolder,
                           QString::fromUtf8(MIRELO_HOME_PAGE), MIRELO_VERSION_MAJOR, kCaption});
    // The feed starts as the settings chose it; the server's sync follows every month the feed follows.
    m_control.startFeed(loadSettings().feedOn);
    m_sharing->start();
    m_shutdown.started(m_control.store(), places.appDataFolder);
    showDay(m_services.clock.today());
    m_refillTimer->start();
    m_shutdown.tellRescued();
}

void CalendarWindow::requestShutdown()
{
    // The close is posted rather than called, so it runs from the event loop once the current
    // handler has returned; closeEvent then does the shutdown.
    if (m_shutdown.request())
        QTimer::singleShot(0, this, &QWidget::close);
}

bool CalendarWindow::shutDown(CloseCause cause)
{
    // The feed and sharing are finished only when the shutdown object agrees; on false nothing is
    // stopped.
    if (!m_shutdown.shutDown(cause))
        return false;
    m_control.finishFeed();
    m_sharing->finish();
    return true;
}

void CalendarWindow::closeEvent(QCloseEvent *event)
{
    if (!shutDown(CalendarShutdown::causeNow())) {
        // An ignored event keeps the window open.
        event->ignore();
        return;
    }
    event->accept();
    // Every window of the program ends with the main window.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

void CalendarWindow::checkpoint()
{
    // The settings are written first, then the typed notes.
    saveSettings();
    saveTyped();
}

ShownSettings CalendarWindow::loadSettings()
{
    ShownSettings shown = m_settings.load(locations().appDataFolder, locations().settingsFolder());
    m_band->setStartsAtLogin(shown.startAtLogin);
    // Pane 0 is the schedule and pane 1 the diary; panes the settings mark open are left as built.
    if (!shown.schedulePaneOpen)
        m_panes->closeNotePane(0);
    if (!shown.diaryPaneOpen)
        m_panes->closeNotePane(1);
    m_month->setWeekStart(shown.weekStart);
    // Drawn by the first drawMonth.
    m_month->setKoyomi(shown.koyomi);
    showExtras(shown.extras);
    if (!shown.subPaneOpen)
        m_panes->closeSubPageList();
    m_panes->palette()->setWords(shown.words);
    return shown;
}

void CalendarWindow::saveSettings()
{
    ShownSettings shown;
    // The counterpart of loadSettings: each value read there is gathered here from where it is
    // shown.
    shown.startAtLogin = m_band->startsAtLogin();
    m_panes->fillSettings(shown);
    shown.weekStart = m_month->weekStart();
    shown.koyomi = m_month->koyomi();
    shown.extras = m_extras;
    shown.feedOn = m_control.feedOn();
    m_settings.save(shown, m_tools->madePrintPanel());
}

void CalendarWindow::updateStartAtLogin()
{
    // The update returns an optional error, which is told only when present.
    if (const auto error =
            m_band->updateStartAtLogin(locations().startupFolder, locations().programFolder + u"/tavo"_s))
        m_services.prompt.tell(kCaption, *error, BoxIcon::Error);
}
