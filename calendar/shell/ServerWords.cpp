/*
 * Turns a SyncOutcome into the texts that the server dialog and its message boxes show. failure()
 * holds one text per failure kind, and afterPass and afterCheck build on it.
 */
#include "calendar/shell/ServerWords.h"

using namespace Qt::StringLiterals;

namespace ServerWords {

QString failure(const SyncOutcome &outcome)
{
    switch (outcome.failure) {
    case SyncOutcome::Failure::None:
        return QString();
    case SyncOutcome::Failure::Offline:
        return u"サーバーにつながりません。ネットワークとアドレスを確かめてください。つながり次第、続きから同期します。"_s;
    case SyncOutcome::Failure::Refused:
        return u"サーバーがユーザー名かパスワードを受け付けません。"_s;
    case SyncOutcome::Failure::NotCalendar:
        return u"そのアドレスにカレンダーが見つかりません。サーバーで作ったカレンダーのアドレスを入れてください。"_s;
    case SyncOutcome::Failure::Server:
        return u"サーバーがエラーを返しました（%1）。しばらくしてから、もう一度同期します。"_s.arg(outcome.status);
    case SyncOutcome::Failure::StateFile:
        return u"同期の記録を保存できませんでした。\n%1"_s.arg(outcome.detail);
    }
    // A failure value that no case covers gives an empty text.
    return QString();
}

QString afterPass(const SyncOutcome &outcome, const QString &time)
{
    // A failed pass shows the time and the failure text.
    if (outcome.failure != SyncOutcome::Failure::None)
        return u"%1 に同期できませんでした: %2"_s.arg(time, failure(outcome));
    QString text = u"%1 に同期しました。"_s.arg(time);
    // Each count appears only when it is above zero: sent 3, merged 0 and added 1 give the time
    // line, the days sent and the events added.
    if (outcome.sent > 0)
        text += u"送った日: %1件。"_s.arg(outcome.sent);
    if (outcome.merged > 0)
        text += u"スマホで直した%1日分を取り込みました。"_s.arg(outcome.merged);
    if (outcome.added > 0)
        text += u"スマホで加えた予定%1件を取り込みました。"_s.arg(outcome.added);
    return text;
}

QString afterCheck(const SyncOutcome &outcome)
{
    if (outcome.failure != SyncOutcome::Failure::None)
        return failure(outcome);
    // The calendar's name is added only when the check reported one.
    return outcome.calendarName.isEmpty() ? u"接続できました。"_s
                                          : u"接続できました（カレンダー「%1」）。"_s.arg(outcome.calendarName);
}

QString progress(int done, int total)
{
    return u"サーバーへ送っています: %1 / %2 件（このまま使い続けられます）"_s.arg(done).arg(total);
}

} // namespace ServerWords
