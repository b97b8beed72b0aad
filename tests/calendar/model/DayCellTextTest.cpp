/*
 * Checks the spoken text DayCellText gives a grid cell. The name starts with the date and weekday,
 * then adds each present mark in a fixed order: today, holiday name, day setting, schedule, diary,
 * subpage. A cell without a date gets an empty name. The description is empty for days of the
 * shown month and otherwise says whether the day falls before or after it.
 */
#include "calendar/model/DayCellText.h"

#include <QTest>

using namespace Qt::StringLiterals;

// What a screen reader says for one day of the grid.
class DayCellTextTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nameSaysWhatTheDayHolds_data();
    void nameSaysWhatTheDayHolds();
    void descriptionTellsDaysOfOtherMonths_data();
    void descriptionTellsDaysOfOtherMonths();
};

void DayCellTextTest::nameSaysWhatTheDayHolds_data()
{
    QTest::addColumn<MonthPicture::Cell>("cell");
    QTest::addColumn<QString>("expected");
    MonthPicture::Cell plain;
    plain.date = QDate(2026, 12, 23);
    plain.inMonth = true;
    QTest::newRow("plain day") << plain << u"2026年12月23日 水曜日"_s;
    MonthPicture::Cell full = plain;
    full.today = true;
    full.holidayName = u"天皇誕生日"_s;
    full.dayMark = u"誕生日"_s;
    // All three flags set, so every mark word appears, in order, after the day setting.
    full.scheduleMark = full.diaryMark = full.subPageMark = true;
    QTest::newRow("everything")
        << full << u"2026年12月23日 水曜日 今日 天皇誕生日 日の設定 誕生日 予定あり 日記あり サブページあり"_s;
    MonthPicture::Cell diaryOnly = plain;
    diaryOnly.diaryMark = true;
    QTest::newRow("diary only") << diaryOnly << u"2026年12月23日 水曜日 日記あり"_s;
    // A default cell has no date, which gives an empty name rather than text for an invalid date.
    QTest::newRow("no date") << MonthPicture::Cell() << QString();
}

void DayCellTextTest::nameSaysWhatTheDayHolds()
{
    QFETCH(MonthPicture::Cell, cell);
    QFETCH(QString, expected);
    QCOMPARE(DayCellText::name(cell), expected);
}

void DayCellTextTest::descriptionTellsDaysOfOtherMonths_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("inMonth");
    QTest::addColumn<QString>("expected");
    QTest::newRow("before") << QDate(2026, 11, 30) << false << u"前月の日"_s;
    QTest::newRow("in month") << QDate(2026, 12, 1) << true << QString();
    QTest::newRow("after") << QDate(2027, 1, 1) << false << u"翌月の日"_s;
}

void DayCellTextTest::descriptionTellsDaysOfOtherMonths()
{
    QFETCH(QDate, date);
    QFETCH(bool, inMonth);
    QFETCH(QString, expected);
    MonthPicture::Cell cell;
    cell.date = date;
    cell.inMonth = inMonth;
    // The shown month is passed as its first day.
    QCOMPARE(DayCellText::description(cell, QDate(2026, 12, 1)), expected);
}

QTEST_GUILESS_MAIN(DayCellTextTest)
#include "DayCellTextTest.moc"
