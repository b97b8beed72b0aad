/*
 * Checks the old-calendar day that Koyomi::day computes and the text KoyomiText makes from it.
 * That text covers the lunar date with its rokuyo, the seasonal days, the era year, and what
 * happens outside the covered years. Each row pairs one date with the exact expected string, so a
 * month numbered one off around a leap month, or a term placed one day off, shows as a mismatch.
 * The covered range runs from the first day of 2000 to the last day of 2100. Dates outside it, and
 * the invalid date, give an invalid day and an empty console line.
 */
#include "calendar/model/Koyomi.h"
#include "calendar/model/KoyomiText.h"

#include <QTest>

using namespace Qt::StringLiterals;

class KoyomiTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lunarDate_data();
    void lunarDate();
    void seasons_data();
    void seasons();
    void eraYear_data();
    void eraYear();
    void outsideTheShownYears();
    void labelLineShowsWhatIsOn();
};

namespace {

// Fields not named keep their defaults, so seasons stay off for the lunar rows.
const KoyomiShown kLunarAndRokuyo{.rokuyo = true, .lunar = true};

} // namespace

void KoyomiTest::lunarDate_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("expected");

    // Leap months as the almanacs printed them: the month without a major term, and the first day after it.
    QTest::newRow("2012 leap 3") << QDate(2012, 4, 21) << u"旧閏3月1日 先負"_s;
    // Months after a leap month keep counting from the month it repeats, so this is month 4, not
    // 5.
    QTest::newRow("2012 after leap 3") << QDate(2012, 5, 21) << u"旧4月1日 仏滅"_s;
    QTest::newRow("2014 leap 9") << QDate(2014, 10, 24) << u"旧閏9月1日 先負"_s;
    QTest::newRow("2014 after leap 9") << QDate(2014, 11, 22) << u"旧10月1日 仏滅"_s;
    QTest::newRow("2017 leap 5") << QDate(2017, 6, 24) << u"旧閏5月1日 大安"_s;
    QTest::newRow("2017 after leap 5") << QDate(2017, 7, 23) << u"旧6月1日 赤口"_s;
    QTest::newRow("2020 leap 4") << QDate(2020, 5, 23) << u"旧閏4月1日 仏滅"_s;
    QTest::newRow("2020 after leap 4") << QDate(2020, 6, 21) << u"旧5月1日 大安"_s;
    QTest::newRow("2023 leap 2") << QDate(2023, 3, 22) << u"旧閏2月1日 友引"_s;
    // A leap month may have 29 days; its next day opens an ordinary month.
    QTest::newRow("2023 last of leap 2") << QDate(2023, 4, 19) << u"旧閏2月29日 赤口"_s;
    QTest::newRow("2023 after leap 2") << QDate(2023, 4, 20) << u"旧3月1日 先負"_s;
    // 2033: no numbering keeps every rule; the trade's choice makes the month after the solstice's the leap 11th.
    QTest::newRow("2033 month 8 without its equinox") << QDate(2033, 8, 25) << u"旧8月1日 友引"_s;
    QTest::newRow("2033 equinox opens month 9") << QDate(2033, 9, 23) << u"旧9月1日 先負"_s;
    // Month 11 here runs to 30 days before the leap month starts on the next day.
    QTest::newRow("2033 solstice on the 30th") << QDate(2033, 12, 21) << u"旧11月30日 仏滅"_s;
    QTest::newRow("2033 leap 11") << QDate(2033, 12, 22) << u"旧閏11月1日 大安"_s;
    QTest::newRow("2034 month 12") << QDate(2034, 1, 20) << u"旧12月1日 赤口"_s;
    QTest::newRow("2034 new year") << QDate(2034, 2, 19) << u"旧1月1日 先勝"_s;
    // 2053: 大寒 two minutes before midnight leaves month 11 with two major terms; the year has no leap month.
    QTest::newRow("2053 month 12 without 大寒") << QDate(2053, 1, 20) << u"旧12月1日 赤口"_s;
    QTest::newRow("2053 new year") << QDate(2053, 2, 19) << u"旧1月1日 先勝"_s;
    // New years, the first and last days shown.
    QTest::newRow("2000 new year") << QDate(2000, 2, 5) << u"旧1月1日 先勝"_s;
    QTest::newRow("2026 new year") << QDate(2026, 2, 17) << u"旧1月1日 先勝"_s;
    QTest::newRow("2026 eve") << QDate(2026, 2, 16) << u"旧12月29日 仏滅"_s;
    // The ends of the covered range must still resolve to a full lunar date.
    QTest::newRow("first day shown") << QDate(2000, 1, 1) << u"旧11月25日 大安"_s;
    QTest::newRow("last day shown") << QDate(2100, 12, 31) << u"旧12月1日 赤口"_s;
}

void KoyomiTest::lunarDate()
{
    QFETCH(QDate, date);
    QFETCH(QString, expected);
    // A leap month takes the same rokuyo as the month it repeats: day 1 of leap 4 and of month 4
    // both give 仏滅, and day 1 of leap 3 and of month 3 both give 先負.
    QCOMPARE(KoyomiText::labelLine(Koyomi::day(date), kLunarAndRokuyo), expected);
}

