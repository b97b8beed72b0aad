#include "calendar/model/Holidays.h"

#include <QTest>

using namespace Qt::StringLiterals;

class HolidaysTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dayColour_data();
    void dayColour();
    void everyYear();
    void invalidDate();
};

namespace {

void addDay(int y, int m, int d, const QString &name, const QColor &colour)
{
    QTest::addRow("%04d-%02d-%02d", y, m, d) << QDate(y, m, d) << name << colour;
}

} // namespace

void HolidaysTest::dayColour_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("colour");

    const QColor holiday = kHolidayColour;
    const QColor saturday = kSaturdayColour;
    const QColor weekday = kWeekdayColour;

    // Ordinary days keep their weekday colour and have no name.
    addDay(2014, 5, 7, {}, weekday);
    addDay(2014, 5, 10, {}, saturday);
    addDay(2014, 5, 11, {}, holiday);
    addDay(2100, 12, 31, {}, weekday);

    // A holiday on a Saturday still takes the holiday colour.
    addDay(2014, 5, 3, u"憲法記念"_s, holiday);
    addDay(2024, 1, 1, u"元日"_s, holiday);
    addDay(2024, 1, 8, u"成人"_s, holiday);
    addDay(2024, 2, 11, u"建国記念"_s, holiday);
    addDay(2024, 11, 3, u"文化"_s, holiday);
    addDay(2024, 11, 23, u"勤労感謝"_s, holiday);

    // Equinoxes, including the years the table shifts.
    addDay(2003, 3, 21, u"春分"_s, holiday);
    addDay(2019, 3, 21, u"春分"_s, holiday);
    addDay(2022, 3, 21, u"春分"_s, holiday);
    addDay(2026, 3, 20, u"春分"_s, holiday);
    addDay(2026, 3, 21, {}, saturday);
    addDay(2008, 9, 23, u"秋分"_s, holiday);
    addDay(2012, 9, 22, u"秋分"_s, holiday);
    // 2100 is no leap year: the pattern moves by a day, and 9/21 between 敬老 and 秋分 is an ordinary Tuesday.
    addDay(2100, 3, 20, u"春分"_s, holiday);
    addDay(2100, 3, 19, {}, weekday);
    addDay(2100, 9, 23, u"秋分"_s, holiday);
    addDay(2100, 9, 21, {}, weekday);
    addDay(2100, 9, 22, {}, weekday);
    addDay(2055, 3, 21, u"春分"_s, holiday);
    addDay(2055, 3, 22, u"振替休"_s, holiday);
    addDay(2059, 3, 20, u"春分"_s, holiday);
    addDay(2059, 3, 21, {}, weekday);
    addDay(2092, 3, 19, u"春分"_s, holiday);
    addDay(2092, 3, 20, {}, weekday);
    addDay(2045, 9, 22, u"秋分"_s, holiday);
    addDay(2045, 9, 23, {}, saturday);
    addDay(2078, 9, 22, u"秋分"_s, holiday);
    addDay(2078, 9, 23, {}, weekday);

    // The Emperor's birthday moved; 2019 had none.
    addDay(2018, 12, 23, u"天皇誕生日"_s, holiday);
    addDay(2018, 12, 24, u"振替休"_s, holiday);
    addDay(2019, 12, 23, {}, weekday);
    addDay(2020, 2, 23, u"天皇誕生日"_s, holiday);
    addDay(2020, 2, 24, u"振替休"_s, holiday);

    // 4/29 and 5/4 before and after 2007.
    addDay(2000, 4, 29, u"みどり"_s, holiday);
    addDay(2006, 4, 29, u"みどり"_s, holiday);
    addDay(2007, 4, 29, u"昭和"_s, holiday);
    addDay(2007, 4, 30, u"振替休"_s, holiday);
    addDay(2001, 5, 4, u"国民の休日"_s, holiday);
    addDay(2002, 5, 4, u"国民の休日"_s, holiday);
    addDay(2003, 5, 4, {}, holiday); // a Sunday, so not a citizens' holiday
    addDay(2006, 5, 4, u"国民の休日"_s, holiday);
    addDay(2007, 5, 4, u"みどり"_s, holiday);

    // Fixed dates of the Marine Day and Respect for the Aged Day until 2002.
    addDay(2001, 7, 20, u"海の日"_s, holiday);
    addDay(2002, 7, 20, u"海の日"_s, holiday);
    addDay(2002, 7, 22, {}, weekday);
    addDay(2000, 9, 15, u"敬老"_s, holiday);
    addDay(2002, 9, 15, u"敬老"_s, holiday);
    addDay(2002, 9, 16, u"振替休"_s, holiday);
    addDay(2003, 7, 21, u"海の日"_s, holiday);
    addDay(2003, 9, 15, u"敬老"_s, holiday);

    // A day between two holidays.
    addDay(2009, 9, 21, u"敬老"_s, holiday);
    addDay(2009, 9, 22, u"国民の休日"_s, holiday);
    addDay(2009, 9, 23, u"秋分"_s, holiday);
    addDay(2015, 9, 22, u"国民の休日"_s, holiday);
    addDay(2026, 9, 22, u"国民の休日"_s, holiday);

    // From 2007 the substitute skips the holidays that follow the Sunday.
    addDay(2016, 3, 20, u"春分"_s, holiday);
    addDay(2016, 3, 21, u"振替休"_s, holiday);
    addDay(2008, 5, 6, u"振替休"_s, holiday);
    addDay(2026, 5, 6, u"振替休"_s, holiday);
    addDay(2026, 5, 7, {}, weekday);

    // Mountain Day only from 2016.
    addDay(2012, 8, 11, {}, saturday);
    addDay(2016, 8, 11, u"山の日"_s, holiday);

    // 2019: enthronement days and the days between them.
    addDay(2019, 4, 29, u"昭和"_s, holiday);
    addDay(2019, 4, 30, u"国民の休日"_s, holiday);
    addDay(2019, 5, 1, u"即位の日"_s, holiday);
    addDay(2019, 5, 2, u"国民の休日"_s, holiday);
    addDay(2019, 5, 6, u"振替休"_s, holiday);
    addDay(2019, 10, 14, u"体育"_s, holiday);
    addDay(2019, 10, 22, u"即位礼正殿の儀"_s, holiday);

    // 2020 and 2021: moved holidays, and their usual days left ordinary.
    addDay(2020, 7, 20, {}, weekday);
    addDay(2020, 7, 23, u"海の日"_s, holiday);
    addDay(2020, 7, 24, u"スポーツ"_s, holiday);
    addDay(2020, 8, 10, u"山の日"_s, holiday);
    addDay(2020, 8, 11, {}, weekday);
    addDay(2020, 10, 12, {}, weekday);
    addDay(2021, 7, 19, {}, weekday);
    addDay(2021, 7, 22, u"海の日"_s, holiday);
    addDay(2021, 7, 23, u"スポーツ"_s, holiday);
    addDay(2021, 8, 8, u"山の日"_s, holiday);
    addDay(2021, 8, 9, u"振替休"_s, holiday);
    addDay(2021, 8, 11, {}, weekday);
    addDay(2021, 10, 11, {}, weekday);
    addDay(2022, 7, 18, u"海の日"_s, holiday);
    addDay(2022, 10, 10, u"スポーツ"_s, holiday);
}

