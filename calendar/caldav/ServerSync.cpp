/*
 * Runs one sync round between the month files in the data folder and one or two CalDAV
 * collections. listServer records each collection's members with their etags, takeIn fetches what
 * changed on the server and hands it to the applier, and publish uploads or removes the day events
 * that differ from what was last published. The three steps share m_state, which is loaded at the
 * start and saved between steps, and m_sides, the listing taken at the start, so they must run in
 * that order. A step that returns false ends the pass without stamping lastSync. check is a static
 * probe that only lists the collections and touches no state file.
 */
#include "calendar/caldav/ServerSync.h"

#include "calendar/feed/IcsImport.h"
#include "calendar/model/MonthGrid.h"
#include "calendar/model/MonthTables.h"
#include "common/FileIo.h"

#include <QDateTime>
#include <QDir>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// Uploads between two records of the state file: a cut-off pass leaves at most this many in doubt.
constexpr int kBatch = 20;
// Members asked for in one multiget.
constexpr int kFetchBatch = 100;

// Schedule comes first, then Diary; takeIn and wanted walk the kinds in this order, and index maps
// them to slots 0 and 1 of m_sides.
constexpr std::array<NoteFeed::Kind, NoteFeed::kKinds> kKinds{NoteFeed::Kind::Schedule, NoteFeed::Kind::Diary};

int index(NoteFeed::Kind kind)
{
    // Any kind other than Schedule maps to slot 1.
    return kind == NoteFeed::Kind::Schedule ? 0 : 1;
}

// Adds a trailing slash so the address names a collection: a path /cal becomes /cal/. An empty URL
// stays empty, so "no calendar" survives the call.
QUrl asCollection(QUrl url)
{
    if (!url.isEmpty() && !url.path().endsWith(u'/'))
        url.setPath(url.path() + u'/');
    return url;
}

QString fileName(const QString &path)
{
    // Gives the last path segment, so /cal/x.ics gives x.ics. With no slash, lastIndexOf gives -1
    // and the whole string is kept.
    return path.mid(path.lastIndexOf(u'/') + 1);
}

// Why an answer that came is not what was asked.
void fail(SyncOutcome &outcome, const DavClient::Answer &answer)
{
    // The status is kept in every case. A status of 0 (no HTTP answer) counts as offline, 401 and
    // 403 as refused credentials, 404 and 405 as not a calendar, and any other status as a server
    // failure.
    outcome.status = answer.status;
    if (answer.status == 0)
        outcome.failure = SyncOutcome::Failure::Offline;
    else if (answer.status == 401 || answer.status == 403)
        outcome.failure = SyncOutcome::Failure::Refused;
    else if (answer.status == 404 || answer.status == 405)
        outcome.failure = SyncOutcome::Failure::NotCalendar;
    else
        outcome.failure = SyncOutcome::Failure::Server;
}

// A listing is usable when the server answered it as a calendar collection; otherwise the outcome says why not.
bool usable(const DavClient::Listing &listing, SyncOutcome &outcome)
{
    // Anything but 207 Multi-Status is classed by fail; a 207 for something that is not a calendar
    // gives NotCalendar with the status left at 0.
    if (listing.answer.status != 207) {
        fail(outcome, listing.answer);
        return false;
    }
    if (!listing.isCalendar) {
        outcome.failure = SyncOutcome::Failure::NotCalendar;
        return false;
    }
    return true;
}

} // namespace

ServerSync::ServerSync(const QString &dataFolder, const QString &stateFile, const ServerAccount &account,
                       const std::atomic<bool> &stop)
    : m_dataFolder(dataFolder), m_stateFile(stateFile), m_account(account), m_stop(stop)
{
    // Normalised before the comparison below, so "/cal" and "/cal/" count as the same calendar,
    // and so pathOf builds member paths under a slash.
    m_account.schedule = asCollection(m_account.schedule);
    m_account.diary = asCollection(m_account.diary);
    // The same calendar named twice holds both kinds; the phone's own events are taken into the schedule only.
    if (m_account.diary == m_account.schedule)
        m_account.diary.clear();
    // Slot 0 is the schedule and slot 1 the diary; an empty diary collection makes listServer,
    // wanted and publish skip that side.
    m_sides[0].collection = m_account.schedule;
    m_sides[1].collection = m_account.diary;
}

