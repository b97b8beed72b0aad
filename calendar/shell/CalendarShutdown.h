#pragma once

#include "platform/ShutdownRule.h"

#include <QString>

#include <functional>

class MonthStore;
class Prompt;

// How the calendar ends: everything is saved once, whoever ends it. A close by the user is refused when the notes
// could not be saved (after the message), so they are not lost; an end by the system (signal, end of session,
// lost display) rescues them into a file instead, and the next start tells about it.
class CalendarShutdown
{
public:
    enum class Cause { User, System };

    // What the window does on the way out, around the saving of the month.
    struct Steps
    {
        std::function<void()> stopRefill; // the refill after start-up must not run while the month is saved
        std::function<void()> resumeRefill;
        std::function<void()> saveSettings;
        std::function<void()> takePanes; // the panes' notes into the month
        std::function<void()> finish;    // once saved: the remote keys and the autostart entry
    };

    CalendarShutdown(Prompt &prompt, QString messageTitle, Steps steps);

    // Rescue files left by a run that could not save are put in place before anything else is read.
    static void prepareRescue(const QString &appDataFolder, const QString &dataFolder);
    // Start-up runs inside this: a request that comes meanwhile closes its boxes and waits for it to return, and
    // the caller then ends the program.
    ShutdownDeferral::Scope startingUp() { return ShutdownDeferral::Scope(m_deferral); }
    // From here on there is a month to save.
    void started(MonthStore &store, const QString &appDataFolder);
    // Tells about the notes an earlier run had to rescue.
    void tellRescued();

    // A signal asks the program to end. True when the window should close now; during start-up the caller ends
    // the program once the start-up is through.
    bool request();
    // The cause of a close happening now: the system's when it asked for the end.
    static Cause causeNow();
    // Saves and ends once; false when the window must stay open.
    bool shutDown(Cause cause);

    bool isOver() const { return m_over; }
    // Typing is saved while the window runs, not once the shutdown's own saving has begun.
    bool takesTyping() const { return !m_over && !m_closing; }

private:
    // Saves the month, telling what went wrong; false when typed notes are not on disk.
    bool saveTelling();

    Prompt &m_prompt;
    QString m_title;
    Steps m_steps;
    MonthStore *m_store = nullptr; // null until started
    QString m_appDataFolder;
    ShutdownDeferral m_deferral{[] {}};
    bool m_closing = false;
    bool m_over = false;
};
