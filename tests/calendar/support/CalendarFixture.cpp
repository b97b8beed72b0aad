/*
 * Lays out the test folders under one root and starts calendar windows built from the fixture's
 * test doubles and any optional pieces a test has set.
 */
#include "calendar/support/CalendarFixture.h"

#include "calendar/shell/NoteSharing.h"

#include <QDir>
#include <QTest>

using namespace Qt::StringLiterals;

// An empty root means the temporary directory; m_dir is declared before m_root and m_folders, so
// it exists when its path is read.
CalendarFixture::CalendarFixture(const QDate &today, const QString &root)
    : clock(today),
      m_root(root.isEmpty() ? m_dir.path() : root), m_folders{m_root + u"/Mirelo"_s, m_root + u"/home"_s,
                                                              m_root + u"/config"_s, m_root + u"/desktop"_s}
{
    QDir().mkpath(m_folders.home);
}

std::unique_ptr<CalendarWindow> CalendarFixture::start(Shown shown)
{
    // launcherInUse, when set, takes the place of the recording launcher for this window.
    auto window = std::make_unique<CalendarWindow>(TavoServices{prompt, launcherInUse ? *launcherInUse : launcher,
                                                                clock, m_folders, printers, notifier, passwords});
    if (serverTiming)
        window->sharing().setTiming(*serverTiming);
    window->startUp();
    if (shown == Shown::No)
        return window;
    window->show();
    if (shown == Shown::Active && !QTest::qWaitForWindowActive(window.get()))
        qWarning("calendar window not active");
    return window;
}