SyncOutcome ServerSync::check(const ServerAccount &account, const std::atomic<bool> &stop)
{
    SyncOutcome outcome;
    DavClient client(account.user, account.password, stop);
    // Stops at the first collection that fails, so the outcome describes that one. Empty addresses
    // are skipped; with both empty, the outcome is a plain success with no name.
    for (const QUrl &url : {account.schedule, account.diary}) {
        if (url.isEmpty())
            continue;
        const DavClient::Listing listing = client.list(asCollection(url), 0);
        if (!usable(listing, outcome))
            return outcome;
        // The reported name is that of the first collection listed, which is the schedule's when
        // one is set.
        if (outcome.calendarName.isEmpty())
            outcome.calendarName = listing.name;
    }
    return outcome;
}

QString ServerSync::pathOf(NoteFeed::Kind kind, const QString &uid) const
{
    // Builds the collection's path plus the UID plus ".ics": collection /cal/ and UID X give
    // /cal/X.ics. This is the key publish looks up in the start-of-pass listing; takeIn turns such
    // keys back into UIDs with fileName and a four-character chop.
    return DavClient::pathOf(m_sides[index(kind)].collection) + uid + u".ics"_s;
}

bool ServerSync::saveState(SyncOutcome &outcome)
{
    QString error;
    // On failure, the outcome gets StateFile and the system's reason, and false lets the caller
    // stop.
    if (m_state.save(m_stateFile, &error))
        return true;
    outcome.failure = SyncOutcome::Failure::StateFile;
    outcome.detail = error;
    return false;
}

SyncOutcome ServerSync::pass(const Applier &apply, const Progress &progress)
{
    SyncOutcome outcome;
    m_state = SyncState::load(m_stateFile);
    const QString schedule = m_account.schedule.toString();
    const QString diary = m_account.diary.toString();
    // Another server or calendar: what was published to the old one says nothing of the new.
    if (m_state.scheduleCollection != schedule || m_state.diaryCollection != diary) {
        // Everything is dropped, taken UIDs and foreign records included, so phone events on the
        // new calendar are considered afresh.
        m_state = SyncState();
        m_state.scheduleCollection = schedule;
        m_state.diaryCollection = diary;
    }
    // Held UIDs last one pass only: a UID held before is published again this pass unless takeIn
    // holds it anew.
    m_held.clear();
    DavClient client(m_account.user, m_account.password, m_stop);
    // The short-circuit keeps the order: nothing is taken in without a full listing, and nothing
    // is published before the phone's edits are merged.
    if (!listServer(client, outcome) || !takeIn(client, apply, outcome) || !publish(client, progress, outcome))
        return outcome;
    // Only a pass whose three steps all returned true is stamped. A failure of this last save
    // stays in the outcome as StateFile.
    m_state.lastSync = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    saveState(outcome);
    return outcome;
}

bool ServerSync::listServer(DavClient &client, SyncOutcome &outcome)
{
    for (Side &side : m_sides) {
        side.members.clear();
        if (side.collection.isEmpty())
            continue;
        const DavClient::Listing listing = client.list(side.collection, 1);
        if (!usable(listing, outcome))
            return false;
        side.members = listing.members;
    }
    return true;
}

