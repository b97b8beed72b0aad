/*
 * Connects the calendar controller to the feed dialog, the server dialog and a sync worker that is
 * made on first need. start() reads the server settings and, when a schedule address is set, hands
 * the account to the worker. The worker's incoming items go through the controller's takeIncoming,
 * and its passes, progress and checks come back as the state text, progress pair and warnings kept
 * here. Each dialog is made and wired on its first open, then refreshed from this state every time
 * it is shown. The password comes from the typed field, else from the given Passwords or the
 * desktop keyring, whose answers arrive through callbacks.
 */
#include "calendar/shell/NoteSharing.h"

#include "calendar/caldav/NetModule.h"
#include "calendar/caldav/Passwords.h"
#include "calendar/control/CalendarController.h"
#include "calendar/feed/FeedFiles.h"
#include "calendar/shell/FeedDialog.h"
#include "calendar/shell/ServerDialog.h"
#include "calendar/shell/ServerWords.h"
#include "platform/Launcher.h"
#include "platform/Prompt.h"

#include <QDir>
#include <QFileDialog>
#include <QTime>
#include <QUrl>

using namespace Qt::StringLiterals;

NoteSharing::NoteSharing(const Setup &setup) : m_setup(setup)
{}

NoteSharing::~NoteSharing() = default;

void NoteSharing::openFeedDialog()
{
    // The dialog and its connections are made once, with the window as parent; later opens only
    // refresh and raise it.
    if (!m_feedDialog) {
        m_feedDialog = new FeedDialog(FeedFiles::path(m_setup.control.locations().dataFolder, NoteFeed::Kind::Schedule),
                                      FeedFiles::path(m_setup.control.locations().dataFolder, NoteFeed::Kind::Diary),
                                      &m_setup.window);
        connect(m_feedDialog, &FeedDialog::feedToggled, &m_setup.control, &CalendarController::setFeedOn);
        connect(&m_setup.control, &CalendarController::feedStateChanged, m_feedDialog, &FeedDialog::setState);
        connect(m_feedDialog, &FeedDialog::openFolderAsked, this, [this] {
            // The folder is made before it is opened, so the launcher gets a folder that exists
            // even when no feed file has been written yet.
            QDir().mkpath(FeedFiles::folder(m_setup.control.locations().dataFolder));
            m_setup.launcher.openUrl(QUrl::fromLocalFile(FeedFiles::folder(m_setup.control.locations().dataFolder)));
        });
        connect(m_feedDialog, &FeedDialog::serverAsked, this, &NoteSharing::openServerDialog);
        connect(m_feedDialog, &FeedDialog::importAsked, this, [this] {
            const QString path =
                QFileDialog::getOpenFileName(m_feedDialog, u"取り込むカレンダーファイル"_s, m_setup.home,
                                             u"カレンダーファイル (*.ics *.ical *.ifb);;すべてのファイル (*)"_s);
            // A cancelled file dialog gives an empty path, and nothing is imported.
            if (!path.isEmpty())
                m_setup.control.importFile(path);
        });
    }
    // The switch has no signal into the dialog, so it is set on every open; the state is set too,
    // since changes made before the dialog existed never reached it.
    m_feedDialog->setFeedOn(m_setup.control.feedOn());
    m_feedDialog->setState(m_setup.control.feedState());
    m_feedDialog->show();
    m_feedDialog->raise();
    m_feedDialog->activateWindow();
}

Passwords &NoteSharing::passwords()
{
    // A Passwords given in Setup wins; otherwise the keyring is made on first need and kept in
    // m_keyring, so later reads and writes use the same object.
    if (m_setup.passwords)
        return *m_setup.passwords;
    if (!m_keyring)
        m_keyring = Passwords::keyring();
    return *m_keyring;
}

