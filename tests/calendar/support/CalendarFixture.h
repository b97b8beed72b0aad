#pragma once

#include "calendar/caldav/SyncWorker.h"
#include "calendar/shell/CalendarWindow.h"
#include "support/TestDoubles.h"

#include <QTemporaryDir>

#include <memory>
#include <optional>

class Notifier;
class Passwords;
class PrinterSystem;

// A calendar window on fresh folders in a temporary directory, with stand-ins for the prompt, the launcher and
// the clock. The folders are there and empty; a test writes what it needs before start().
class CalendarFixture
{
public:
    explicit CalendarFixture(const QDate &today = QDate(2026, 12, 12)) : CalendarFixture(today, QString()) {}
    // The folders under the given root (a small disk, say) instead of a temporary directory.
    CalendarFixture(const QDate &today, const QString &root);
    CalendarFixture(const CalendarFixture &) = delete;
    CalendarFixture &operator=(const CalendarFixture &) = delete;

    // <root>/Mirelo (program), <root>/home, <root>/config and <root>/desktop.
    const SystemFolders &folders() const { return m_folders; }
    QString root() const { return m_root; }
    QString home(const QString &relative) const { return m_folders.home + u'/' + relative; }
    // The calendar's own configuration folder.
    QString appData(const QString &relative) const { return m_folders.config + QStringLiteral("/Mirelo/") + relative; }

    enum class Shown { No, Visible, Active };
    // A new window through its start-up, shown (and active) when asked. It must go before the fixture does.
    std::unique_ptr<CalendarWindow> start(Shown shown = Shown::Visible);

    ScriptedPrompt prompt;
    RecordingLauncher launcher;
    FixedClock clock;
    Launcher *launcherInUse = nullptr;              // another launcher than the recording one
    PrinterSystem *printers = nullptr;              // the fake printers, when the test hands in some
    Notifier *notifier = nullptr;                   // the notices' way to the desktop, when the test hands in one
    Passwords *passwords = nullptr;                 // the server's password, when the test keeps it
    std::optional<SyncWorker::Timing> serverTiming; // passes with the server sooner than a user has them

private:
    QTemporaryDir m_dir;
    QString m_root;
    SystemFolders m_folders;
};
