/*
 * Checks that FeedFiles turns the calendar's month files into schedule and diary feed files that
 * an outside iCalendar reader understands, and that it rewrites them only when the months change.
 * Before each test, init makes a fresh empty data folder, and the test fills it with writeMonths.
 * It then calls update on a FeedFiles over that folder and inspects the returned outcome's kind,
 * monthsRead and reason. It also inspects the feed files themselves. readWithPython returns the
 * reader's view as JSON objects, and componentOf looks one up by uid. An unchanged inode is taken
 * to mean the feed file was not written again.
 */
#include "calendar/feed/FeedFiles.h"
#include "calendar/model/DayMark.h"
#include "calendar/model/FieldEscape.h"
#include "common/DateText.h"
#include "common/FileIo.h"
#include "common/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

struct Note
{
    // Its month picks the month file, and its day of month picks the slot in each of that file's
    // tables.
    QDate day;
    QString schedule; // as typed, LF breaks
    QString diary;
    QString dayMark; // setting text, colour 2
};

// Writes the notes into their month files, as the calendar stores them.
void writeMonths(const QString &folder, const QList<Note> &notes)
{
    // Keyed by month so that notes of one month share one MonthTables, and each month file is
    // written once per call.
    QMap<QString, MonthTables> months;
    for (const Note &note : notes) {
        MonthTables &tables = months[DateText::monthKey(note.day)];
        // Escaped the way the editor stores text, so the month files look like ones the calendar
        // saved.
        tables.scheduleText[note.day.day()] = FieldEscape::paneToStored(note.schedule);
        tables.diaryText[note.day.day()] = FieldEscape::paneToStored(note.diary);
        // An empty setting stays a null string instead of a composed mark with empty text.
        tables.dayMarkText[note.day.day()] = note.dayMark.isEmpty() ? QString() : DayMark::compose(note.dayMark, 2);
    }
    // Each write replaces the whole month file, so a later call for the same month drops the days
    // it does not list.
    for (auto it = months.cbegin(); it != months.cend(); ++it)
        QVERIFY(TextFile::writeLines(folder + u'/' + it.key(), MonthFile::toLines(it.value())));
}

// What Python's icalendar reads from the feed files: one object per component.
QJsonArray readWithPython(const QString &dataFolder)
{
    QProcess python;
    // The script path comes from the source-directory environment variable; the schedule feed is
    // passed first, then the diary feed.
    python.start(u"/usr/bin/python3"_s,
                 {qEnvironmentVariable("MIRELO_SOURCE_DIR") + u"/tests/calendar/feed/feed_read.py"_s,
                  FeedFiles::path(dataFolder, NoteFeed::Kind::Schedule),
                  FeedFiles::path(dataFolder, NoteFeed::Kind::Diary)});
    // Waits up to 60 seconds. On a timeout or a nonzero exit the script's stderr is logged and an
    // empty array is returned, so the callers' size and uid checks fail instead of crashing.
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        qWarning().noquote() << python.readAllStandardError();
        return {};
    }
    // Output that is not a JSON array also yields an empty array.
    return QJsonDocument::fromJson(python.readAllStandardOutput()).array();
}

// Linear search by uid. When nothing matches it returns an empty object, so the caller's value
// reads give empty strings and the comparisons fail with the expected text shown.
QJsonObject componentOf(const QJsonArray &components, const QString &uid)
{
    for (const QJsonValue &value : components) {
        if (value.toObject().value(u"uid"_s).toString() == uid)
            return value.toObject();
    }
    return {};
}

QByteArray inodeOf(const QString &path)
{
    // Zero-initialised, so a failed stat yields the inode "0" rather than garbage.
    struct stat info
    {
    };
    ::stat(QFile::encodeName(path).constData(), &info);
    return QByteArray::number(quint64(info.st_ino));
}

// Long enough that the feed must fold the line. Because the readers compare the text whole, any
// fold that split a character would show as a mismatch.
const QString kLong =
    u"今日は朝から雨が降っていたので、駅まで歩いて行くのはやめてバスに乗りました。バスの中で本を読みました。"_s;

} // namespace

class NoteFeedTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void independentReaderSeesEveryNote_data();
    void independentReaderSeesEveryNote();
    void onlyNotesThatExist();
    void aSaveReadsOnlyItsMonth();
    void twoComputersWriteTheSameBytes();
    void anotherComputersFeedIsNotFoughtOver();
    void failureIsSaid();

private:
    // Recreated by init before every test, which deletes the previous directory, so no test sees
    // another's files.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_data;
};

void NoteFeedTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_data = m_dir->path() + u"/Mirelo_Data"_s;
    QVERIFY(QDir().mkpath(m_data));
}

void NoteFeedTest::independentReaderSeesEveryNote_data()
{
    // Each row gives the schedule text, the summary expected from it, and an optional day setting.
    QTest::addColumn<QString>("schedule");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("dayMark");
    QTest::newRow("one line") << u"歯医者"_s << u"歯医者"_s << QString();
    QTest::newRow("lines, commas, semicolons, backslash")
        << u"10:00 会議, 3階;第2会議室\n資料，印刷\\済み"_s << u"10:00 会議, 3階;第2会議室"_s << QString();
    // The summary is the first non-blank line with its spaces trimmed: the two blank lines are
    // skipped, giving 出張.
    QTest::newRow("blank first line") << u"\n  \n  出張 "_s << u"出張"_s << QString();
    QTest::newRow("long line folded inside no character") << kLong << kLong << QString();
    QTest::newRow("beyond CP932") << u"🎂 誕生日 𠮷野家"_s << u"🎂 誕生日 𠮷野家"_s << QString();
    QTest::newRow("day setting as category") << u"旅行"_s << u"旅行"_s << u"休み"_s;
    // With no schedule text, the summary comes from the day setting alone.
    QTest::newRow("only a day setting") << QString() << u"結婚記念日"_s << u"結婚記念日"_s;
}

void NoteFeedTest::independentReaderSeesEveryNote()
{
    QFETCH(QString, schedule);
    QFETCH(QString, title);
    QFETCH(QString, dayMark);
    const QDate day(2026, 12, 31);
    // The diary has two lines, so its summary must be the first line only while its description
    // keeps both.
    writeMonths(m_data, {{day, schedule, kLong + u"\n二行目"_s, dayMark}});
    FeedFiles feed(m_data);
    QCOMPARE(feed.update().kind, FeedOutcome::Kind::Written);

    const QJsonArray components = readWithPython(m_data);
    // One schedule event plus the diary written twice, as an event and as a journal.
    QCOMPARE(components.size(), 3);
    const QJsonObject event = componentOf(components, NoteFeed::uid(NoteFeed::Kind::Schedule, day));
    QCOMPARE(event.value(u"file"_s).toString(), u"schedule.ics"_s);
    QCOMPARE(event.value(u"kind"_s).toString(), u"VEVENT"_s);
    QVERIFY(event.value(u"allDay"_s).toBool());
    QVERIFY(event.value(u"stamp"_s).toBool());
    QCOMPARE(event.value(u"start"_s).toString(), u"2026-12-31"_s);
    // The end date is exclusive; for the last day of a year it falls in the next year.
    QCOMPARE(event.value(u"end"_s).toString(), u"2027-01-01"_s);
    QCOMPARE(event.value(u"summary"_s).toString(), title);
    // Skipped for the row without schedule text, where there is nothing to describe.
    if (!schedule.isEmpty())
        QCOMPARE(event.value(u"description"_s).toString(), schedule);
    const QJsonArray categories = event.value(u"categories"_s).toArray();
    QCOMPARE(categories.size(), dayMark.isEmpty() ? 0 : 1);
    if (!dayMark.isEmpty())
        QCOMPARE(categories.at(0).toString(), dayMark);

    for (const QString &uid : {NoteFeed::uid(NoteFeed::Kind::Diary, day), NoteFeed::journalUid(day)}) {
        const QJsonObject diary = componentOf(components, uid);
        QCOMPARE(diary.value(u"file"_s).toString(), u"diary.ics"_s);
        QCOMPARE(diary.value(u"start"_s).toString(), u"2026-12-31"_s);
        QCOMPARE(diary.value(u"summary"_s).toString(), kLong);
        QCOMPARE(diary.value(u"description"_s).toString(), kLong + u"\n二行目"_s);
    }
    // Only the journal uid's kind is checked; both diary components must carry the same text.
    QCOMPARE(componentOf(components, NoteFeed::journalUid(day)).value(u"kind"_s).toString(), u"VJOURNAL"_s);
}

