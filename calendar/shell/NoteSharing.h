#pragma once

#include "calendar/caldav/ServerSettings.h"
#include "calendar/caldav/SyncWorker.h"

#include <QObject>
#include <QString>

#include <memory>
#include <utility>

class CalendarController;
class FeedDialog;
class Launcher;
class Passwords;
class Prompt;
class ServerDialog;
class QWidget;

// The notes beyond this computer: the feed dialog (the feed file and importing other calendars' events) and the
// sync with a CalDAV server: it starts the worker, hands it the account, takes what the server brings into the
// months through the controller, and shows the state.
class NoteSharing : public QObject
{
    Q_OBJECT
public:
    struct Setup
    {
        Prompt &prompt;
        Launcher &launcher;
        Passwords *passwords; // the desktop's keyring when not given
        CalendarController &control;
        QWidget &window; // the dialogs' parent
        QString title;   // of the boxes
        QString home;    // where the import's file dialog starts
    };

    explicit NoteSharing(const Setup &setup);
    ~NoteSharing() override;

    void openFeedDialog();
    FeedDialog *feedDialog() const { return m_feedDialog; }
    void openServerDialog();
    ServerDialog *serverDialog() const { return m_serverDialog; }
    // Before start(): how soon passes come (tests make them come sooner).
    void setTiming(const SyncWorker::Timing &timing) { m_timing = timing; }
    // Reads the account and syncs once when there is one; every save then brings a pass.
    void start();
    // A pass under way stops at its next step; what it recorded lets the next run go on from there.
    void finish();

private:
    Passwords &passwords();
    // Hands the settings' account to the worker: the typed password, else the keyring's.
    void useAccount(const QString &typedPassword);
    SyncWorker &worker();
    void passEnded(const SyncOutcome &outcome);
    void saveSettings();
    // A failure that lasts is told once, until a pass succeeds or another failure comes.
    void tellOnce(const QString &failure);

    Setup m_setup;
    FeedDialog *m_feedDialog = nullptr;
    ServerSettings m_server;
    SyncWorker *m_sync = nullptr; // made with the first account or check
    SyncWorker::Timing m_timing;
    ServerDialog *m_serverDialog = nullptr;
    std::unique_ptr<Passwords> m_keyring;
    bool m_passwordKept = false;
    QString m_state;                      // the last pass, in words
    QString m_failureTold;                // told once
    std::pair<int, int> m_progress{0, 0}; // done and total of an upload under way
};
