// The calendar window's part in the feed of its notes and in importing other calendars' events.
#include "calendar/shell/CalendarWindow.h"

#include "calendar/feed/FeedUpdater.h"
#include "calendar/feed/IcsImport.h"
#include "calendar/feed/NoteImport.h"
#include "calendar/model/MonthGrid.h"
#include "calendar/shell/FeedDialog.h"
#include "calendar/widgets/NoteEdit.h"
#include "common/FileIo.h"
#include "common/FileWatch.h"
#include "platform/Launcher.h"
#include "platform/Prompt.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTime>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

const QString kFeedFailed = u"スマホ用のカレンダーファイルを書き出せませんでした。\n%1"_s;
// An export of years of events is a few megabytes; far beyond is no calendar export.
constexpr qint64 kMaxImportBytes = qint64{64} * 1024 * 1024;

QString monthName(const QString &key)
{
    return u"%1年%2月"_s.arg(key.left(4)).arg(key.mid(4, 2).toInt());
}

} // namespace

void CalendarWindow::startFeed()
{
    if (!m_feedOn || m_feed)
        return;
    m_feed = new FeedUpdater(m_locations.dataFolder, this);
    connect(m_feed, &FeedUpdater::updated, this, &CalendarWindow::feedUpdated);
    // A feed or a conflict copy of it that the sync engine brings is looked at like an arriving month.
    if (m_diskWatch && QDir().mkpath(FeedFiles::folder(m_locations.dataFolder)))
        m_diskWatch->addFolder(FeedFiles::folder(m_locations.dataFolder));
    // A write of the feed cut short by a kill left its temporary file there, as a save does beside the months.
    FileIo::removeLeftovers(FeedFiles::folder(m_locations.dataFolder));
    // Months may have changed while the calendar was closed.
    m_feed->request();
}

void CalendarWindow::feedAfterSave()
{
    serverAfterSave();
    if (m_feed)
        m_feed->request();
}

void CalendarWindow::finishFeed()
{
    if (!m_feed)
        return;
    // The last save reaches the feed before the program ends.
    m_feed->request();
    m_feed->finish();
}

void CalendarWindow::setFeedOn(bool on)
{
    m_feedOn = on;
    if (on) {
        startFeed();
        return;
    }
    if (m_feed) {
        m_feed->finish();
        delete m_feed;
        m_feed = nullptr;
    }
    // Off means no copy of the notes is left where a shared link may reach it.
    for (const NoteFeed::Kind kind : {NoteFeed::Kind::Schedule, NoteFeed::Kind::Diary}) {
        QFile file(FeedFiles::path(m_locations.dataFolder, kind));
        if (file.exists() && !file.remove()) {
            m_services.prompt.tell(kCaption,
                                   u"カレンダーファイル %1 を削除できませんでした。\n%2"_s.arg(
                                       QDir::toNativeSeparators(file.fileName()), file.errorString()),
                                   BoxIcon::Warning);
        }
    }
    m_feedState.clear();
    m_feedFailureTold.clear();
    if (m_feedDialog)
        m_feedDialog->setState(m_feedState);
}

void CalendarWindow::feedUpdated(bool failed, const QString &reason, int)
{
    if (!m_feed)
        return;
    if (failed) {
        m_feedState = kFeedFailed.arg(reason);
        // A folder that cannot be written fails every save alike; the user hears it once.
        if (reason != m_feedFailureTold) {
            m_feedFailureTold = reason;
            m_services.prompt.tell(kCaption, m_feedState, BoxIcon::Warning);
        }
    } else {
        m_feedFailureTold.clear();
        m_feedState = u"最新の内容を書き出してあります（%1 に確認）"_s.arg(QTime::currentTime().toString(u"H:mm:ss"_s));
    }
    if (m_feedDialog)
        m_feedDialog->setState(m_feedState);
}

