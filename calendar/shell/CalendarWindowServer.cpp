// The calendar window's part in the sync of its notes with a CalDAV server: it starts the worker, hands it the
// account, takes what the server brings into the shown month, and shows the state.
#include "calendar/shell/CalendarWindow.h"

#include "calendar/caldav/IncomingNotes.h"
#include "calendar/caldav/Passwords.h"
#include "calendar/caldav/SyncWorker.h"
#include "calendar/control/MonthNewsText.h"
#include "calendar/shell/ServerDialog.h"
#include "calendar/shell/ServerWords.h"
#include "common/DateText.h"
#include "platform/Prompt.h"

#include <QTime>

using namespace Qt::StringLiterals;

Passwords &CalendarWindow::passwords()
{
    // Passwords supplied with the services win; otherwise a keyring object is made on first use
    // and kept for later calls.
    if (m_services.passwords)
        return *m_services.passwords;
    if (!m_keyring)
        m_keyring = std::make_unique<KeyringPasswords>();
    return *m_keyring;
}

void CalendarWindow::startServerSync()
{
    QString error;
    ServerSettings settings;
    // A failed read is only a warning; whatever the settings hold after it is used. An empty
    // schedule URL starts no sync.
    if (!ServerSettings::read(ServerSettings::path(locations().appDataFolder), settings, &error))
        m_services.prompt.tell(kCaption, error, BoxIcon::Warning);
    m_server = settings;
    if (!m_server.scheduleUrl.isEmpty())
        useServerAccount(QString());
}

SyncWorker &CalendarWindow::serverWorker()
{
    // The worker is made once and parented to the window. It hands what the server brings to
    // takeServerNotes through the callback.
    if (!m_serverSync) {
        m_serverSync = new SyncWorker(
            locations().dataFolder, SyncState::path(locations().appDataFolder),
            [this](const QList<Incoming> &items) { return takeServerNotes(items); }, m_serverTiming, this);
        connect(m_serverSync, &SyncWorker::passEnded, this, &CalendarWindow::serverPassEnded);
        connect(m_serverSync, &SyncWorker::progress, this, [this](int done, int total) {
            // The second value is the total while work remains and 0 once done reaches it: 3 of 10
            // gives {3, 10}, 10 of 10 gives {10, 0}.
            m_serverProgress = {done, done < total ? total : 0};
            // The first progress, with no state yet, reads as a first sync.
            if (m_serverState.isEmpty())
                m_serverState = u"初めての同期をしています。"_s;
            if (m_serverDialog) {
                m_serverDialog->setState(m_serverState);
                m_serverDialog->setProgress(done, m_serverProgress.second, ServerWords::progress(done, total));
            }
        });
        connect(m_serverSync, &SyncWorker::checked, this, [this](const SyncOutcome &outcome) {
            if (m_serverDialog)
                m_serverDialog->setCheckResult(ServerWords::afterCheck(outcome));
        });
    }
    return *m_serverSync;
}

void CalendarWindow::useServerAccount(const QString &typedPassword)
{
    // A copy is taken so that the callback can tell whether m_server changed while the keyring was
    // asked.
    const ServerSettings settings = m_server;
    const auto go = [this, settings](const QString &password) {
        // The settings changed while the keyring was asked: the later answer counts.
        if (!(settings == m_server))
            return;
        serverWorker().setAccount({QUrl(settings.scheduleUrl), QUrl(settings.diaryUrl), settings.user, password});
        serverWorker().requestNow();
    };
    // A typed password goes straight to the worker, without the keyring.
    if (!typedPassword.isEmpty()) {
        go(typedPassword);
        return;
    }
    passwords().read(settings.user, [this, go](bool found, const QString &password, const QString &error) {
        // Records whether the keyring held a password, which the dialog shows. After a read error
        // the account is still set, with whatever password came back.
        m_passwordKept = found;
        if (!error.isEmpty()) {
            m_serverState = u"キーリングからパスワードを読めませんでした: %1"_s.arg(error);
            if (m_serverDialog)
                m_serverDialog->setState(m_serverState);
        }
        go(password);
    });
}

void CalendarWindow::serverAfterSave()
{
    // Without a worker there is no sync to prompt.
    if (m_serverSync)
        m_serverSync->request();
}

void CalendarWindow::finishServerSync()
{
    // A pass under way stops at its next step; what it recorded lets the next run go on from there.
    if (m_serverSync)
        m_serverSync->finish();
}

