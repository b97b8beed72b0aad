#include "ServerFixture.h"
#include "calendar/model/DayMark.h"
#include "common/TextMerge.h"

// The notes published to a real Radicale, and a phone's edits, additions and deletions taken back.
class ServerSyncTest : public QObject, protected ServerFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void publishesEachDayAndFollowsChanges();
    void phoneEditIsMergedWithTyping_data();
    void phoneEditIsMergedWithTyping();
    void phoneEventsAreAddedOnce();
    void phoneDeletionDeletesNothingHere();
    void changedUnderUsIsMergedNotOverwritten();
};

void ServerSyncTest::initTestCase()
{
    startServer();
}

void ServerSyncTest::init()
{
    prepare();
}

void ServerSyncTest::publishesEachDayAndFollowsChanges()
{
    using enum NoteFeed::Kind;
    const QDate day(2026, 12, 3);
    setNote(Schedule, day, u"歯医者 15:00\n持ち物: 保険証"_s);
    setNote(Diary, day, u"晴れ。散歩した。"_s);
    {
        // A day that holds only its setting is published under the setting's name.
        MonthTables tables;
        MonthFile::fromLines(MonthFile::linesOf(monthBytes(u"202612"_s)), tables);
        tables.dayMarkText[7] = DayMark::compose(u"大掃除"_s, 2);
        QVERIFY(TextFile::writeLines(data() + u"/202612"_s, MonthFile::toLines(tables)));
    }
    SyncOutcome outcome = pass();
    QCOMPARE(outcome.failure, SyncOutcome::Failure::None);
    QCOMPARE(outcome.sent, 3);
    QCOMPARE(members(m_schedule).size(), 2);
    QCOMPARE(members(m_diary).size(), 1);
    QJsonObject dentist = serverEvent(Schedule, day);
    QCOMPARE(dentist.value(u"summary"_s).toString(), u"歯医者 15:00"_s);
    QCOMPARE(dentist.value(u"description"_s).toString(), u"歯医者 15:00\n持ち物: 保険証"_s);
    QCOMPARE(serverEvent(Schedule, QDate(2026, 12, 7)).value(u"summary"_s).toString(), u"大掃除"_s);
    QCOMPARE(serverEvent(Diary, day).value(u"summary"_s).toString(), u"晴れ。散歩した。"_s);

    // Nothing changed, nothing sent.
    outcome = pass();
    QCOMPARE(outcome.sent, 0);
    QCOMPARE(outcome.merged, 0);

    // A changed note replaces its event; a note emptied here takes its event away.
    setNote(Schedule, day, u"歯医者 15:30\n持ち物: 保険証"_s);
    setNote(Diary, day, QString());
    outcome = pass();
    QCOMPARE(outcome.failure, SyncOutcome::Failure::None);
    QCOMPARE(outcome.sent, 2);
    QCOMPARE(serverEvent(Schedule, day).value(u"summary"_s).toString(), u"歯医者 15:30"_s);
    QCOMPARE(members(m_diary).size(), 0);
    QVERIFY(m_news.isEmpty());
}

void ServerSyncTest::phoneEditIsMergedWithTyping_data()
{
    QTest::addColumn<QStringList>("edit");
    QTest::addColumn<QString>("merged"); // empty: both versions stand, marked
    QTest::addColumn<QStringList>("holds");
    QTest::newRow("a line added on the phone")
        << QStringList{u"卵"_s, u"卵\nパン"_s} << u"買い物\n豆乳\n卵\nパン"_s << QStringList();
    QTest::newRow("the title changed on the phone")
        << QStringList{u"卵"_s, u"卵"_s, u"--title"_s, u"スーパーで買い物"_s} << u"スーパーで買い物\n豆乳\n卵"_s
        << QStringList();
    QTest::newRow("the same word changed on both sides")
        << QStringList{u"牛乳"_s, u"低脂肪乳"_s} << QString()
        << QStringList{u"豆乳"_s, u"低脂肪乳"_s, TextMerge::kSeparator, u"卵"_s};
}

void ServerSyncTest::phoneEditIsMergedWithTyping()
{
    QFETCH(QStringList, edit);
    QFETCH(QString, merged);
    QFETCH(QStringList, holds);
    using enum NoteFeed::Kind;
    const QDate day(2026, 12, 10);
    setNote(Schedule, day, u"買い物\n牛乳\n卵"_s);
    QCOMPARE(pass().sent, 1);
    int exit = 0;
    phone(QStringList{u"edit"_s, url(Schedule, day)} + edit, &exit);
    QCOMPARE(exit, 0);
    // Typed here meanwhile.
    setNote(Schedule, day, u"買い物\n豆乳\n卵"_s);

    const SyncOutcome outcome = pass();
    QCOMPARE(outcome.failure, SyncOutcome::Failure::None);
    QCOMPARE(outcome.merged, 1);
    const QString taken = note(Schedule, day);
    if (merged.isEmpty()) {
        for (const QString &words : holds)
            QVERIFY2(taken.contains(words), qPrintable(taken));
        QCOMPARE(taken.count(u"卵"_s), 1);
    } else {
        QCOMPARE(taken, merged);
    }
    // The merge goes back to the phone, and then all is quiet.
    QCOMPARE(serverEvent(Schedule, day).value(u"description"_s).toString(), taken);
    QCOMPARE(pass().sent, 0);
    QCOMPARE(note(Schedule, day), taken);
}