void CalendarWindow::openFeedDialog()
{
    if (!m_feedDialog) {
        m_feedDialog = new FeedDialog(FeedFiles::path(m_locations.dataFolder, NoteFeed::Kind::Schedule),
                                      FeedFiles::path(m_locations.dataFolder, NoteFeed::Kind::Diary), this);
        connect(m_feedDialog, &FeedDialog::feedToggled, this, &CalendarWindow::setFeedOn);
        connect(m_feedDialog, &FeedDialog::openFolderAsked, this, [this] {
            QDir().mkpath(FeedFiles::folder(m_locations.dataFolder));
            m_services.launcher.openUrl(QUrl::fromLocalFile(FeedFiles::folder(m_locations.dataFolder)));
        });
        connect(m_feedDialog, &FeedDialog::serverAsked, this, &CalendarWindow::openServerDialog);
        connect(m_feedDialog, &FeedDialog::importAsked, this, [this] {
            const QString path =
                QFileDialog::getOpenFileName(m_feedDialog, u"取り込むカレンダーファイル"_s, m_services.folders.home,
                                             u"カレンダーファイル (*.ics *.ical *.ifb);;すべてのファイル (*)"_s);
            if (!path.isEmpty())
                importFile(path);
        });
    }
    m_feedDialog->setFeedOn(m_feedOn);
    m_feedDialog->setState(m_feedState);
    m_feedDialog->show();
    m_feedDialog->raise();
    m_feedDialog->activateWindow();
}

void CalendarWindow::importFile(const QString &path)
{
    if (!m_store)
        return;
    QString error;
    const std::optional<QByteArray> bytes = FileIo::readAll(path, kMaxImportBytes, &error);
    if (!bytes) {
        m_services.prompt.tell(kCaption, error, BoxIcon::Warning);
        return;
    }
    const IcsImport::Parsed parsed = IcsImport::parse(*bytes, MonthGrid::kFirstDate, MonthGrid::kLastDate);
    if (!parsed.readable) {
        m_services.prompt.tell(kCaption,
                               u"%1 はiCalendar形式（.ics）のカレンダーファイルとして読めませんでした。"_s.arg(
                                   QDir::toNativeSeparators(path)),
                               BoxIcon::Warning);
        return;
    }
    // The panes' text is part of the shown month: what the import adds comes after it.
    m_store->storePanes(m_notes[0]->noteText(), m_notes[1]->noteText());
    const NoteImport::Preview preview = NoteImport::preview(parsed, m_locations.dataFolder, *m_store);
    if (preview.lines == 0) {
        m_services.prompt.tell(kCaption,
                               parsed.events == 0 ? u"このファイルには、取り込める予定がありません。"_s
                                                  : u"このファイルの予定は、すべて取り込み済みです。"_s,
                               BoxIcon::Information);
        return;
    }
    const QString range = preview.months.size() == 1 ? monthName(preview.months.constFirst())
                                                     : monthName(preview.months.constFirst()) + u"〜"_s +
                                                           monthName(preview.months.constLast());
    const QString question = u"%1件の予定を取り込みます。\n%2の%3日の予定に、合わせて%4行を加えます。"
                             u"\n\n取り込みますか？"_s.arg(parsed.events)
                                 .arg(range)
                                 .arg(preview.days)
                                 .arg(preview.lines);
    if (m_services.prompt.ask({kCaption, question, BoxIcon::Question, BoxButtons::YesNo, BoxAnswer::Yes}) !=
        BoxAnswer::Yes)
        return;
    const NoteImport::Outcome outcome =
        NoteImport::apply(parsed, m_locations.dataFolder, *m_store, m_services.prompt, kCaption);
    showStoredNotes();
    feedAfterSave();
    QString done = u"%1日の予定に、%2行を加えました。"_s.arg(outcome.days).arg(outcome.lines);
    if (!outcome.failedMonths.isEmpty()) {
        QStringList names;
        for (const QString &key : outcome.failedMonths)
            names << monthName(key);
        done += u"\n次の月には加えていません: "_s + names.join(u"、"_s);
    }
    m_services.prompt.tell(kCaption, done, outcome.failedMonths.isEmpty() ? BoxIcon::Information : BoxIcon::Warning);
}