bool ServerSync::takeIn(DavClient &client, const Applier &apply, SyncOutcome &outcome)
{
    // Where each incoming item came from. It is kept parallel to incoming by index, so the
    // applier's answers, one per item in the same order, can be matched back to a path, etag and
    // UID.
    struct Source
    {
        QString path;
        QByteArray etag;
        QString uid;
        DayEvent::Read event;
    };
    QList<Incoming> incoming;
    QList<Source> sources; // one per incoming item
    for (const NoteFeed::Kind kind : kKinds) {
        Side &side = m_sides[index(kind)];
        QStringList paths;
        for (auto it = side.members.cbegin(); it != side.members.cend(); ++it) {
            QString uid = fileName(it.key());
            // Drops the four characters of the ".ics" suffix to get the UID.
            uid.chop(4);
            // One of our own day events is fetched when it is unknown here, when its etag was
            // never learned, or when the etag changed since. A phone event is fetched only while
            // its path is not yet in foreign.
            if (DayEvent::isOurs(uid)) {
                const auto item = m_state.items.constFind(uid);
                if (item == m_state.items.cend() || item->etag.isEmpty() || item->etag != it->etag)
                    paths.append(it.key());
            } else if (const auto known = m_state.foreign.find(it.key()); known != m_state.foreign.end()) {
                // A phone event is taken once; what the phone does with it later stays on the phone.
                known->etag = it->etag;
            } else {
                paths.append(it.key());
            }
        }
        // Fetched in slices of kFetchBatch, so 250 paths give fetches of 100, 100 and 50. A fetch
        // without 207 ends takeIn before the applier is called, and nothing is saved.
        for (qsizetype from = 0; from < paths.size(); from += kFetchBatch) {
            const DavClient::Listing fetched = client.fetch(side.collection, paths.mid(from, kFetchBatch));
            if (fetched.answer.status != 207) {
                fail(outcome, fetched.answer);
                return false;
            }
            for (auto it = fetched.members.cbegin(); it != fetched.members.cend(); ++it) {
                const DayEvent::Read event = DayEvent::read(it->data);
                QString uid = fileName(it.key());
                uid.chop(4);
                NoteFeed::Kind eventKind = NoteFeed::Kind::Schedule;
                QDate day;
                // isOurs also gives the kind and day carried by the UID. An unreadable event, or
                // one of our UIDs found in the other kind's collection, is skipped without any
                // record.
                if (DayEvent::isOurs(uid, &eventKind, &day)) {
                    if (!event.readable || eventKind != kind)
                        continue;
                    // operator[] creates an empty Item for a new UID; its empty published summary
                    // marks "never published".
                    SyncState::Item &item = m_state.items[uid];
                    item.href = it.key();
                    // Content equal to the merge base only teaches the etag. The non-empty summary
                    // test keeps an empty event on a never-published item from passing as
                    // agreement.
                    if (event.content == item.published.content && !item.published.content.summary.isEmpty()) {
                        item.etag = it->etag;
                    } else if (item.publishing && event.content == item.sending) {
                        // Our own upload, whose answer a cut-off pass never saw.
                        item.published.stored = item.sendingStored;
                        item.published.content = item.sending;
                        item.etag = it->etag;
                        item.publishing = false;
                    } else {
                        // Taken as false for a day with no merge base yet, so the applier is told
                        // this is a first sight rather than an edit of a known version.
                        const bool known = !item.published.content.summary.isEmpty();
                        Incoming in{Incoming::What::Edit,
                                    kind,
                                    day,
                                    item.published.stored,
                                    DayEvent::phoneStored(event.content, item.published),
                                    known,
                                    {}};
                        incoming.append(in);
                        sources.append({it.key(), it->etag, uid, event});
                    }
                    continue;
                }
                // Phone events that cannot be read, have no UID, were already taken, or carry one
                // of our own UIDs are only recorded in foreign. While their path stays listed,
                // they are never fetched again.
                if (!event.readable || event.uid.isEmpty() || m_state.taken.contains(event.uid) ||
                    DayEvent::isOurs(event.uid)) {
                    m_state.foreign.insert(it.key(), {it->etag, event.uid});
                    continue;
                }
                // Only days inside the month grid's range are kept; an event with no day in range
                // is recorded as foreign too and never retried.
                const IcsImport::Parsed parsed =
                    IcsImport::parse(it->data, MonthGrid::kFirstDate, MonthGrid::kLastDate);
                if (parsed.lines.isEmpty()) {
                    m_state.foreign.insert(it.key(), {it->etag, event.uid});
                    continue;
                }
                // One Add per day the event covers, each with the event's UID in sources: a
                // three-day event gives three items sharing one UID.
                for (auto line = parsed.lines.cbegin(); line != parsed.lines.cend(); ++line) {
                    Incoming in;
                    in.what = Incoming::What::Add;
                    in.kind = kind;
                    in.day = line.key();
                    in.lines = line.value();
                    incoming.append(in);
                    sources.append({it.key(), it->etag, event.uid, event});
                }
            }
        }
    }
    // With nothing to apply, the applier is not called; the save keeps the foreign records and
    // etags learned above.
    if (incoming.isEmpty())
        return saveState(outcome);
    const QList<Incoming::Applied> done = apply(incoming);
    // A stop, or an answer count that does not match (such as the empty list applyOnOwner gives
    // when the owner ends), drops this round unsaved, and the next pass fetches the same events
    // again.
    if (m_stop.load() || done.size() != incoming.size())
        return false;
    // One failed day fails the whole event. If days 1 and 3 applied and day 2 failed, the UID is
    // neither taken nor recorded as foreign, so the next pass offers all three days again.
    QSet<QString> addFailed;
    for (qsizetype i = 0; i < incoming.size(); ++i) {
        if (incoming[i].what == Incoming::What::Add && done[i] == Incoming::Applied::Failed)
            addFailed.insert(sources[i].uid);
    }
    for (qsizetype i = 0; i < incoming.size(); ++i) {
        const Source &source = sources[i];
        if (incoming[i].what == Incoming::What::Add) {
            // Taken only when every day of it reached the notes; the lines already added are not added twice.
            if (!addFailed.contains(source.uid)) {
                // Counted once per newly taken UID, however many days the event spans.
                if (!m_state.taken.contains(source.uid))
                    ++outcome.added;
                m_state.taken.insert(source.uid);
                m_state.foreign.insert(source.path, {source.etag, source.uid});
            }
            continue;
        }
        // A failed edit keeps the old base and etag, so the next pass fetches and offers it again,
        // and holding the UID keeps publish from overwriting or removing it meanwhile.
        if (done[i] == Incoming::Applied::Failed) {
            m_held.insert(source.uid);
            continue;
        }
        // The phone's version is now the base: what the merge made of it goes up next.
        SyncState::Item &item = m_state.items[source.uid];
        item.published.stored = incoming[i].theirs;
        item.published.content = source.event.content;
        item.etag = source.etag;
        item.publishing = false;
        // An applied edit that left the notes as they were still moves the base and etag, but is
        // not counted as merged.
        if (done[i] == Incoming::Applied::Changed)
            ++outcome.merged;
    }
    return saveState(outcome);
}

