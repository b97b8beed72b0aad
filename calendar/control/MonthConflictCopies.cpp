/*
 * Offers the shown month's conflict copies one at a time and merges each one the user accepts into
 * the month. A merged copy is saved, shown through the caller's callback, and then moved into the
 * Bak folder. m_asked holds every path already offered, so this object asks about each copy once,
 * even when it was declined. The store must stay alive as long as this object, which holds it by
 * reference.
 */
#include "calendar/control/MonthConflictCopies.h"

#include "calendar/control/MonthNewsText.h"
#include "calendar/model/MonthStore.h"
#include "common/ConflictCopy.h"
#include "common/FileIo.h"
#include "common/TextMerge.h"
#include "platform/Prompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

const QString kOffer = u"%1年%2月のデータファイルの競合コピーが見つかりました:\n%3\n\n"
                       u"ファイル同期で、別のパソコンでも同じ月が変更されたときに作られるファイルです。"
                       u"\nこの内容をこの月に取り込みますか？（取り込んだコピーはBakフォルダーに移します）"_s;
const QString kNoMonth = u"競合コピー %1 は月のデータとして読めないため、そのままにします。"_s;
const QString kGone = u"競合コピー %1 はもうありません。\n別の場所で取り込まれたか、削除されたためです。"_s;
const QString kCopiesMerged = u"競合コピーを取り込みました。"_s;
const QString kBothDays =
    u"\n同じ箇所が両方で書き換えられていた日: %1\n（その箇所では、次の行の後がコピーの内容です: %2）"_s;
const QString kKept = u"\nコピーはBakフォルダーに移しました。"_s;
const QString kNotMoved = u"\nコピーをBakフォルダーに移せなかったため、元の場所に残しました: %1"_s;

} // namespace

MonthConflictCopies::MonthConflictCopies(MonthStore &store, Prompt &prompt, QString messageTitle, QString dataFolder)
    : m_store(store), m_prompt(prompt), m_title(std::move(messageTitle)), m_dataFolder(std::move(dataFolder))
{}

bool MonthConflictCopies::offer(const std::function<void()> &showMerged)
{
    // With no month loaded, or a month that may not be edited, nothing is offered.
    if (m_store.monthKey().isEmpty() || !m_store.isEditable())
        return false;
    bool merged = false;
    for (const QString &path : ConflictCopy::copiesOf(m_dataFolder, m_store.monthKey())) {
        if (m_asked.contains(path))
            continue;
        // The path is recorded before the box opens. A declined copy, or one found again when
        // events passed through the box re-run the offer, is not asked about again.
        m_asked.insert(path);
        const QString key = m_store.monthKey();
        // The year is the key's first four characters and the month is the next two as a number:
        // the key "202603" gives 2026 and 3.
        const QString text =
            kOffer.arg(key.left(4), QString::number(key.mid(4, 2).toInt()), QFileInfo(path).fileName());
        if (m_prompt.ask({m_title, text, BoxIcon::Question, BoxButtons::YesNo, BoxAnswer::Yes}) != BoxAnswer::Yes)
            continue;
        // The box let events through: the month shown may have changed meanwhile.
        if (m_store.monthKey() != key)
            break;
        // mergeCopy comes first so that it still runs after an earlier copy has already set
        // merged.
        merged = mergeCopy(path, showMerged) || merged;
    }
    return merged;
}

bool MonthConflictCopies::mergeCopy(const QString &path, const std::function<void()> &showMerged)
{
    // Another calendar on the folder may have taken the copy in while the box was open.
    if (!QFileInfo::exists(path)) {
        m_prompt.tell(m_title, kGone.arg(QFileInfo(path).fileName()), BoxIcon::Information);
        return false;
    }
    QString error;
    const std::optional<QByteArray> bytes = FileIo::readAll(path, MonthFile::kMaxBytes, &error);
    MonthTables copy;
    // error stays empty when the bytes were read but are not a month, so no second line is added.
    if (!bytes || !MonthFile::fromLines(MonthFile::linesOf(*bytes), copy)) {
        m_prompt.tell(m_title,
                      kNoMonth.arg(QDir::toNativeSeparators(path)) + (error.isEmpty() ? QString() : u'\n' + error),
                      BoxIcon::Warning);
        return false;
    }
    // mergeIn returns the days on which both sides rewrote the same place.
    const QList<int> days = m_store.mergeIn(copy);
    const MonthOutcome saved = m_store.save();
    // The merged notes are on screen before the save's boxes open.
    if (showMerged)
        showMerged();
    MonthNewsText::tell(m_prompt, m_title, saved.news);
    // The copy is moved only once its notes are in the month file; a failed write has said why.
    if (!saved.kept)
        return true;
    QString text = kCopiesMerged;
    if (!days.isEmpty()) {
        // The separator is named so the user can find where the copy's text begins on those days.
        text += kBothDays.arg(MonthNewsText::dayNames(days), TextMerge::kSeparator);
    }
    QString why;
    // A copy that cannot be moved stays in the data folder, and the reason is added to the
    // message.
    text += ConflictCopy::putAside(path, m_dataFolder + u"/Bak"_s, MonthFile::kMaxBytes, &why)
                ? kKept
                : kNotMoved.arg(QDir::toNativeSeparators(path)) + u'\n' + why;
    m_prompt.tell(m_title, text, BoxIcon::Information);
    return true;
}
