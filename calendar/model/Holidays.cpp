#include "Holidays.h"

using namespace Qt::StringLiterals;

namespace {

// Day of the month of the n-th Monday.
int nthMonday(int year, int month, int n)
{
    const int firstWeekday = QDate(year, month, 1).dayOfWeek(); // 1 = Monday
    return 1 + (8 - firstWeekday) % 7 + 7 * (n - 1);
}

// Year modulo 4, never negative, so the equinox tables also work for BC years.
int yearMod4(int year)
{
    return ((year % 4) + 4) % 4;
}

int vernalEquinoxDay(int year)
{
    // 2100 is no leap year: the equinoxes fall a day later than the four-year pattern says.
    if (year == 2100)
        return 20;
    switch (yearMod4(year)) {
    case 0:
        return year < 2092 ? 20 : 19;
    case 1:
        return 20;
    case 2:
        return year <= 2022 ? 21 : 20;
    default:
        return year <= 2055 ? 21 : 20;
    }
}

int autumnalEquinoxDay(int year)
{
    if (year == 2100)
        return 23;
    switch (yearMod4(year)) {
    case 0:
        return year <= 2008 ? 23 : 22;
    case 1:
        return year <= 2041 ? 23 : 22;
    case 2:
        return year <= 2074 ? 23 : 22;
    default:
        return 23;
    }
}

int respectForAgedDay(int year)
{
    return year <= 2002 ? 15 : nthMonday(year, 9, 3);
}

// The holidays proper; substitute and citizens' holidays are derived from these.
QString namedHoliday(const QDate &date)
{
    if (!date.isValid())
        return {};
    const int y = date.year();
    const int d = date.day();
    switch (date.month()) {
    case 1:
        if (d == 1)
            return u"元日"_s;
        if (d == nthMonday(y, 1, 2))
            return u"成人"_s;
        break;
    case 2:
        if (d == 11)
            return u"建国記念"_s;
        if (d == 23 && y >= 2020)
            return u"天皇誕生日"_s;
        break;
    case 3:
        if (d == vernalEquinoxDay(y))
            return u"春分"_s;
        break;
    case 4:
        if (d == 29)
            return y <= 2006 ? u"みどり"_s : u"昭和"_s;
        break;
    case 5:
        if (d == 1 && y == 2019)
            return u"即位の日"_s;
        if (d == 3)
            return u"憲法記念"_s;
        if (d == 4 && y >= 2007)
            return u"みどり"_s;
        if (d == 5)
            return u"こども"_s;
        break;
    case 7:
        // The 2020 and 2021 dates were moved around the Olympic Games.
        if (y == 2020) {
            if (d == 23)
                return u"海の日"_s;
            if (d == 24)
                return u"スポーツ"_s;
        } else if (y == 2021) {
            if (d == 22)
                return u"海の日"_s;
            if (d == 23)
                return u"スポーツ"_s;
        } else if (d == (y <= 2002 ? 20 : nthMonday(y, 7, 3))) {
            return u"海の日"_s;
        }
        break;
    case 8: {
        const int mountainDay = y == 2020 ? 10 : y == 2021 ? 8 : 11;
        if (y >= 2016 && d == mountainDay)
            return u"山の日"_s;
        break;
    }
    case 9:
        // Respect for the Aged Day wins should the equinox ever land on it.
        if (d == respectForAgedDay(y))
            return u"敬老"_s;
        if (d == autumnalEquinoxDay(y))
            return u"秋分"_s;
        break;
    case 10:
        if (y == 2019 && d == 22)
            return u"即位礼正殿の儀"_s;
        if (y != 2020 && y != 2021 && d == nthMonday(y, 10, 2))
            return y <= 2019 ? u"体育"_s : u"スポーツ"_s;
        break;
    case 11:
        if (d == 3)
            return u"文化"_s;
        if (d == 23)
            return u"勤労感謝"_s;
        break;
    case 12:
        if (d == 23 && y <= 2018)
            return u"天皇誕生日"_s;
        break;
    }
    return {};
}

// Called only for days that are not holidays proper.
bool isSubstituteHoliday(const QDate &date)
{
    if (date.year() <= 2006)
        return date.dayOfWeek() == Qt::Monday && !namedHoliday(date.addDays(-1)).isEmpty();
    // From 2007 the substitute moves past any holidays that follow the Sunday.
    for (QDate day = date.addDays(-1); !namedHoliday(day).isEmpty(); day = day.addDays(-1)) {
        if (day.dayOfWeek() == Qt::Sunday)
            return true;
    }
    return false;
}

// Called only for days that are neither holidays proper nor substitutes.
bool isCitizensHoliday(const QDate &date)
{
    if (date.year() <= 2006 && date.dayOfWeek() == Qt::Sunday)
        return false;
    return !namedHoliday(date.addDays(-1)).isEmpty() && !namedHoliday(date.addDays(1)).isEmpty();
}

} // namespace

namespace Holidays {

QColor dayColour(const QDate &date, QString &name)
{
    name = namedHoliday(date);
    if (name.isEmpty() && date.isValid()) {
        if (isSubstituteHoliday(date))
            name = u"振替休"_s;
        else if (isCitizensHoliday(date))
            name = u"国民の休日"_s;
    }
    if (!name.isEmpty())
        return kHolidayColour;
    switch (date.dayOfWeek()) {
    case Qt::Sunday:
        return kHolidayColour;
    case Qt::Saturday:
        return kSaturdayColour;
    default:
        return kWeekdayColour;
    }
}

} // namespace Holidays