std::map<QString, ServerSync::Wanted> ServerSync::wanted(QSet<QString> *readMonths) const
{
    std::map<QString, Wanted> events;
    // Month files are named by six digits: the year from the first four, the month from the last
    // two. A month such as 00 or 13 makes an invalid date, and the file is skipped.
    static const QRegularExpression monthName(u"^\\d{6}$"_s);
    const QStringList names = QDir(m_dataFolder).entryList(QDir::Files);
    for (const QString &name : names) {
        if (!monthName.match(name).hasMatch())
            continue;
        const QDate first(name.left(4).toInt(), name.mid(4).toInt(), 1);
        const auto bytes = FileIo::readAll(m_dataFolder + u'/' + name, MonthFile::kMaxBytes);
        MonthTables tables;
        // A month that cannot be read now is left alone on the server: its events are neither sent nor removed.
        if (!first.isValid() || !bytes || !MonthFile::fromLines(MonthFile::linesOf(*bytes), tables))
            continue;
        // Only months that parsed are reported; publish removes server events only for days in
        // these months.
        readMonths->insert(name);
        for (const NoteFeed::Kind kind : kKinds) {
            if (m_sides[index(kind)].collection.isEmpty())
                continue;
            for (int d = 1; d <= first.daysInMonth(); ++d) {
                const QDate day(first.year(), first.month(), d);
                DayEvent::Published event = DayEvent::publish(kind, day, tables);
                // Days whose event would be empty get no entry, which makes an earlier published
                // event for them a removal in publish. std::map keeps the entries sorted by UID,
                // so uploads go in UID order.
                if (!event.object.isEmpty())
                    events.emplace(NoteFeed::uid(kind, day), Wanted{kind, std::move(event)});
            }
        }
    }
    return events;
}