void NoteSharing::start()
{
    // The sync follows every month the feed follows.
    connect(&m_setup.control, &CalendarController::monthsWritten, this, [this] {
        // Until an account has been handed over there is no worker, and months written then ask
        // for nothing.
        if (m_sync)
            m_sync->request();
    });
    QString error;
    ServerSettings settings;
    // A failed read is warned about, and start goes on with whatever settings holds.
    if (!ServerSettings::read(ServerSettings::path(m_setup.control.locations().appDataFolder), settings, &error))
        m_setup.prompt.tell(m_setup.title, error, BoxIcon::Warning);
    m_server = settings;
    // An empty password makes useAccount ask the password store.
    if (!m_server.scheduleUrl.isEmpty())
        useAccount(QString());
}

SyncWorker &NoteSharing::worker()
{
    // The worker is made on the first call, whether from an account or a check, and lives as a
    // child of this object.
    if (!m_sync) {
        m_sync = new SyncWorker(
            m_setup.control.locations().dataFolder, SyncState::path(m_setup.control.locations().appDataFolder),
            [this](const QList<Incoming> &items) {
                // The callback's return value goes back to the worker; a failure text goes through
                // tellOnce, so the same text repeated on later passes shows one box.
                const CalendarController::Taken taken = m_setup.control.takeIncoming(items);
                if (!taken.failure.isEmpty())
                    tellOnce(u"スマホで直した予定を取り込めませんでした。\n%1"_s.arg(taken.failure));
                return taken.done;
            },
            m_timing, this);
        connect(m_sync, &SyncWorker::passEnded, this, &NoteSharing::passEnded);
        connect(m_sync, &SyncWorker::progress, this, [this](int done, int total) {
            // The total is kept only while done < total: 3 of 10 gives {3, 10}, while 10 of 10
            // gives {10, 0}, which hides the bar.
            m_progress = {done, done < total ? total : 0};
            // Progress before any pass has ended finds an empty state, which then reads as a first
            // sync.
            if (m_state.isEmpty())
                m_state = u"初めての同期をしています。"_s;
            if (m_serverDialog) {
                m_serverDialog->setState(m_state);
                m_serverDialog->setProgress(done, m_progress.second, ServerWords::progress(done, total));
            }
        });
        connect(m_sync, &SyncWorker::checked, this, [this](const SyncOutcome &outcome) {
            if (m_serverDialog)
                m_serverDialog->setCheckResult(ServerWords::afterCheck(outcome));
        });
    }
    return *m_sync;
}

void NoteSharing::useAccount(const QString &typedPassword)
{
    // The settings are copied into go, so an answer from the keyring can be checked against
    // m_server as it is when the answer comes.
    const ServerSettings settings = m_server;
    const auto go = [this, settings](const QString &password) {
        // The settings changed while the keyring was asked: the later answer counts.
        if (!(settings == m_server))
            return;
        worker().setAccount({QUrl(settings.scheduleUrl), QUrl(settings.diaryUrl), settings.user, password});
        worker().requestNow();
    };
    // A program folder without its network module cannot reach the server: said, not only shown as offline.
    QString missing;
    if (!NetModule::parts(&missing))
        tellOnce(missing);
    // A typed password is used at once, and the keyring is not asked.
    if (!typedPassword.isEmpty()) {
        go(typedPassword);
        return;
    }
    // go runs even when nothing was found or the read failed, with whatever password the callback
    // gives; m_passwordKept follows whether one was found.
    passwords().read(settings.user, [this, go](bool found, const QString &password, const QString &error) {
        m_passwordKept = found;
        if (!error.isEmpty()) {
            m_state = u"キーリングからパスワードを読めませんでした: %1"_s.arg(error);
            if (m_serverDialog)
                m_serverDialog->setState(m_state);
        }
        go(password);
    });
}

void NoteSharing::finish()
{
    // Without a worker there is no pass to stop.
    if (m_sync)
        m_sync->finish();
}

