#include "calendar/model/StoredDay.h"
#include "MonthBytes.h"
#include "calendar/model/MonthTables.h"
#include "common/Cp932.h"
#include "common/FileIo.h"
#include "common/LineEnds.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using Kind = StoredDay::Notes::Kind;

namespace {

// One field of a hand-made month file: its day, which line and the raw text as it stands in the file.
struct Field
{
    int day;
    MonthFile::Field field;
    QString raw;
};

// A month file as the Windows version writes it: CP932, CR LF, 126 lines with the marker in line 64.
QByteArray monthBytes(const QList<Field> &fields, int lineCount = MonthFile::kLines)
{
    QStringList lines(lineCount);
    if (lineCount > MonthFile::kMarkerIndex)
        lines[MonthFile::kMarkerIndex] = QString::fromLatin1(MonthFile::kMarker);
    for (const Field &f : fields)
        lines[MonthFile::lineOf(f.day, f.field)] = f.raw;
    return Cp932::encode(lines.join(u"\r\n"_s) + u"\r\n"_s);
}

Field diary(int day, const QString &raw)
{
    return {day, MonthFile::Field::Diary, raw};
}

Field schedule(int day, const QString &raw)
{
    return {day, MonthFile::Field::Schedule, raw};
}

} // namespace

// What a file may hold: the files a test lays out, by month key; an empty byte array stands for a folder in the
// file's place, which no reader opens.
using MonthFiles = QMap<QString, QByteArray>;
// What the earlier years give: date, kind, first line of the diary, first line of the schedule.
using Found = QStringList;

// The same day of earlier years, read from hand-made month files of the data folder.
class StoredDayTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void earlierDates_data();
    void earlierDates();
    void earlierYears_data();
    void earlierYears();
    void readsOneFilePerYearAndWritesNothing();
};

void StoredDayTest::earlierDates_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QList<QDate>>("expected");
    QList<QDate> tenYears;
    for (int year = 2025; year >= 2016; --year)
        tenYears << QDate(year, 12, 13);
    QTest::newRow("ten years, newest first") << QDate(2026, 12, 13) << tenYears;
    QTest::newRow("leap day: leap years only")
        << QDate(2028, 2, 29) << QList<QDate>{QDate(2024, 2, 29), QDate(2020, 2, 29)};
    QTest::newRow("the calendar starts in 2000")
        << QDate(2002, 1, 1) << QList<QDate>{QDate(2001, 1, 1), QDate(2000, 1, 1)};
    QTest::newRow("first day") << QDate(2000, 1, 1) << QList<QDate>{};
}

void StoredDayTest::earlierDates()
{
    QFETCH(QDate, date);
    QFETCH(QList<QDate>, expected);
    QCOMPARE(StoredDay::earlierDates(date), expected);
}