void NoteFeedTest::onlyNotesThatExist()
{
    // A schedule of only spaces and a line break counts as no note, so the 5th yields nothing at
    // all.
    writeMonths(m_data, {{QDate(2026, 1, 5), u"   \n"_s, QString(), QString()},
                         {QDate(2026, 1, 6), QString(), u"日記だけ"_s, QString()},
                         {QDate(2026, 2, 1), u"予定だけ"_s, QString(), QString()}});
    FeedFiles(m_data).update();
    const QJsonArray components = readWithPython(m_data);
    QStringList uids;
    for (const QJsonValue &value : components)
        uids << value.toObject().value(u"uid"_s).toString();
    // Sorted so the comparison does not depend on the order of components in the files.
    uids.sort();
    QCOMPARE(uids,
             QStringList({u"diary-20260106@mirelo"_s, u"journal-20260106@mirelo"_s, u"schedule-20260201@mirelo"_s}));
}

void NoteFeedTest::aSaveReadsOnlyItsMonth()
{
    QList<Note> notes;
    // Ten years of daily notes make 120 month files, all of which the first update must read.
    for (QDate day(2016, 1, 1); day < QDate(2026, 1, 1); day = day.addDays(1))
        notes.append({day, u"予定 "_s + day.toString(Qt::ISODate), u"日記"_s, QString()});
    writeMonths(m_data, notes);
    FeedFiles feed(m_data);
    const FeedOutcome first = feed.update();
    QCOMPARE(first.kind, FeedOutcome::Kind::Written);
    QCOMPARE(first.monthsRead, 120);
    const QString schedule = FeedFiles::path(m_data, NoteFeed::Kind::Schedule);
    const QByteArray inode = inodeOf(schedule);

    // Nothing changed: nothing read, nothing written.
    const FeedOutcome again = feed.update();
    // A second update with no month changed reads nothing and leaves the feed file itself in
    // place.
    QCOMPARE(again.kind, FeedOutcome::Kind::Unchanged);
    QCOMPARE(again.monthsRead, 0);
    QCOMPARE(inodeOf(schedule), inode);

    // One month saved: only it is read, and the feed follows it.
    writeMonths(m_data, {{QDate(2020, 2, 29), u"うるう日"_s, u"日記"_s, QString()}});
    const FeedOutcome saved = feed.update();
    QCOMPARE(saved.kind, FeedOutcome::Kind::Written);
    QCOMPARE(saved.monthsRead, 1);
    const QByteArray bytes = *FileIo::readAll(schedule);
    QVERIFY(bytes.contains("SUMMARY:うるう日"));
    QVERIFY(!bytes.contains("予定 2020-02-28"));
    // Neighbouring months were not reread, yet they are still carried in the feed.
    QVERIFY(bytes.contains("予定 2020-03-01"));

    // A month gone from the folder leaves the feed.
    QVERIFY(QFile::remove(m_data + u"/201601"_s));
    QCOMPARE(feed.update().kind, FeedOutcome::Kind::Written);
    QVERIFY(!FileIo::readAll(schedule)->contains("予定 2016-01-"));
}