void NoteSharing::passEnded(const SyncOutcome &outcome)
{
    // Progress is reset so that the next open of the dialog shows no bar.
    m_progress = {0, 0};
    // "H:mm" gives the hour without a leading zero, for example "9:05".
    m_state = ServerWords::afterPass(outcome, QTime::currentTime().toString(u"H:mm"_s));
    if (m_serverDialog) {
        m_serverDialog->setProgress(0, 0, QString());
        m_serverDialog->setState(m_state);
    }
    // A lost connection mends itself and is only shown; what needs the user is told once.
    const QString failure = ServerWords::failure(outcome);
    // Only a success clears the failure told, and Offline neither tells nor clears: Refused,
    // Offline, Refused shows one box, while Refused, success, Refused shows two.
    if (outcome.failure == SyncOutcome::Failure::None)
        m_failureTold.clear();
    else if (outcome.failure != SyncOutcome::Failure::Offline)
        tellOnce(failure);
}

void NoteSharing::tellOnce(const QString &failure)
{
    // Only a text equal to the last one told is held back. The missing module and failed imports
    // share this memory with pass failures.
    if (failure == m_failureTold)
        return;
    m_failureTold = failure;
    m_setup.prompt.tell(m_setup.title, failure, BoxIcon::Warning);
}

void NoteSharing::openServerDialog()
{
    if (!m_serverDialog) {
        m_serverDialog = new ServerDialog(&m_setup.window);
        // A check uses the fields as they stand, not the saved settings, so an address can be
        // tried before saving; when the keyring is asked, found and error are ignored.
        connect(m_serverDialog, &ServerDialog::checkAsked, this, [this] {
            const ServerSettings settings = m_serverDialog->settings();
            const QString typed = m_serverDialog->password();
            const auto check = [this, settings](const QString &password) {
                worker().check({QUrl(settings.scheduleUrl), QUrl(settings.diaryUrl), settings.user, password});
            };
            if (!typed.isEmpty())
                check(typed);
            else
                passwords().read(settings.user,
                                 [check](bool, const QString &password, const QString &) { check(password); });
        });
        connect(m_serverDialog, &ServerDialog::saveAsked, this, &NoteSharing::saveSettings);
        // Sync now does nothing until a worker exists.
        connect(m_serverDialog, &ServerDialog::syncNowAsked, this, [this] {
            if (m_sync)
                m_sync->requestNow();
        });
    }
    // Every open shows the saved settings, so edits never saved are dropped, and the password
    // field is cleared.
    m_serverDialog->setSettings(m_server, m_passwordKept);
    m_serverDialog->setState(m_state.isEmpty() ? u"まだ同期していません。"_s : m_state);
    m_serverDialog->setProgress(m_progress.first, m_progress.second,
                                ServerWords::progress(m_progress.first, m_progress.second));
    m_serverDialog->show();
    m_serverDialog->raise();
    m_serverDialog->activateWindow();
}

void NoteSharing::saveSettings()
{
    const ServerSettings settings = m_serverDialog->settings();
    const QString typed = m_serverDialog->password();
    QString error;
    // The file is written first; when that fails, m_server, the keyring and the worker are left as
    // they were.
    if (!settings.write(ServerSettings::path(m_setup.control.locations().appDataFolder), &error)) {
        m_setup.prompt.tell(m_setup.title, error, BoxIcon::Error);
        return;
    }
    m_server = settings;
    if (!typed.isEmpty()) {
        // The keyring write answers later; m_passwordKept becomes true only on success.
        passwords().write(settings.user, typed, [this](const QString &failure) {
            if (failure.isEmpty()) {
                m_passwordKept = true;
                return;
            }
            m_setup.prompt.tell(m_setup.title, u"パスワードをキーリングに保存できませんでした。\n%1"_s.arg(failure),
                                BoxIcon::Warning);
        });
    }
    // An empty schedule address turns sync off: an existing worker gets an empty account, and no
    // worker is made.
    if (settings.scheduleUrl.isEmpty()) {
        if (m_sync)
            m_sync->setAccount({});
        m_state = u"同期しません。"_s;
        m_serverDialog->setState(m_state);
        return;
    }
    // A typed password goes straight to the worker, so it does not wait for the keyring write;
    // with none typed, the keyring is read.
    useAccount(typed);
}
