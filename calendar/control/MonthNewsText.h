#pragma once

#include "calendar/model/MonthNews.h"
#include "platform/Prompt.h"

#include <QList>
#include <QString>

// What the user reads of the month store's news: each kind's box, in the calendar's words.
namespace MonthNewsText {

// The box of one piece of news; a repeated write failure has none (it was said a moment ago).
std::optional<MessageBoxText> box(const MonthNews &news, const QString &title);
// Why a write did not happen, as its box says it.
QString writeFailed(const MonthNews &failure);
// The days as the user is told them: "12日、15日".
QString dayNames(const QList<int> &days);
// The month as the user is told it: "2026年12月".
QString monthName(const QString &monthKey);

// Tells each piece of news in its own box, in order.
void tell(Prompt &prompt, const QString &title, const QList<MonthNews> &news);

} // namespace MonthNewsText
