#pragma once

#include "calendar/caldav/Incoming.h"
#include "calendar/control/MonthConflictCopies.h"
#include "calendar/model/MonthStore.h"
#include "calendar/model/StoredDay.h"
#include "common/DataLocations.h"
#include "subpagefiles/SubPageFolder.h"

#include <QDate>
#include <QDeadlineTimer>
#include <QObject>

#include <functional>
#include <memory>

class Clock;
class DayView;
class FeedUpdater;
class FileWatch;
class Launcher;
class Prompt;
class TypingSaver;

// What the calendar does, apart from showing it: the shown day and its month (saved before any step), following the
// data folder when another computer writes it, the typing pause's save, the sub-pages of the day, the feed of the
// notes and importing other calendars' events. The window shows and wires; tests drive this without one.
class CalendarController : public QObject
{
    Q_OBJECT
public:
    struct Services
    {
        Prompt &prompt;
        Launcher &launcher;
        Clock &clock;
        QString title; // of the boxes
        // False once the shutdown's own saving has begun: typing is no longer saved on the way.
        std::function<bool()> takesTyping = [] { return true; };
    };

    CalendarController(Services services, DayView &view, QObject *parent = nullptr);
    ~CalendarController() override;

    // The data folders are ready: the store, the sub-page folder and the watch on the data start.
    void start(const DataLocations &locations);
    bool isStarted() const { return m_store != nullptr; }
    MonthStore &store() { return *m_store; }
    const MonthStore &store() const { return *m_store; }
    const DataLocations &locations() const { return m_locations; }

    // The day shown: the store holds it, so a step that could not leave its month leaves it where it was.
    QDate currentDate() const;
    // The current day in sub-page names, "2026年12月12日".
    const QString &dayPattern() const { return m_dayPattern; }
    // Steps to the date: the panes' notes go into the month, a month being left is written first, and the view
    // shows the day. A month that cannot be written is not left: its notes exist nowhere else.
    void selectDay(const QDate &date);
    // Writes the month when the panes hold something not yet on disk.
    void saveTyped();
    // An edit in a pane: the month is saved once typing pauses.
    void typed();
    // The data folder changed on disk: takes another computer's notes when nothing is typed, offers conflict copies.
    void followDisk();
    // A day's notes as the calendar holds them now: the panes and the loaded month, else its file.
    StoredDay::Notes notesOf(const QDate &date) const;

    // The day's sub-pages as the folder holds them now.
    const SubPageFolder &subPages() const { return m_subPages; }
    void rereadSubPages() { m_subPages.reread(); }
    // Opens the page in its editor, or brings its open editor forward. Asking for the editor's window does not wait
    // here: the answer comes through the event loop, and subPageHandled() says when it is through.
    void openSubPage(const QString &name);
    // An entry of the day's list: its file may have been renamed or removed on another computer since the list was
    // read; such an entry is not opened as a new page.
    void openListedSubPage(const QString &name);
    QString findSubPage(const QString &dayPattern, const QString &title) const;
    void addSubPage();

    // The calendar file of the notes that phones and other calendars read, kept beside the data; on by default.
    // At start-up, as the settings chose it.
    void startFeed(bool on);
    // Switched by the user: off removes the feed files.
    void setFeedOn(bool on);
    bool feedOn() const { return m_feedOn; }
    // The last look at the feed, in words.
    const QString &feedState() const { return m_feedState; }
    // A month may have been written: the feed follows in the background, and monthsWritten() lets the window's
    // server sync follow too.
    void requestFeed();
    // Waits for the feed to take the last save.
    void finishFeed();
    // Adds another calendar's events (an .ics file) to the schedule after showing what would change.
    void importFile(const QString &path);
    // What the server brought, into the months as typing reaches them (the panes' words are merged with it);
    // nothing once the shutdown's saving has begun. A month that could not be written is left to the caller to
    // say, in failure.
    struct Taken
    {
        QList<Incoming::Applied> done;
        QString failure;
    };
    Taken takeIncoming(const QList<Incoming> &items);

Q_SIGNALS:
    void feedStateChanged(const QString &state);
    // A month may have been written or may have arrived: what else publishes the notes (the server sync) follows.
    void monthsWritten();
    // The data folder was followed: an earlier year's month may be what arrived.
    void diskFollowed();
    // An opening of a sub-page is through: its editor started or came forward, or the user was told why not.
    void subPageHandled();

private:
    // Starts the page's editor once no editor holds its title any more, looking again until the deadline.
    void openWhenLetGo(const QString &name, const QDeadlineTimer &deadline);
    void startEditor(const QString &name);
    void runFeed();
    void feedUpdated(bool failed, const QString &reason);
    void tell(const QList<MonthNews> &news);

    Services m_services;
    DayView &m_view;
    DataLocations m_locations;
    std::unique_ptr<MonthStore> m_store;
    std::unique_ptr<MonthConflictCopies> m_conflictCopies;
    FileWatch *m_diskWatch = nullptr; // the data folder, the Sub folder and the shown month file
    TypingSaver *m_typingSaver = nullptr;
    SubPageFolder m_subPages; // read once per step
    QString m_dayPattern;
    bool m_feedOn = true;
    FeedUpdater *m_feed = nullptr; // while the feed is on
    QString m_feedState;
    QString m_feedFailureTold; // the reason already told, so a lasting failure is told once
};
