// The calendar window's feed dialog: the feed of its notes and importing other calendars' events.
#include "calendar/shell/CalendarWindow.h"

#include "calendar/feed/FeedFiles.h"
#include "calendar/shell/FeedDialog.h"
#include "platform/Launcher.h"

#include <QDir>
#include <QFileDialog>
#include <QUrl>

using namespace Qt::StringLiterals;

void CalendarWindow::openFeedDialog()
{
    // The dialog and its connections are made only on the first opening; later calls only refresh
    // and show it.
    if (!m_feedDialog) {
        // One dialog serves the schedule feed and the diary feed, each with its own file in the
        // data folder.
        m_feedDialog = new FeedDialog(FeedFiles::path(locations().dataFolder, NoteFeed::Kind::Schedule),
                                      FeedFiles::path(locations().dataFolder, NoteFeed::Kind::Diary), this);
        connect(m_feedDialog, &FeedDialog::feedToggled, &m_control, &CalendarController::setFeedOn);
        connect(&m_control, &CalendarController::feedStateChanged, m_feedDialog, &FeedDialog::setState);
        connect(m_feedDialog, &FeedDialog::openFolderAsked, this, [this] {
            // The folder is created first, so opening it works before any feed has been written.
            QDir().mkpath(FeedFiles::folder(locations().dataFolder));
            m_services.launcher.openUrl(QUrl::fromLocalFile(FeedFiles::folder(locations().dataFolder)));
        });
        connect(m_feedDialog, &FeedDialog::serverAsked, this, &CalendarWindow::openServerDialog);
        connect(m_feedDialog, &FeedDialog::importAsked, this, [this] {
            const QString path =
                QFileDialog::getOpenFileName(m_feedDialog, u"取り込むカレンダーファイル"_s, m_services.folders.home,
                                             u"カレンダーファイル (*.ics *.ical *.ifb);;すべてのファイル (*)"_s);
            // An empty path means the file dialog was cancelled.
            if (!path.isEmpty())
                importFile(path);
        });
    }
    // The on state and the feed's state are refreshed at every opening.
    m_feedDialog->setFeedOn(m_control.feedOn());
    m_feedDialog->setState(m_control.feedState());
    m_feedDialog->show();
    m_feedDialog->raise();
    m_feedDialog->activateWindow();
}
