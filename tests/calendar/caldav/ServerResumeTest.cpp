#include "ServerFixture.h"

#include <QThread>

// A pass cut short by the server going away, by the program's end or by a kill, and resumed; two calendars on one
// data folder and one account; the connection check.
class ServerResumeTest : public QObject, protected ServerFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { startServer(); }
    void init() { prepare(); }
    void cutShortPassResumes_data();
    void cutShortPassResumes();
    void twoCalendarsOnOneFolderPublishOnce();
    void checkSaysWhatIsWrong_data();
    void checkSaysWhatIsWrong();
};

void ServerResumeTest::cutShortPassResumes_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("the server goes away") << u"server"_s;
    QTest::newRow("the program ends") << u"end"_s;
    QTest::newRow("the program is killed before it records its uploads") << u"kill"_s;
}

void ServerResumeTest::cutShortPassResumes()
{
    QFETCH(QString, how);
    using enum NoteFeed::Kind;
    const QDate first(2026, 11, 20);
    constexpr int kDays = 30;
    for (int i = 0; i < kDays; ++i)
        setNote(Schedule, first.addDays(i), u"メモ %1\n二行目"_s.arg(i));
    const QString stateFile = m_dir.filePath(u"a.json"_s);
    const QString recorded = m_dir.filePath(u"recorded.json"_s);
    QFile::remove(recorded);
    QList<int> seen;
    const SyncOutcome cut = pass(u"a"_s, [&](int done, int total) {
        seen.append(done);
        QCOMPARE(total, kDays);
        if (done == 21) {
            // The record as it stands while the second batch is being sent.
            QVERIFY(FileIo::copy(stateFile, recorded));
        } else if (done == 25) {
            if (how == u"server"_s)
                m_server->stop();
            else
                m_stop = true;
        }
    });
    QVERIFY(cut.failure != SyncOutcome::Failure::None);
    QVERIFY(seen.contains(25) && !seen.contains(kDays));
    if (how == u"kill"_s) {
        QFile::remove(stateFile);
        QVERIFY(QFile::rename(recorded, stateFile));
    }
    if (how == u"server"_s)
        QVERIFY(m_server->start());
    m_stop = false;
    // A day that went up unrecorded is changed here before the next run: it must go up as typed here, not be
    // merged with its own earlier upload as if the phone had written it.
    const QDate changed = first.addDays(22);
    setNote(Schedule, changed, u"メモ 22"_s);
    const QByteArray november = monthBytes(u"202611"_s);
    const QByteArray december = monthBytes(u"202612"_s);

    const SyncOutcome resumed = pass();
    QCOMPARE(resumed.failure, SyncOutcome::Failure::None);
    QCOMPARE(resumed.merged, 0);
    QCOMPARE(monthBytes(u"202611"_s), november);
    QCOMPARE(monthBytes(u"202612"_s), december);
    QCOMPARE(members(m_schedule).size(), kDays);
    QCOMPARE(serverEvent(Schedule, changed).value(u"description"_s).toString(), u"メモ 22"_s);
    QCOMPARE(serverEvent(Schedule, first.addDays(kDays - 1)).value(u"description"_s).toString(),
             u"メモ %1\n二行目"_s.arg(kDays - 1));
    QCOMPARE(pass().sent, 0);
}

void ServerResumeTest::twoCalendarsOnOneFolderPublishOnce()
{
    using enum NoteFeed::Kind;
    const QDate day(2026, 12, 20);
    for (int i = 0; i < 10; ++i)
        setNote(Schedule, day.addDays(i), u"予定 %1"_s.arg(i));
    setNote(Diary, day, u"日記"_s);
    QCOMPARE(pass(u"a"_s).sent, 11);
    const QByteArray december = monthBytes(u"202612"_s);
    // The second computer finds its notes there already.
    SyncOutcome other = pass(u"b"_s);
    QCOMPARE(other.failure, SyncOutcome::Failure::None);
    QCOMPARE(other.sent, 0);
    QCOMPARE(other.merged, 0);
    QCOMPARE(monthBytes(u"202612"_s), december);

    // A change reaches both through the synced folder: one uploads it, the other finds it uploaded.
    setNote(Schedule, day, u"予定 0\n追記"_s);
    QCOMPARE(pass(u"a"_s).sent, 1);
    other = pass(u"b"_s);
    QCOMPARE(other.sent, 0);
    QCOMPARE(other.merged, 0);

    // Both at once: each day goes up once, and neither takes the other's upload for the phone's edit.
    for (int i = 1; i < 10; ++i)
        setNote(Schedule, day.addDays(i), u"予定 %1 変更"_s.arg(i));
    const QByteArray changed = monthBytes(u"202612"_s) + monthBytes(u"202701"_s);
    SyncOutcome a;
    SyncOutcome b;
    std::unique_ptr<QThread> first(QThread::create([&] { a = pass(u"a"_s); }));
    std::unique_ptr<QThread> second(QThread::create([&] { b = pass(u"b"_s); }));
    first->start();
    second->start();
    QVERIFY(first->wait(60000) && second->wait(60000));
    int sent = a.sent + b.sent;
    for (int round = 0; round < 3 && (a.again || b.again); ++round) {
        a = pass(u"a"_s);
        b = pass(u"b"_s);
        sent += a.sent + b.sent;
        QCOMPARE(a.merged + b.merged, 0);
    }
    QCOMPARE(sent, 9);
    QCOMPARE(monthBytes(u"202612"_s) + monthBytes(u"202701"_s), changed);
    QCOMPARE(pass(u"a"_s).sent + pass(u"b"_s).sent, 0);
    QCOMPARE(serverEvent(Schedule, day.addDays(9)).value(u"description"_s).toString(), u"予定 9 変更"_s);
}

void ServerResumeTest::checkSaysWhatIsWrong_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("password");
    QTest::addColumn<SyncOutcome::Failure>("failure");
    QTest::newRow("all well") << m_schedule << RadicaleServer::kPassword << SyncOutcome::Failure::None;
    QTest::newRow("wrong password") << m_schedule << u"違う"_s << SyncOutcome::Failure::Refused;
    QTest::newRow("no such calendar") << u"nothing"_s << RadicaleServer::kPassword << SyncOutcome::Failure::NotCalendar;
    QTest::newRow("the user's folder, not a calendar")
        << QString() << RadicaleServer::kPassword << SyncOutcome::Failure::NotCalendar;
    QTest::newRow("no server") << u"offline"_s << RadicaleServer::kPassword << SyncOutcome::Failure::Offline;
}

void ServerResumeTest::checkSaysWhatIsWrong()
{
    QFETCH(QString, where);
    QFETCH(QString, password);
    QFETCH(SyncOutcome::Failure, failure);
    ServerAccount account = this->account();
    account.password = password;
    account.diary.clear();
    if (where == u"offline"_s)
        m_server->stop();
    else if (where.isEmpty())
        account.schedule = QUrl(m_server->base() + RadicaleServer::kUser + u'/');
    else
        account.schedule = QUrl(m_server->collection(where));
    const SyncOutcome outcome = ServerSync::check(account, m_stop);
    QCOMPARE(outcome.failure, failure);
}

QTEST_GUILESS_MAIN(ServerResumeTest)
#include "ServerResumeTest.moc"
