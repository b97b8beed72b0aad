/*
 * Turns the almanac values Koyomi computes for a day into the words calendars print: the rokuyō,
 * the solar term, the seasonal days, the lunar date and the era's year. Index lookups give an
 * empty string for an index outside their table, so callers can append them without a check.
 * labelLine keeps only the parts KoyomiShown asks for. consoleLine always fills all seven fields.
 */
#include "calendar/model/KoyomiText.h"

#include "calendar/model/Holidays.h"
#include "common/DateText.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace KoyomiText {

QString rokuyo(int index)
{
    static const QString names[] = {u"先勝"_s, u"友引"_s, u"先負"_s, u"仏滅"_s, u"大安"_s, u"赤口"_s};
    // Any index outside 0..5, a negative one included, gives an empty string instead of reading
    // past the table.
    return index >= 0 && index < 6 ? names[index] : QString();
}

QString solarTerm(int index)
{
    // Index 0 is 春分 and the terms follow in order from it, so index 6 is 夏至 and index 18 is 冬至.
    static const QString names[] = {u"春分"_s, u"清明"_s, u"穀雨"_s, u"立夏"_s, u"小満"_s, u"芒種"_s,
                                    u"夏至"_s, u"小暑"_s, u"大暑"_s, u"立秋"_s, u"処暑"_s, u"白露"_s,
                                    u"秋分"_s, u"寒露"_s, u"霜降"_s, u"立冬"_s, u"小雪"_s, u"大雪"_s,
                                    u"冬至"_s, u"小寒"_s, u"大寒"_s, u"立春"_s, u"雨水"_s, u"啓蟄"_s};
    return index >= 0 && index < 24 ? names[index] : QString();
}

QString seasonalDay(SeasonalDay day)
{
    switch (day) {
    case SeasonalDay::Setsubun:
        return u"節分"_s;
    case SeasonalDay::HiganStart:
        return u"彼岸入り"_s;
    case SeasonalDay::HiganEnd:
        return u"彼岸明け"_s;
    case SeasonalDay::EightyEighth:
        return u"八十八夜"_s;
    case SeasonalDay::RainySeason:
        return u"入梅"_s;
    case SeasonalDay::Hangesho:
        return u"半夏生"_s;
    case SeasonalDay::DoyoStart:
        return u"土用の入り"_s;
    case SeasonalDay::TwoHundredTenth:
        return u"二百十日"_s;
    case SeasonalDay::TwoHundredTwentieth:
        return u"二百二十日"_s;
    }
    // Reached only by a value outside the listed cases, which gives an empty word.
    return {};
}

QString lunarDate(const KoyomiDay &day)
{
    if (!day.isValid())
        return {};
    // Numbers are not padded: lunarMonth 3 and lunarDay 1 with leapMonth set give 旧閏3月1日.
    return u"旧"_s + (day.leapMonth ? u"閏"_s : QString()) + QString::number(day.lunarMonth) + u"月"_s +
           QString::number(day.lunarDay) + u"日"_s;
}

QString eraYear(const QDate &date)
{
    static const QString names[] = {u"明治"_s, u"大正"_s, u"昭和"_s, u"平成"_s, u"令和"_s};
    const Koyomi::EraYear era = Koyomi::eraYear(date);
    if (era.era < 0)
        return {};
    // Year 1 prints as 元 rather than 1, so era year 1 gives 令和元年 and year 8 gives 令和8年; a negative
    // era means no era applies, which gives an empty string.
    return names[era.era] + (era.year == 1 ? u"元"_s : QString::number(era.year)) + u"年"_s;
}

QString seasons(const KoyomiDay &day)
{
    QStringList parts;
    // A negative solarTerm means the day has none. The term comes before the seasonal days in the
    // joined text.
    if (day.solarTerm >= 0)
        parts << solarTerm(day.solarTerm);
    for (SeasonalDay seasonal : day.seasonalDays)
        parts << seasonalDay(seasonal);
    return parts.join(u'・');
}

QString labelLine(const KoyomiDay &day, const KoyomiShown &shown)
{
    if (!day.isValid())
        return {};
    QStringList parts;
    if (shown.lunar)
        parts << lunarDate(day);
    if (shown.rokuyo)
        parts << rokuyo(day.rokuyo);
    // An empty seasons text is left out, so the join adds no stray space.
    if (shown.seasons && !seasons(day).isEmpty())
        parts << seasons(day);
    return parts.join(u' ');
}

QString consoleLine(const QDate &date)
{
    const KoyomiDay day = Koyomi::day(date);
    if (!day.isValid())
        return {};
    QString holiday;
    // Only the holiday name that dayColour writes into holiday is used; the colour it returns is
    // dropped.
    Holidays::dayColour(date, holiday);
    // The list always holds seven fields in this order, so an empty field still keeps its tab and
    // the columns stay aligned.
    const QStringList fields = {date.toString(u"yyyy-MM-dd"_s),
                                eraYear(date),
                                DateText::weekdayChar(date) + u"曜日"_s,
                                lunarDate(day),
                                rokuyo(day.rokuyo),
                                seasons(day),
                                holiday};
    return fields.join(u'\t');
}

} // namespace KoyomiText