void HolidaysTest::dayColour()
{
    QFETCH(QDate, date);
    QFETCH(QString, name);
    QFETCH(QColor, colour);

    QString actualName = u"stale"_s;
    const QColor actualColour = Holidays::dayColour(date, actualName);
    QCOMPARE(actualName, name);
    QCOMPARE(actualColour, colour);
}

// Checks whole years against counts worked out by hand from the list of holidays.
void HolidaysTest::everyYear()
{
    const QString substitute = u"振替休"_s;
    const QString citizens = u"国民の休日"_s;
    for (int year = 2000; year <= 2100; ++year) {
        int expectedNamed = 14;
        if (year >= 2007)
            ++expectedNamed; // 5/4
        if (year >= 2016)
            ++expectedNamed; // Mountain Day
        if (year == 2019)
            ++expectedNamed; // two enthronement days, no Emperor's birthday

        int named = 0;
        int namedOnSunday = 0;
        int substitutes = 0;
        for (QDate date(year, 1, 1); date.year() == year; date = date.addDays(1)) {
            QString name;
            const QColor colour = Holidays::dayColour(date, name);
            if (name.isEmpty())
                continue;
            QVERIFY2(colour == kHolidayColour, qPrintable(date.toString(Qt::ISODate)));
            if (name == substitute) {
                ++substitutes;
                if (year <= 2006)
                    QVERIFY2(date.dayOfWeek() == Qt::Monday, qPrintable(date.toString(Qt::ISODate)));
            } else if (name != citizens) {
                ++named;
                if (date.dayOfWeek() == Qt::Sunday)
                    ++namedOnSunday;
            }
        }
        QVERIFY2(named == expectedNamed, qPrintable(u"%1: %2 holidays"_s.arg(year).arg(named)));
        // No year ends on a holiday, so each Sunday holiday has its substitute in the same year.
        QVERIFY2(substitutes == namedOnSunday, qPrintable(u"%1: %2 substitutes"_s.arg(year).arg(substitutes)));
    }
}

void HolidaysTest::invalidDate()
{
    QString name = u"stale"_s;
    QCOMPARE(Holidays::dayColour(QDate(), name), kWeekdayColour);
    QVERIFY(name.isEmpty());
}

QTEST_GUILESS_MAIN(HolidaysTest)
#include "HolidaysTest.moc"
