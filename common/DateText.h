#pragma once

#include <QDate>
#include <QString>

// Dates as the program shows and names them, fixed whatever the system locale.
namespace DateText {

// 1 = Sunday ... 7 = Saturday.
int weekday(const QDate &date);
// 日 月 火 水 木 金 土
QString weekdayChar(const QDate &date);
QString weekdayCharOf(int weekday);
// yyyy/MM/dd
QString shortDate(const QDate &date);
// yyyy年MM月dd日, the prefix of a day's sub-page names.
QString dayPattern(const QDate &date);
// yyyymm, the name of a month file.
QString monthKey(const QDate &date);

} // namespace DateText
