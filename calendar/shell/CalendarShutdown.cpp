/*
 * Runs the calendar's end once. request marks a pending system end before asking the deferral,
 * causeNow reads that mark to choose System or User, and shutDown saves by the chosen route
 * between the Steps callbacks. Until started has run, shutDown returns true without saving
 * anything. m_closing and m_over feed takesTyping and isOver.
 */
#include "calendar/shell/CalendarShutdown.h"

#include "calendar/control/ClosingSave.h"
#include "calendar/control/MonthNewsText.h"
#include "calendar/model/MonthStore.h"
#include "common/RescueFile.h"
#include "platform/Prompt.h"
#include "platform/RuntimeFolder.h"
#include "platform/ShutdownRule.h"

CalendarShutdown::CalendarShutdown(Prompt &prompt, QString messageTitle, Steps steps)
    : m_prompt(prompt), m_title(std::move(messageTitle)), m_steps(std::move(steps))
{}

void CalendarShutdown::prepareRescue(const QString &appDataFolder, const QString &dataFolder)
{
    RescueFile::prepare(appDataFolder, dataFolder, RuntimeFolder::path());
}

void CalendarShutdown::started(MonthStore &store, const QString &appDataFolder)
{
    m_store = &store;
    m_appDataFolder = appDataFolder;
}

void CalendarShutdown::tellRescued()
{
    const QStringList rescued = RescueFile::takeUntold(m_appDataFolder);
    if (!rescued.isEmpty())
        m_prompt.tell(m_title, RescueFile::notice(rescued), BoxIcon::Warning);
}

bool CalendarShutdown::request()
{
    // The mark is set first, so a close that follows a deferred start-up still reads as the
    // system's.
    ShutdownRule::setPending();
    m_deferral.request();
    return !m_deferral.deferring();
}

CalendarShutdown::Cause CalendarShutdown::causeNow()
{
    return ShutdownRule::pending() ? Cause::System : Cause::User;
}

bool CalendarShutdown::saveTelling()
{
    const MonthOutcome saved = m_store->save();
    MonthNewsText::tell(m_prompt, m_title, saved.news);
    return saved.kept;
}

bool CalendarShutdown::shutDown(Cause cause)
{
    // A second call, or a call before started, lets the window close without saving again.
    if (m_over || !m_store)
        return true;
    // Set before takePanes, so takesTyping is already false while the panes' notes go into the
    // month.
    m_closing = true;
    m_steps.stopRefill();
    m_steps.saveSettings();
    m_steps.takePanes();
    // A user close saves through ClosingSave; a system end uses saveTelling, which shows the news
    // but asks nothing.
    const bool saved = cause == Cause::User
                           ? ClosingSave::saveForUserClose(*m_store, m_prompt, m_title, m_appDataFolder)
                           : saveTelling();
    if (!saved) {
        if (cause == Cause::User) {
            // The user can still copy the notes or free some room and close again.
            m_closing = false;
            m_steps.resumeRefill();
            return false;
        }
        // The month's lines go to a rescue file under its month key, which prepareRescue and
        // tellRescued handle on the next run.
        RescueFile::saveOrLog(m_appDataFolder, m_store->monthKey(), MonthFile::toLines(m_store->tables()));
    }
    m_over = true;
    m_steps.finish();
    return true;
}