bool ServerSync::publish(DavClient &client, const Progress &progress, SyncOutcome &outcome)
{
    QSet<QString> readMonths;
    const std::map<QString, Wanted> events = wanted(&readMonths);
    struct Step
    {
        QString uid;
        const Wanted *wanted = nullptr; // null: the note is gone here, the event goes too
    };
    QList<Step> steps;
    for (const auto &[uid, want] : events) {
        if (m_held.contains(uid))
            continue;
        const Side &side = m_sides[index(want.kind)];
        const auto item = m_state.items.constFind(uid);
        const auto member = side.members.constFind(pathOf(want.kind, uid));
        const bool onServer = member != side.members.cend();
        // Skips a day whose server version is still the one published from here and whose content
        // has not changed since.
        if (item != m_state.items.cend() && onServer && item->etag == member->etag &&
            item->published.content == want.event.content)
            continue;
        // The server holds a version this pass could not take in: it is merged first, next pass.
        if (onServer && (item == m_state.items.cend() || item->etag != member->etag))
            continue;
        // What is left is either a day missing from the server (uploaded afresh with no etag) or a
        // server copy still at our etag whose content changed here.
        steps.append({uid, &want});
    }
    // Removal candidates are our own UIDs with no wanted event and no hold, whose month was read
    // and whose side has a collection. Events of unreadable months stay on the server.
    for (auto it = m_state.items.cbegin(); it != m_state.items.cend(); ++it) {
        NoteFeed::Kind kind = NoteFeed::Kind::Schedule;
        QDate day;
        if (events.count(it.key()) || m_held.contains(it.key()) || !DayEvent::isOurs(it.key(), &kind, &day) ||
            !readMonths.contains(day.toString(u"yyyyMM"_s)) || m_sides[index(kind)].collection.isEmpty())
            continue;
        steps.append({it.key(), nullptr});
    }
    // Removals count toward the total. The 0-of-total report is sent only when there is work.
    const int total = int(steps.size());
    int done = 0;
    if (total > 0 && progress)
        progress(0, total);
    // The state is saved before and after each slice of kBatch steps, so 45 steps give slices of
    // 20, 20 and 5, and a cut-off pass loses the answers of one slice at most.
    for (qsizetype from = 0; from < steps.size(); from += kBatch) {
        const QList<Step> batch = steps.mid(from, kBatch);
        // Recorded before anything is sent: a version found later that holds this is ours.
        for (const Step &step : batch) {
            if (!step.wanted)
                continue;
            SyncState::Item &item = m_state.items[step.uid];
            item.publishing = true;
            item.sending = step.wanted->event.content;
            item.sendingStored = step.wanted->event.stored;
        }
        if (!saveState(outcome))
            return false;
        for (const Step &step : batch) {
            NoteFeed::Kind kind = NoteFeed::Kind::Schedule;
            // Every step's UID came from NoteFeed::uid or passed isOurs above, so the kind is read
            // back from it and the return value is not needed.
            DayEvent::isOurs(step.uid, &kind);
            const Side &side = m_sides[index(kind)];
            const QString path = pathOf(kind, step.uid);
            const auto member = side.members.constFind(path);
            // The etag comes from the start-of-pass listing and is handed to put and remove as the
            // version expected; an empty one means the day was not listed.
            const QByteArray etag = member == side.members.cend() ? QByteArray() : member->etag;
            const QUrl url = DavClient::urlOf(side.collection, path);
            if (!step.wanted) {
                DavClient::Answer answer;
                // With no etag, there is nothing listed to remove, so the item is only forgotten.
                // A 404 also counts as already gone.
                if (!etag.isEmpty())
                    answer = client.remove(url, etag);
                if (etag.isEmpty() || answer.ok() || answer.status == 404) {
                    m_state.items.remove(step.uid);
                    ++outcome.sent;
                } else if (answer.status == 412) {
                    outcome.again = true;
                } else {
                    fail(outcome, answer);
                    // If this save fails too, StateFile replaces the server failure in the
                    // outcome.
                    saveState(outcome);
                    return false;
                }
            } else {
                const DavClient::Answer answer = client.put(url, step.wanted->event.object, etag);
                if (answer.ok()) {
                    SyncState::Item &item = m_state.items[step.uid];
                    item.href = path;
                    item.published = step.wanted->event;
                    // The full calendar text is not kept in the state; only the stored form and
                    // content remain as the merge base.
                    item.published.object.clear();
                    // When the server names no etag, it stays empty, and the next takeIn fetches
                    // the event to learn it.
                    item.etag = answer.etag;
                    item.publishing = false;
                    ++outcome.sent;
                } else if (answer.status == 412) {
                    // Someone wrote the day since the listing: never over it; the next pass merges.
                    outcome.again = true;
                } else {
                    // The intent stays recorded: the next pass tells our upload from the phone's edit.
                    fail(outcome, answer);
                    saveState(outcome);
                    return false;
                }
            }
            // Steps refused with 412 still advance the progress, so done reaches total whenever no
            // step fails.
            ++done;
            if (progress)
                progress(done, total);
        }
        if (!saveState(outcome))
            return false;
    }
    return true;
}