void StoredDayTest::earlierYears_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<MonthFiles>("files");
    QTest::addColumn<Found>("expected"); // "date kind diary | schedule" per year

    QTest::newRow("years with a note, newest first")
        << QDate(2026, 12, 13)
        << MonthFiles{{u"202512"_s, monthBytes({diary(13, u"去年の日記"_s)})},
                      {u"202412"_s, monthBytes({diary(12, u"前の日"_s), diary(14, u"次の日"_s)})},
                      {u"202312"_s, monthBytes({schedule(13, u"予定だけ"_s)})},
                      {u"202212"_s, monthBytes({diary(13, u"　 "_s)})},
                      {u"202612"_s, monthBytes({diary(13, u"今年"_s)})},
                      {u"201512"_s, monthBytes({diary(13, u"十一年前"_s)})}}
        << Found{u"2025-12-13 Read 去年の日記 | "_s, u"2023-12-13 Read  | 予定だけ"_s};
    QTest::newRow("stored escapes and a break typed inside the field")
        << QDate(2026, 5, 3)
        << MonthFiles{{u"202505"_s,
                       monthBytes({diary(3, u"&%$#  一行目#$%&続き&%$#二行目"_s), schedule(3, u"朝\n昼"_s)})}}
        << Found{u"2025-05-03 Read 一行目,続き | 朝"_s};
    QTest::newRow("leap day skips the years without one")
        << QDate(2028, 2, 29)
        << MonthFiles{{u"202702"_s, monthBytes({diary(28, u"二十八日"_s), diary(29, u"ない日"_s)})},
                      {u"202402"_s, monthBytes({diary(29, u"閏日"_s)})}}
        << Found{u"2024-02-29 Read 閏日 | "_s};
    QTest::newRow("the older layout of 63 lines")
        << QDate(2026, 7, 7) << MonthFiles{{u"202007"_s, monthBytes({diary(7, u"七夕"_s)}, MonthFile::kOldLines)}}
        << Found{u"2020-07-07 Read 七夕 | "_s};
    // A damaged file or one that cannot be read is said in its year's place, not passed over in silence.
    QTest::newRow("damaged and unreadable") << QDate(2026, 12, 13)
                                            << MonthFiles{{u"202512"_s, MonthBytes::lines(100)},
                                                          {u"202412"_s, monthBytes({diary(13, u"切れた月"_s)}, 40)},
                                                          {u"202312"_s, QByteArray()},
                                                          {u"202212"_s, monthBytes({diary(13, u"読める"_s)})}}
                                            << Found{u"2025-12-13 Damaged  | "_s, u"2024-12-13 Damaged  | "_s,
                                                     u"2023-12-13 Unreadable  | "_s, u"2022-12-13 Read 読める | "_s};
    QTest::newRow("no earlier files") << QDate(2026, 12, 13) << MonthFiles{} << Found{};
}

void StoredDayTest::earlierYears()
{
    QFETCH(QDate, date);
    QFETCH(MonthFiles, files);
    QFETCH(Found, expected);
    QTemporaryDir dir;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        const QString path = dir.filePath(it.key());
        QVERIFY(it.value().isEmpty() ? QDir().mkdir(path) : MonthBytes::write(path, it.value()));
    }

    Found found;
    for (const StoredDay::Notes &notes : StoredDay::earlierYears(dir.path(), date)) {
        const QString kind = notes.kind == Kind::Read         ? u"Read"_s
                             : notes.kind == Kind::Damaged    ? u"Damaged"_s
                             : notes.kind == Kind::Unreadable ? u"Unreadable"_s
                                                              : u"Missing"_s;
        found << u"%1 %2 %3 | %4"_s.arg(notes.date.toString(Qt::ISODate), kind,
                                        LineEnds::firstLineWithText(notes.diary),
                                        LineEnds::firstLineWithText(notes.schedule));
        if (notes.kind == Kind::Unreadable)
            QVERIFY2(!notes.reason.isEmpty(), "an unreadable file comes with the system's reason");
    }
    QCOMPARE(found, expected);
}

void StoredDayTest::readsOneFilePerYearAndWritesNothing()
{
    // Every earlier year has a file; a damaged one among them stays where it is (the month store would move it).
    QTemporaryDir dir;
    const QDate date(2026, 12, 13);
    for (int year = 2010; year <= 2026; ++year) {
        for (int month : {11, 12}) {
            const QByteArray bytes =
                year == 2020 && month == 12 ? MonthBytes::lines(90) : monthBytes({diary(13, u"日記"_s)});
            QVERIFY(MonthBytes::write(dir.filePath(u"%1%2"_s.arg(year).arg(month)), bytes));
        }
    }
    const QByteArray damaged = MonthBytes::read(dir.filePath(u"202012"_s));
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

    QStringList opened;
    FileIo::setFaultHook([&opened](FileIo::Call call, const QString &path) {
        if (call == FileIo::Call::Open)
            opened << QFileInfo(path).fileName();
        return 0;
    });
    const QList<StoredDay::Notes> found = StoredDay::earlierYears(dir.path(), date);
    FileIo::setFaultHook({});

    QCOMPARE(found.size(), StoredDay::kYearsBack);
    QStringList expected;
    for (int year = 2025; year >= 2016; --year)
        expected << u"%1%2"_s.arg(year).arg(12);
    QCOMPARE(opened, expected);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
    QCOMPARE(MonthBytes::read(dir.filePath(u"202012"_s)), damaged);
}

QTEST_GUILESS_MAIN(StoredDayTest)
#include "StoredDayTest.moc"