void NoteFeedTest::twoComputersWriteTheSameBytes()
{
    const QList<Note> notes = {{QDate(2026, 3, 3), u"ひな祭り"_s, u"ちらし寿司"_s, u"節句"_s},
                               {QDate(2026, 5, 5), u"こどもの日"_s, QString(), QString()}};
    writeMonths(m_data, notes);
    // The other computer's copy of the same months: its own folder, its own files' inodes and times.
    const QString other = m_dir->path() + u"/other/Mirelo_Data"_s;
    QVERIFY(QDir().mkpath(other));
    writeMonths(other, notes);
    FeedFiles here(m_data);
    FeedFiles there(other);
    QCOMPARE(here.update().kind, FeedOutcome::Kind::Written);
    QCOMPARE(there.update().kind, FeedOutcome::Kind::Written);
    for (const NoteFeed::Kind kind : {NoteFeed::Kind::Schedule, NoteFeed::Kind::Diary})
        QCOMPARE(*FileIo::readAll(FeedFiles::path(other, kind)), *FileIo::readAll(FeedFiles::path(m_data, kind)));

    // The sync engine brings this computer's feed to the other one: with the same months it is not written again.
    for (const NoteFeed::Kind kind : {NoteFeed::Kind::Schedule, NoteFeed::Kind::Diary}) {
        // Removed first so that the copy lands as a new file carrying this computer's bytes.
        QVERIFY(QFile::remove(FeedFiles::path(other, kind)));
        QVERIFY(QFile::copy(FeedFiles::path(m_data, kind), FeedFiles::path(other, kind)));
    }
    const QByteArray inode = inodeOf(FeedFiles::path(other, NoteFeed::Kind::Schedule));
    // A feed already equal to what these months would produce is left alone, inode included.
    QCOMPARE(there.update().kind, FeedOutcome::Kind::Unchanged);
    QCOMPARE(inodeOf(FeedFiles::path(other, NoteFeed::Kind::Schedule)), inode);
}

void NoteFeedTest::anotherComputersFeedIsNotFoughtOver()
{
    writeMonths(m_data, {{QDate(2026, 3, 3), u"ひな祭り"_s, QString(), QString()}});
    FeedFiles here(m_data);
    QCOMPARE(here.update().kind, FeedOutcome::Kind::Written);
    const QString schedule = FeedFiles::path(m_data, NoteFeed::Kind::Schedule);

    // The other computer wrote the feed from months that have not arrived here yet, and the sync engine kept a
    // conflict copy of ours beside it.
    const QByteArray theirs = FileIo::readAll(schedule)->replace("ひな祭り", "ひなまつり");
    QVERIFY(FileIo::writeAll(schedule, theirs));
    const QString copy = FeedFiles::folder(m_data) + u"/schedule.sync-conflict-20260303-101010-ABCDEFG.ics"_s;
    QVERIFY(FileIo::writeAll(copy, "BEGIN:VCALENDAR\r\n"));
    // With no month changed, the foreign feed is kept rather than overwritten, and the conflict
    // copy is removed.
    QCOMPARE(here.update().kind, FeedOutcome::Kind::Unchanged);
    QCOMPARE(*FileIo::readAll(schedule), theirs);
    QVERIFY(!QFile::exists(copy));

    // Once the months here change, the feed follows them.
    writeMonths(m_data, {{QDate(2026, 3, 3), u"ひなまつり"_s, QString(), QString()},
                         {QDate(2026, 3, 4), u"片付け"_s, QString(), QString()}});
    // Once a month changes, the feed is rebuilt from this folder and replaces the other computer's
    // version.
    QCOMPARE(here.update().kind, FeedOutcome::Kind::Written);
    QVERIFY(FileIo::readAll(schedule)->contains("SUMMARY:片付け"));
}

void NoteFeedTest::failureIsSaid()
{
    writeMonths(m_data, {{QDate(2026, 12, 1), u"予定"_s, QString(), QString()}});
    // A file where the feed's folder belongs.
    QFile blocker(FeedFiles::folder(m_data));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    FeedFiles feed(m_data);
    const FeedOutcome failed = feed.update();
    QCOMPARE(failed.kind, FeedOutcome::Kind::Failed);
    // A failure must carry a reason that can be shown.
    QVERIFY(!failed.reason.isEmpty());
    // Once the folder can be made, the next look writes the feed.
    QVERIFY(QFile::remove(FeedFiles::folder(m_data)));
    // The same FeedFiles, retried after the failure, writes the feed.
    QCOMPARE(feed.update().kind, FeedOutcome::Kind::Written);
}

QTEST_GUILESS_MAIN(NoteFeedTest)
#include "NoteFeedTest.moc"
