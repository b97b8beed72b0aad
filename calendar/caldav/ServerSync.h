#pragma once

#include "calendar/caldav/DavClient.h"
#include "calendar/caldav/Incoming.h"
#include "calendar/caldav/SyncState.h"

#include <QUrl>

#include <array>
#include <atomic>
#include <functional>
#include <map>

// The server's calendars and the user's password, as the settings and the keyring give them.
struct ServerAccount
{
    QUrl schedule; // a calendar collection; the schedule's events
    QUrl diary;    // another one for the diary; empty: the diary stays here
    QString user;
    QString password;
    bool operator==(const ServerAccount &) const = default;
};

// What a pass or a check found.
struct SyncOutcome
{
    enum class Failure { None, Offline, Refused, NotCalendar, Server, StateFile };
    Failure failure = Failure::None;
    int status = 0;       // the server's HTTP status, for Server
    QString detail;       // the system's reason, for StateFile
    int sent = 0;         // events uploaded (or removed)
    int merged = 0;       // days whose notes changed by the phone's edits
    int added = 0;        // days that got a phone event's lines
    bool again = false;   // the server moved on under us (412): another pass right away merges first
    QString calendarName; // for a check: the collection's name
};

// One round between the month files and the server: first what the phone changed comes in (merged by the window
// through the applier, which answers per item whether it reached the month file), then what changed here goes out.
// Every upload is conditional on the version last seen (If-Match, or If-None-Match for a new day), so nothing the
// phone or another computer wrote meanwhile is overwritten: the server refuses (412) and the next pass merges it.
// Before uploads start the state file records what is being sent, so a version found after a cut-off pass that
// holds exactly that is taken for our own, never for the phone's edit.
class ServerSync
{
public:
    using Applier = std::function<QList<Incoming::Applied>(const QList<Incoming> &)>;
    using Progress = std::function<void(int done, int total)>;

    ServerSync(const QString &dataFolder, const QString &stateFile, const ServerAccount &account,
               const std::atomic<bool> &stop);

    SyncOutcome pass(const Applier &apply, const Progress &progress);
    // Whether the address answers as a calendar with this user and password.
    static SyncOutcome check(const ServerAccount &account, const std::atomic<bool> &stop);

private:
    struct Wanted
    {
        NoteFeed::Kind kind;
        DayEvent::Published event;
    };
    struct Side
    {
        QUrl collection;
        QMap<QString, DavClient::Resource> members; // as listed at the start of the pass
    };

    bool listServer(DavClient &client, SyncOutcome &outcome);
    bool takeIn(DavClient &client, const Applier &apply, SyncOutcome &outcome);
    bool publish(DavClient &client, const Progress &progress, SyncOutcome &outcome);
    // The day's events as the month files hold them; *readMonths the months that could be read.
    std::map<QString, Wanted> wanted(QSet<QString> *readMonths) const;
    QString pathOf(NoteFeed::Kind kind, const QString &uid) const;
    bool saveState(SyncOutcome &outcome);

    QString m_dataFolder;
    QString m_stateFile;
    ServerAccount m_account;
    const std::atomic<bool> &m_stop;
    SyncState m_state;
    std::array<Side, NoteFeed::kKinds> m_sides;
    QSet<QString> m_held; // UIDs whose phone edit did not reach the notes: not uploaded this pass
};