void KoyomiTest::seasons_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("expected");

    // The days the 2024 almanacs print, with a neighbour where a day off would show.
    QTest::newRow("setsubun") << QDate(2024, 2, 3) << u"節分"_s;
    QTest::newRow("risshun") << QDate(2024, 2, 4) << u"立春"_s;
    QTest::newRow("higan start") << QDate(2024, 3, 17) << u"彼岸入り"_s;
    QTest::newRow("shunbun") << QDate(2024, 3, 20) << u"春分"_s;
    QTest::newRow("higan end") << QDate(2024, 3, 23) << u"彼岸明け"_s;
    QTest::newRow("88th night") << QDate(2024, 5, 1) << u"八十八夜"_s;
    QTest::newRow("nyubai") << QDate(2024, 6, 10) << u"入梅"_s;
    // The day after 入梅 is checked as empty, so a term placed one day late fails.
    QTest::newRow("not nyubai") << QDate(2024, 6, 11) << QString();
    QTest::newRow("hangesho") << QDate(2024, 7, 1) << u"半夏生"_s;
    QTest::newRow("summer doyo") << QDate(2024, 7, 19) << u"土用の入り"_s;
    QTest::newRow("210th day") << QDate(2024, 8, 31) << u"二百十日"_s;
    QTest::newRow("220th day") << QDate(2024, 9, 10) << u"二百二十日"_s;
    QTest::newRow("autumn higan start") << QDate(2024, 9, 19) << u"彼岸入り"_s;
    QTest::newRow("autumn higan end") << QDate(2024, 9, 25) << u"彼岸明け"_s;
    QTest::newRow("toji") << QDate(2024, 12, 21) << u"冬至"_s;
    // 2021's start of spring on 3 February moved 節分 to the 2nd for the first time in 124 years.
    QTest::newRow("setsubun 2021") << QDate(2021, 2, 2) << u"節分"_s;
    // 節分 is the day before 立春, so it moves whenever 立春 moves.
    QTest::newRow("not setsubun 2021") << QDate(2021, 2, 3) << u"立春"_s;
    QTest::newRow("ordinary day") << QDate(2024, 5, 2) << QString();
}

void KoyomiTest::seasons()
{
    QFETCH(QDate, date);
    QFETCH(QString, expected);
    QCOMPARE(KoyomiText::seasons(Koyomi::day(date)), expected);
}

void KoyomiTest::eraYear_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("expected");
    QTest::newRow("heisei") << QDate(2000, 1, 1) << u"平成12年"_s;
    QTest::newRow("last day of heisei") << QDate(2019, 4, 30) << u"平成31年"_s;
    // The first year of an era is written 元年 rather than 1.
    QTest::newRow("first year of reiwa") << QDate(2019, 5, 1) << u"令和元年"_s;
    QTest::newRow("reiwa 2") << QDate(2020, 1, 1) << u"令和2年"_s;
    QTest::newRow("reiwa 8") << QDate(2026, 5, 3) << u"令和8年"_s;
    QTest::newRow("first year of heisei") << QDate(1989, 1, 8) << u"平成元年"_s;
    // The era changes on the accession day itself, so the day before still belongs to the old era.
    QTest::newRow("showa 64") << QDate(1989, 1, 7) << u"昭和64年"_s;
    // Years before the eras the code covers give an empty string.
    QTest::newRow("before meiji") << QDate(1868, 1, 1) << QString();
}

void KoyomiTest::eraYear()
{
    QFETCH(QDate, date);
    QFETCH(QString, expected);
    QCOMPARE(KoyomiText::eraYear(date), expected);
}

void KoyomiTest::outsideTheShownYears()
{
    // Covers one day on each side of the range, plus the invalid QDate.
    for (const QDate &date : {QDate(1999, 12, 31), QDate(2101, 1, 1), QDate()}) {
        QVERIFY2(!Koyomi::day(date).isValid(), qPrintable(date.toString()));
        QCOMPARE(KoyomiText::consoleLine(date), QString());
    }
}

void KoyomiTest::labelLineShowsWhatIsOn()
{
    const KoyomiDay day = Koyomi::day(QDate(2024, 3, 20));
    // With every part switched off the line is empty, not blank spaces.
    QCOMPARE(KoyomiText::labelLine(day, {}), QString());
    QCOMPARE(KoyomiText::labelLine(day, {.rokuyo = true}), u"赤口"_s);
    QCOMPARE(KoyomiText::labelLine(day, {.seasons = true}), u"春分"_s);
    // Parts are joined by single spaces in the order lunar date, rokuyo, season.
    QCOMPARE(KoyomiText::labelLine(day, {.rokuyo = true, .lunar = true, .seasons = true}), u"旧2月11日 赤口 春分"_s);
    // A day without a term leaves no trailing blank.
    QCOMPARE(KoyomiText::labelLine(Koyomi::day(QDate(2024, 3, 21)), {.rokuyo = true, .seasons = true}), u"先勝"_s);
}

QTEST_GUILESS_MAIN(KoyomiTest)
#include "KoyomiTest.moc"