QList<Incoming::Applied> CalendarWindow::takeServerNotes(const QList<Incoming> &items)
{
    // Before the controller starts, or once the shutdown no longer takes typing, nothing is
    // applied and an empty list is returned.
    if (!m_control.isStarted() || !m_shutdown.takesTyping())
        return {};
    // What the panes hold is part of the shown month: the phone's words are merged with it.
    store().storePanes(schedulePane(), diaryPane());
    const IncomingNotes::Outcome outcome = IncomingNotes::apply(items, locations().dataFolder, store());
    bool shownChanged = false;
    // The shown month is redrawn only if some changed day falls in it; days of other months change
    // only their files.
    for (const QDate &day : outcome.changed)
        shownChanged = shownChanged || DateText::monthKey(day) == store().monthKey();
    if (shownChanged)
        showStoredNotes();
    // Any change, shown or not, asks for a new feed.
    if (!outcome.changed.isEmpty())
        m_control.requestFeed();
    MonthNewsText::tell(m_services.prompt, kCaption, outcome.news);
    if (outcome.failure) {
        const QString failure = MonthNewsText::writeFailed(*outcome.failure);
        // The same failure text is told once until it changes.
        if (failure != m_serverFailureTold) {
            m_serverFailureTold = failure;
            m_services.prompt.tell(kCaption, u"スマホで直した予定を取り込めませんでした。\n%1"_s.arg(failure),
                                   BoxIcon::Warning);
        }
    }
    return outcome.done;
}

void CalendarWindow::serverPassEnded(const SyncOutcome &outcome)
{
    // {0, 0} clears the dialog's bar.
    m_serverProgress = {0, 0};
    m_serverState = ServerWords::afterPass(outcome, QTime::currentTime().toString(u"H:mm"_s));
    if (m_serverDialog) {
        m_serverDialog->setProgress(0, 0, QString());
        m_serverDialog->setState(m_serverState);
    }
    // A lost connection mends itself and is only shown; what needs the user is told once.
    const QString failure = ServerWords::failure(outcome);
    // An offline pass is neither told nor forgets the last failure told. A clean pass clears it,
    // so a later failure with the same text is told again.
    if (outcome.failure != SyncOutcome::Failure::None && outcome.failure != SyncOutcome::Failure::Offline &&
        failure != m_serverFailureTold) {
        m_serverFailureTold = failure;
        m_services.prompt.tell(kCaption, failure, BoxIcon::Warning);
    } else if (outcome.failure == SyncOutcome::Failure::None) {
        m_serverFailureTold.clear();
    }
}

void CalendarWindow::openServerDialog()
{
    if (!m_serverDialog) {
        // The dialog is made once, parented to the window, and reused by later opens.
        m_serverDialog = new ServerDialog(this);
        connect(m_serverDialog, &ServerDialog::checkAsked, this, [this] {
            // The check uses the dialog's current fields, not the saved settings, and saves
            // nothing.
            const ServerSettings settings = m_serverDialog->settings();
            const QString typed = m_serverDialog->password();
            const auto check = [this, settings](const QString &password) {
                serverWorker().check({QUrl(settings.scheduleUrl), QUrl(settings.diaryUrl), settings.user, password});
            };
            if (!typed.isEmpty())
                check(typed);
            else
                passwords().read(settings.user,
                                 [check](bool, const QString &password, const QString &) { check(password); });
        });
        connect(m_serverDialog, &ServerDialog::saveAsked, this, &CalendarWindow::saveServerSettings);
        connect(m_serverDialog, &ServerDialog::syncNowAsked, this, [this] {
            // Sync now does nothing before a worker exists.
            if (m_serverSync)
                m_serverSync->requestNow();
        });
    }
    // Refilled from the saved settings on every open, which drops unsaved edits from an earlier
    // opening.
    m_serverDialog->setSettings(m_server, m_passwordKept);
    m_serverDialog->setState(m_serverState.isEmpty() ? u"まだ同期していません。"_s : m_serverState);
    m_serverDialog->setProgress(m_serverProgress.first, m_serverProgress.second,
                                ServerWords::progress(m_serverProgress.first, m_serverProgress.second));
    m_serverDialog->show();
    m_serverDialog->raise();
    m_serverDialog->activateWindow();
}

void CalendarWindow::saveServerSettings()
{
    const ServerSettings settings = m_serverDialog->settings();
    const QString typed = m_serverDialog->password();
    QString error;
    // The file is written first; if that fails, neither m_server nor the keyring nor the worker
    // changes.
    if (!settings.write(ServerSettings::path(locations().appDataFolder), &error)) {
        m_services.prompt.tell(kCaption, error, BoxIcon::Error);
        return;
    }
    m_server = settings;
    if (!typed.isEmpty()) {
        // The keyring write is asynchronous; only success marks the password as kept.
        passwords().write(settings.user, typed, [this](const QString &failure) {
            if (failure.isEmpty()) {
                m_passwordKept = true;
                return;
            }
            m_services.prompt.tell(kCaption, u"パスワードをキーリングに保存できませんでした。\n%1"_s.arg(failure),
                                   BoxIcon::Warning);
        });
    }
    if (settings.scheduleUrl.isEmpty()) {
        // An empty schedule URL turns the sync off: the worker, if made, is given an empty
        // account.
        if (m_serverSync)
            m_serverSync->setAccount({});
        m_serverState = u"同期しません。"_s;
        m_serverDialog->setState(m_serverState);
        return;
    }
    useServerAccount(typed);
}
