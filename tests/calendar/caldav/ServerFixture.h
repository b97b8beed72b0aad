/*
 * Gives each CalDAV test one Radicale server for the whole test program, plus a fresh pair of
 * calendars, a fresh data folder and fresh record files for each test. startServer() must run
 * first, from initTestCase(), and prepare() before each test, because pass() and the server
 * queries rely on the collections that prepare() creates. pass() runs one ServerSync pass over the
 * data folder and applies what comes in through IncomingNotes with a MonthStore as the shown
 * month, collecting the user-facing news in m_news. setNote() and note() read and write the month
 * files directly; serverEvent() and members() read the server through the phone helper and return
 * its JSON. m_stop is shared with every ServerSync the fixture builds, so a test can end a running
 * pass by setting it.
 */
#pragma once

#include "RadicaleServer.h"
#include "calendar/caldav/IncomingNotes.h"
#include "calendar/caldav/ServerSync.h"
#include "calendar/model/FieldEscape.h"
#include "calendar/model/MonthStore.h"
#include "common/DateText.h"
#include "common/FileIo.h"
#include "common/TextFile.h"
#include "support/TestDoubles.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <atomic>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

// One Radicale for a test program, fresh calendars and a fresh data folder for each test, a pass of the sync as the
// calendar runs it (the window's part played by a month store), and the phone's view of the server.
class ServerFixture
{
protected:
    // From initTestCase() and init().
    void startServer();
    void prepare();

    // The same path in every test; prepare() empties and recreates it.
    QString data() const { return m_dir.filePath(u"Mirelo_Data"_s); }
    ServerAccount account() const
    {
        // Built from the current round's collection names, so it always points at this test's
        // calendars.
        return {QUrl(m_server->collection(m_schedule)), QUrl(m_server->collection(m_diary)), RadicaleServer::kUser,
                RadicaleServer::kPassword};
    }
    // The state name picks the record file "<state>.json" in the temporary folder, so "a" and "b"
    // act as two computers sharing one data folder; passes with the same name resume from each
    // other's record.
    SyncOutcome pass(const QString &state = QStringLiteral("a"), const ServerSync::Progress &progress = {},
                     const std::function<void()> &beforeApply = {});
    void setNote(NoteFeed::Kind kind, const QDate &day, const QString &paneText);
    QString note(NoteFeed::Kind kind, const QDate &day) const;
    QString url(NoteFeed::Kind kind, const QDate &day) const
    {
        // An event's address is its collection followed by the uid NoteFeed gives the kind and
        // day, plus ".ics".
        return m_server->collection(kind == NoteFeed::Kind::Schedule ? m_schedule : m_diary) +
               NoteFeed::uid(kind, day) + u".ics"_s;
    }
    QJsonObject serverEvent(NoteFeed::Kind kind, const QDate &day) const
    {
        return QJsonDocument::fromJson(phone({u"get"_s, url(kind, day)})).object();
    }
    QJsonObject members(const QString &collection) const
    {
        return QJsonDocument::fromJson(phone({u"list"_s, m_server->collection(collection)})).object();
    }
    QByteArray monthBytes(const QString &key) const
    {
        // A missing file gives an empty array, so an absent month and an empty one compare equal.
        return FileIo::readAll(data() + u'/' + key).value_or(QByteArray());
    }

    QTemporaryDir m_dir;
    std::unique_ptr<RadicaleServer> m_server;
    // Each test has calendars of its own on the one server.
    int m_round = 0;
    QString m_schedule;
    QString m_diary;
    // What the passes' month stores found for the user (read damage, write failures).
    QList<MonthNews> m_news;
    // Handed by reference to each ServerSync; a test sets it from a progress callback to end a
    // pass early.
    std::atomic<bool> m_stop{false};
};

inline void ServerFixture::startServer()
{
    m_server = std::make_unique<RadicaleServer>();
}

inline void ServerFixture::prepare()
{
    // A test that ended a pass through m_stop must not end the next test's passes too.
    m_stop = false;
    QDir(data()).removeRecursively();
    QVERIFY(QDir().mkpath(data()));
    // Without this, a pass in the next test would start from the uploads recorded by the last one.
    QFile::remove(m_dir.filePath(u"a.json"_s));
    QFile::remove(m_dir.filePath(u"b.json"_s));
    // A test that stopped the server left it stopped.
    if (!m_server->running())
        QVERIFY(m_server->start());
    // The server keeps its collections across tests, so each round uses new names: round 3 gives
    // schedule3 and diary3.
    ++m_round;
    m_news.clear();
    m_schedule = u"schedule%1"_s.arg(m_round);
    m_diary = u"diary%1"_s.arg(m_round);
    int exit = 0;
    // Creates both collections in one call; a non-zero exit fails the test here.
    phone({u"mkcalendar"_s, m_server->collection(m_schedule), m_server->collection(m_diary)}, &exit);
    QCOMPARE(exit, 0);
}

inline SyncOutcome ServerFixture::pass(const QString &state, const ServerSync::Progress &progress,
                                       const std::function<void()> &beforeApply)
{
    // A new ServerSync each pass; only the record file carries over from one pass to the next.
    ServerSync sync(data(), m_dir.filePath(state + u".json"_s), account(), m_stop);
    MonthStore shown(data());
    // beforeApply runs after the pass has listed the server and before items are applied, so a
    // test can change the server between the listing and the uploads; the value returned from this
    // callback is the outcome's done flag.
    return sync.pass(
        [&](const QList<Incoming> &items) {
            if (beforeApply)
                beforeApply();
            const IncomingNotes::Outcome outcome = IncomingNotes::apply(items, data(), shown);
            m_news += outcome.news;
            if (outcome.failure)
                m_news.append(*outcome.failure);
            return outcome.done;
        },
        progress);
}

inline void ServerFixture::setNote(NoteFeed::Kind kind, const QDate &day, const QString &paneText)
{
    const QString path = data() + u'/' + DateText::monthKey(day);
    MonthTables tables;
    // An existing file is read first so that the other days and fields of the month are kept; a
    // missing one starts from empty tables.
    if (const auto bytes = FileIo::readAll(path))
        MonthFile::fromLines(MonthFile::linesOf(*bytes), tables);
    (kind == NoteFeed::Kind::Schedule ? tables.scheduleText : tables.diaryText)[day.day()] =
        FieldEscape::paneToStored(paneText);
    // Rewrites the whole month with the one field changed.
    QVERIFY(TextFile::writeLines(path, MonthFile::toLines(tables)));
}

inline QString ServerFixture::note(NoteFeed::Kind kind, const QDate &day) const
{
    MonthTables tables;
    if (const auto bytes = FileIo::readAll(data() + u'/' + DateText::monthKey(day)))
        MonthFile::fromLines(MonthFile::linesOf(*bytes), tables);
    // A missing month file gives empty tables, so the note reads as empty.
    return FieldEscape::storedToPane(
        (kind == NoteFeed::Kind::Schedule ? tables.scheduleText : tables.diaryText)[day.day()]);
}
