/*
 * Turns each piece of news from the month store into the title, text and icon of a message box,
 * and shows the boxes through a Prompt. box picks the wording by the news kind. It adds either the
 * store's own reason or, when a system error number was recorded, a sentence built from the file
 * path and that number. Texts that name a month take its year and month from the yyyymm key. tell
 * walks a list in its order and asks the prompt once for each piece that has a box.
 */
#include "calendar/control/MonthNewsText.h"

#include "common/FileIo.h"
#include "common/TextMerge.h"

#include <QDir>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

const QString kDamaged = u"データファイルが破損しています"_s;
const QString kMissing = u"データファイルが見つかりません"_s;
const QString kFromBackup = u"直近のバックアップファイルから読み込みます"_s;
const QString kKeptAside = u"破損したファイルは次の場所に残しました:\n%1"_s;
const QString kSystemError = u"*** シ ス テ ム エ ラ ー で す ***"_s;
const QString kWriteFailed = u"データファイルを保存できませんでした"_s;
const QString kBackupFailed = u"バックアップファイルを保存できませんでした"_s;
const QString kAsideFailed = u"破損したデータファイルをBakフォルダーに残せないため、このファイルには保存しません"_s;
const QString kUnreadable = u"データファイルを読み込めませんでした"_s;
const QString kNotShown = u"ファイルはそのままにして、この月の予定と日記は表示も保存もしません。"
                          u"\n別の月へ移ってから戻ると、もう一度読み込みます。"_s;
const QString kUnreadableNotSaved = u"読み込めなかった月には保存しません"_s;
const QString kMerged =
    u"%1年%2月のデータファイルは、別の場所（同期しているほかのパソコンなど）でも変更されていました。"
    u"\n同じ箇所が両方で書き換えられていた日があるため、その箇所は両方の内容を残して保存しました: %3"
    u"\n\n次の行の後が別の場所で書かれた内容です:\n%4"_s;
const QString kArrivedDamaged =
    u"%1年%2月のデータファイルが別の場所（同期しているほかのパソコンなど）から届きましたが、"
    u"月のデータとして読めません。\n届いたファイルは次の場所に残し、この月はここに表示している内容で保存します:\n%3"_s;

// The reason of a failure; a call the store made itself is worded here.
QString reasonOf(const MonthNews &news, const QString &call)
{
    // With no error number the store already worded the reason, so it is shown as it stands.
    // Otherwise the template's %1 gets the path with the platform's separators and %2 the system's
    // reason for the number.
    if (news.errorNumber == 0)
        return news.reason;
    return call.arg(QDir::toNativeSeparators(news.path), FileIo::reason(news.errorNumber));
}

QString openFailed(const MonthNews &news)
{
    return reasonOf(news, u"ファイル %1 を開けません: %2"_s);
}

QString moveFailed(const MonthNews &news)
{
    return reasonOf(news, u"ファイル %1 を移動できません: %2"_s);
}

QString yearOf(const QString &monthKey)
{
    // Keys are yyyymm, so "202603" gives "2026".
    return monthKey.left(4);
}

QString monthOf(const QString &monthKey)
{
    // Going through toInt drops the leading zero: "202603" gives "3", not "03".
    return QString::number(monthKey.mid(4, 2).toInt());
}

} // namespace

namespace MonthNewsText {

QString dayNames(const QList<int> &days)
{
    QStringList names;
    for (const int day : days)
        names.append(u"%1日"_s.arg(day));
    return names.join(u'、');
}

QString monthName(const QString &monthKey)
{
    return u"%1年%2月"_s.arg(yearOf(monthKey), monthOf(monthKey));
}

QString writeFailed(const MonthNews &failure)
{
    switch (failure.refusal) {
    case MonthNews::Refusal::UnreadableMonth:
        return kWriteFailed + u'\n' + kUnreadableNotSaved;
    case MonthNews::Refusal::DamagedNotAside:
        return kWriteFailed + u'\n' + kAsideFailed + u'\n' + moveFailed(failure);
    case MonthNews::Refusal::None:
        break;
    }
    // Refusal None means the write itself failed, so the store's reason follows the general
    // failure line.
    return kWriteFailed + u'\n' + failure.reason;
}

std::optional<MessageBoxText> box(const MonthNews &news, const QString &title)
{
    using Kind = MonthNews::Kind;
    switch (news.kind) {
    case Kind::Unreadable:
        return MessageBoxText{title, kUnreadable + u'\n' + openFailed(news) + u'\n' + kNotShown, BoxIcon::Error};
    case Kind::NotRecovered: {
        QString text = news.missing ? kMissing : kDamaged;
        // A missing file has no reason of its own; a damaged one adds why it could not be read.
        if (!news.missing && !news.reason.isEmpty())
            text += u'\n' + news.reason;
        // A backup that exists yet did not bring the month back is a system error, followed by the
        // backup's own reason when there is one.
        if (news.backupExists)
            text += u"\n"_s + kSystemError + (news.backupReason.isEmpty() ? QString() : u'\n' + news.backupReason);
        return MessageBoxText{title, text, BoxIcon::Warning};
    }
    case Kind::FromBackup: {
        QString text = (news.missing ? kMissing : kDamaged) + u'\n' + kFromBackup;
        // keptAt is named only when the damaged file really was moved aside.
        if (news.movedAside)
            text += u'\n' + kKeptAside.arg(QDir::toNativeSeparators(news.keptAt));
        return MessageBoxText{title, text, BoxIcon::Warning};
    }
    case Kind::AsideFailed:
        return MessageBoxText{title, kAsideFailed + u'\n' + moveFailed(news), BoxIcon::Error};
    case Kind::RestoreFailed:
        return MessageBoxText{title, kSystemError + u'\n' + news.reason, BoxIcon::Error};
    case Kind::BackupFailed:
        return MessageBoxText{title, kBackupFailed + u'\n' + news.reason, BoxIcon::Warning};
    case Kind::ArrivedDamaged:
        return MessageBoxText{
            title,
            kArrivedDamaged.arg(yearOf(news.monthKey), monthOf(news.monthKey), QDir::toNativeSeparators(news.keptAt)),
            BoxIcon::Warning};
    case Kind::Merged:
        return MessageBoxText{
            title,
            kMerged.arg(yearOf(news.monthKey), monthOf(news.monthKey), dayNames(news.days), TextMerge::kSeparator),
            BoxIcon::Information};
    case Kind::WriteFailed:
        // The same failure was shown moments ago, so it gets no box.
        if (news.repeated)
            return std::nullopt;
        return MessageBoxText{title, writeFailed(news), BoxIcon::Error};
    }
    // Reached only for a kind value outside the listed enumerators.
    return std::nullopt;
}

void tell(Prompt &prompt, const QString &title, const QList<MonthNews> &news)
{
    for (const MonthNews &one : news) {
        // News without a box is skipped; each of the others waits for the user before the next one
        // opens.
        if (const auto shown = box(one, title))
            prompt.ask(*shown);
    }
}

} // namespace MonthNewsText
