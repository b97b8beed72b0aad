// The calendar window's start and end: start-up, saving, the shutdown's steps, settings and the autostart entry.
#include "calendar/shell/CalendarWindow.h"

#include "calendar/shell/StartupShortcut.h"
#include "calendar/shell/WordPalette.h"
#include "calendar/widgets/EarlierYearsList.h"
#include "calendar/widgets/MonthView.h"
#include "calendar/widgets/NoteEdit.h"
#include "calendar/widgets/NotePane.h"
#include "messaging/AddressBook.h"
#include "messaging/RemoteKeyReceiver.h"
#include "platform/Clock.h"
#include "platform/ConsoleAnswer.h"
#include "platform/Prompt.h"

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
    const DataLocations places =
        DataLocations::resolve(m_services.folders.programFolder, m_services.folders.home, m_services.folders.config);
    m_weekStart = 1;
    places.createAppDataFolder();
    places.createDataFolders();
    CalendarShutdown::prepareRescue(places.appDataFolder, places.dataFolder);
    places.removeSaveLeftovers();
    m_band->setText(versionCaption());
    m_control.start(places);
    connect(&m_control, &CalendarController::diskFollowed, this, [this] {
        if (m_extras.earlierYears)
            m_earlierList->reread();
    });
    m_addressBook = std::make_unique<AddressBook>(
        AddressBook::Setup{m_services.prompt, m_services.launcher, places.programFolder, places.appDataFolder,
                           QString::fromUtf8(MIRELO_HOME_PAGE), MIRELO_VERSION_MAJOR, kCaption});
    // The feed starts as the settings chose it; the server's sync follows every month the feed follows.
    m_control.startFeed(loadSettings().feedOn);
    connect(&m_control, &CalendarController::monthsWritten, this, &CalendarWindow::serverAfterSave);
    startServerSync();
    m_shutdown.started(store(), places.appDataFolder);
    showDay(m_services.clock.today());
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
    m_control.finishFeed();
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

ShownSettings CalendarWindow::loadSettings()
{
    const ShownSettings shown = m_settings.load(locations().appDataFolder, locations().settingsFolder());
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
    return shown;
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
    shown.feedOn = m_control.feedOn();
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
    if (!StartupShortcut::update(locations().startupFolder, locations().programFolder + u"/tavo"_s,
                                 m_startAtLogin->isChecked(), MIRELO_VERSION_MAJOR, &error))
        m_services.prompt.tell(kCaption, error, BoxIcon::Error);
}
