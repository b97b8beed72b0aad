// The controller's part in the feed of the notes, in importing other calendars' events and in taking what the
// server brings.
#include "calendar/control/CalendarController.h"

#include "calendar/caldav/IncomingNotes.h"
#include "calendar/control/DayView.h"
#include "calendar/control/MonthNewsText.h"
#include "calendar/feed/FeedUpdater.h"
#include "calendar/feed/IcsImport.h"
#include "calendar/feed/NoteImport.h"
#include "calendar/model/MonthGrid.h"
#include "common/DateText.h"
#include "common/FileIo.h"
#include "common/FileWatch.h"
#include "platform/Prompt.h"

#include <QDir>
#include <QFile>
#include <QTime>

using namespace Qt::StringLiterals;

namespace {

const QString kFeedFailed = u"スマホ用のカレンダーファイルを書き出せませんでした。\n%1"_s;
// An export of years of events is a few megabytes; far beyond is no calendar export.
constexpr qint64 kMaxImportBytes = qint64{64} * 1024 * 1024;

} // namespace

void CalendarController::startFeed(bool on)
{
    m_feedOn = on;
    runFeed();
}

void CalendarController::runFeed()
{
    if (!m_feedOn || m_feed)
        return;
    m_feed = new FeedUpdater(m_locations.dataFolder, this);
    connect(m_feed, &FeedUpdater::updated, this,
            [this](bool failed, const QString &reason, int) { feedUpdated(failed, reason); });
    // A feed or a conflict copy of it that the sync engine brings is looked at like an arriving month.
    if (m_diskWatch && QDir().mkpath(FeedFiles::folder(m_locations.dataFolder)))
        m_diskWatch->addFolder(FeedFiles::folder(m_locations.dataFolder));
    // A write of the feed cut short by a kill left its temporary file there, as a save does beside the months.
    FileIo::removeLeftovers(FeedFiles::folder(m_locations.dataFolder));
    // Months may have changed while the calendar was closed.
    m_feed->request();
}

void CalendarController::requestFeed()
{
    Q_EMIT monthsWritten();
    if (m_feed)
        m_feed->request();
}

void CalendarController::finishFeed()
{
    if (!m_feed)
        return;
    // The last save reaches the feed before the program ends.
    m_feed->request();
    m_feed->finish();
}

void CalendarController::setFeedOn(bool on)
{
    m_feedOn = on;
    if (on) {
        runFeed();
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
            m_services.prompt.tell(m_services.title,
                                   u"カレンダーファイル %1 を削除できませんでした。\n%2"_s.arg(
                                       QDir::toNativeSeparators(file.fileName()), file.errorString()),
                                   BoxIcon::Warning);
        }
    }
    m_feedState.clear();
    m_feedFailureTold.clear();
    Q_EMIT feedStateChanged(m_feedState);
}

void CalendarController::feedUpdated(bool failed, const QString &reason)
{
    if (!m_feed)
        return;
    if (failed) {
        m_feedState = kFeedFailed.arg(reason);
        // A folder that cannot be written fails every save alike; the user hears it once.
        if (reason != m_feedFailureTold) {
            m_feedFailureTold = reason;
            m_services.prompt.tell(m_services.title, m_feedState, BoxIcon::Warning);
        }
    } else {
        m_feedFailureTold.clear();
        m_feedState = u"最新の内容を書き出してあります（%1 に確認）"_s.arg(QTime::currentTime().toString(u"H:mm:ss"_s));
    }
    Q_EMIT feedStateChanged(m_feedState);
}

void CalendarController::importFile(const QString &path)
{
    if (!m_store)
        return;
    Prompt &prompt = m_services.prompt;
    const QString &title = m_services.title;
    QString error;
    const std::optional<QByteArray> bytes = FileIo::readAll(path, kMaxImportBytes, &error);
    if (!bytes) {
        prompt.tell(title, error, BoxIcon::Warning);
        return;
    }
    const IcsImport::Parsed parsed = IcsImport::parse(*bytes, MonthGrid::kFirstDate, MonthGrid::kLastDate);
    if (!parsed.readable) {
        prompt.tell(title,
                    u"%1 はiCalendar形式（.ics）のカレンダーファイルとして読めませんでした。"_s.arg(
                        QDir::toNativeSeparators(path)),
                    BoxIcon::Warning);
        return;
    }
    // The panes' text is part of the shown month: what the import adds comes after it.
    m_store->storePanes(m_view.schedulePane(), m_view.diaryPane());
    const NoteImport::Preview preview = NoteImport::preview(parsed, m_locations.dataFolder, *m_store);
    if (preview.lines == 0) {
        prompt.tell(title,
                    parsed.events == 0 ? u"このファイルには、取り込める予定がありません。"_s
                                       : u"このファイルの予定は、すべて取り込み済みです。"_s,
                    BoxIcon::Information);
        return;
    }
    const QString range = preview.months.size() == 1 ? MonthNewsText::monthName(preview.months.constFirst())
                                                     : MonthNewsText::monthName(preview.months.constFirst()) + u"〜"_s +
                                                           MonthNewsText::monthName(preview.months.constLast());
    const QString question = u"%1件の予定を取り込みます。\n%2の%3日の予定に、合わせて%4行を加えます。"
                             u"\n\n取り込みますか？"_s.arg(parsed.events)
                                 .arg(range)
                                 .arg(preview.days)
                                 .arg(preview.lines);
    if (prompt.ask({title, question, BoxIcon::Question, BoxButtons::YesNo, BoxAnswer::Yes}) != BoxAnswer::Yes)
        return;
    const NoteImport::Outcome outcome = NoteImport::apply(parsed, m_locations.dataFolder, *m_store,
                                                          [this](const QList<MonthNews> &news) { tell(news); });
    m_view.showStoredNotes();
    requestFeed();
    QString done = u"%1日の予定に、%2行を加えました。"_s.arg(outcome.days).arg(outcome.lines);
    if (!outcome.failedMonths.isEmpty()) {
        QStringList names;
        for (const QString &key : outcome.failedMonths)
            names << MonthNewsText::monthName(key);
        done += u"\n次の月には加えていません: "_s + names.join(u"、"_s);
    }
    prompt.tell(title, done, outcome.failedMonths.isEmpty() ? BoxIcon::Information : BoxIcon::Warning);
}

CalendarController::Taken CalendarController::takeIncoming(const QList<Incoming> &items)
{
    if (!isStarted() || !m_services.takesTyping())
        return {};
    // What the panes hold is part of the shown month: the phone's words are merged with it.
    m_store->storePanes(m_view.schedulePane(), m_view.diaryPane());
    const IncomingNotes::Outcome outcome = IncomingNotes::apply(items, m_locations.dataFolder, *m_store);
    bool shownChanged = false;
    for (const QDate &day : outcome.changed)
        shownChanged = shownChanged || DateText::monthKey(day) == m_store->monthKey();
    if (shownChanged)
        m_view.showStoredNotes();
    if (!outcome.changed.isEmpty())
        requestFeed();
    tell(outcome.news);
    return {outcome.done, outcome.failure ? MonthNewsText::writeFailed(*outcome.failure) : QString()};
}