void ServerSyncTest::phoneEventsAreAddedOnce()
{
    using enum NoteFeed::Kind;
    const QDate day(2026, 12, 5);
    setNote(Schedule, day, u"会議資料"_s);
    QCOMPARE(pass().sent, 1);
    const QString calendar = m_server->collection(m_schedule);
    int exit = 0;
    phone({u"add"_s, calendar + u"a1.ics"_s, u"a1@phone"_s, u"20261205T013000Z"_s, u"打ち合わせ"_s}, &exit);
    QCOMPARE(exit, 0);
    // Half past four in the afternoon in UTC is the next morning in Japan.
    phone({u"add"_s, calendar + u"a2.ics"_s, u"a2@phone"_s, u"20261205T163000Z"_s, u"早朝ジョギング"_s}, &exit);
    QCOMPARE(exit, 0);
    phone({u"add"_s, calendar + u"a3.ics"_s, u"a3@phone"_s, u"20261208"_s, u"誕生日"_s}, &exit);
    QCOMPARE(exit, 0);

    SyncOutcome outcome = pass();
    QCOMPARE(outcome.failure, SyncOutcome::Failure::None);
    QCOMPARE(outcome.added, 3);
    QCOMPARE(note(Schedule, day), u"会議資料\n10:30 打ち合わせ"_s);
    QCOMPARE(note(Schedule, QDate(2026, 12, 6)), u"01:30 早朝ジョギング"_s);
    QCOMPARE(note(Schedule, QDate(2026, 12, 8)), u"誕生日"_s);
    // Our day's event now holds the line too.
    QCOMPARE(serverEvent(Schedule, day).value(u"description"_s).toString(), u"会議資料\n10:30 打ち合わせ"_s);

    // Never twice: not on the next pass, not after the line was deleted here.
    setNote(Schedule, day, u"会議資料"_s);
    outcome = pass();
    QCOMPARE(outcome.added, 0);
    QCOMPARE(note(Schedule, day), u"会議資料"_s);
    QCOMPARE(note(Schedule, QDate(2026, 12, 8)), u"誕生日"_s);
    QCOMPARE(pass().sent, 0);
}

void ServerSyncTest::phoneDeletionDeletesNothingHere()
{
    using enum NoteFeed::Kind;
    const QDate day(2026, 12, 12);
    setNote(Schedule, day, u"忘年会 19:00"_s);
    QCOMPARE(pass().sent, 1);
    const QByteArray before = monthBytes(u"202612"_s);
    int exit = 0;
    phone({u"delete"_s, url(Schedule, day)}, &exit);
    QCOMPARE(exit, 0);
    QCOMPARE(members(m_schedule).size(), 0);

    const SyncOutcome outcome = pass();
    QCOMPARE(outcome.failure, SyncOutcome::Failure::None);
    QCOMPARE(monthBytes(u"202612"_s), before);
    // The note is published again.
    QCOMPARE(outcome.sent, 1);
    QCOMPARE(serverEvent(Schedule, day).value(u"summary"_s).toString(), u"忘年会 19:00"_s);
}

void ServerSyncTest::changedUnderUsIsMergedNotOverwritten()
{
    using enum NoteFeed::Kind;
    const QDate day(2026, 12, 15);
    setNote(Schedule, day, u"大掃除\n窓\n床"_s);
    QCOMPARE(pass().sent, 1);
    setNote(Schedule, day, u"大掃除\n窓\n床\n換気扇"_s);
    // A phone event to take in, so the pass stops between its listing and its uploads; the phone edits the day
    // right then.
    int exit = 0;
    phone({u"add"_s, m_server->collection(m_schedule) + u"b1.ics"_s, u"b1@phone"_s, u"20261220"_s, u"冬至"_s}, &exit);
    QCOMPARE(exit, 0);
    SyncOutcome outcome = pass(u"a"_s, {}, [&] { phone({u"edit"_s, url(Schedule, day), u"窓"_s, u"網戸"_s}); });
    QCOMPARE(outcome.failure, SyncOutcome::Failure::None);
    QVERIFY(outcome.again);
    // Refused, not overwritten: the phone's words are still there.
    QCOMPARE(serverEvent(Schedule, day).value(u"description"_s).toString(), u"大掃除\n網戸\n床"_s);

    outcome = pass();
    QCOMPARE(outcome.failure, SyncOutcome::Failure::None);
    QVERIFY(!outcome.again);
    QCOMPARE(outcome.merged, 1);
    QCOMPARE(note(Schedule, day), u"大掃除\n網戸\n床\n換気扇"_s);
    QCOMPARE(serverEvent(Schedule, day).value(u"description"_s).toString(), u"大掃除\n網戸\n床\n換気扇"_s);
}

QTEST_GUILESS_MAIN(ServerSyncTest)
#include "ServerSyncTest.moc"
