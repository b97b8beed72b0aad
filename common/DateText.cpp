/*
 * Builds zero-padded date strings and Japanese weekday characters from a QDate.
 */
#include "common/DateText.h"

using namespace Qt::StringLiterals;

int DateText::weekday(const QDate &date)
{
    // QDate counts Monday as 1 and Sunday as 7, so Sunday 7 % 7 + 1 gives 1, Monday gives 2 and
    // Saturday 6 gives 7.
    return date.dayOfWeek() % 7 + 1;
}

QString DateText::weekdayCharOf(int weekday)
{
    static const QString names = u"日月火水木金土"_s;
    // Weekday 1 picks 日, and 0 wraps round to index 6, 土.
    return names.mid((weekday - 1 + 7) % 7, 1);
}

QString DateText::weekdayChar(const QDate &date)
{
    return weekdayCharOf(weekday(date));
}

QString DateText::shortDate(const QDate &date)
{
    return u"%1/%2/%3"_s.arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

QString DateText::dayPattern(const QDate &date)
{
    return u"%1年%2月%3日"_s.arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

QString DateText::monthKey(const QDate &date)
{
    return u"%1%2"_s.arg(date.year(), 4, 10, QLatin1Char('0')).arg(date.month(), 2, 10, QLatin1Char('0'));
}
