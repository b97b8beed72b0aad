#pragma once

#include <QString>
#include <QStringList>

// Joins what two places (this program and another computer, or a conflict copy) made of one text since they last
// agreed, so that nothing typed in either is lost. What changed on one side only is taken from that side.
namespace TextMerge {

// Stands between our text and the other side's when both changed it; a user recognises it and can delete it.
inline const QString kSeparator = QStringLiteral("＝＝＝＝ 別の場所で書かれた内容 ＝＝＝＝");

struct Result
{
    QString text;
    bool bothChanged = false; // both sides changed the text differently; the user is told
};

// base: the text both sides last had (empty when there is none, as for a conflict copy); ours and theirs: each
// side's text now; lineBreak: how the text breaks its lines. When both changed it, a side that only added to the
// other's text or emptied it gives way; otherwise ours comes first, then the separator line, then theirs.
Result merge(const QString &base, const QString &ours, const QString &theirs,
             const QString &lineBreak = QStringLiteral("\n"));

struct ListResult
{
    QStringList items;
    bool bothChanged = false;
};

// The same for a list of entries (a page's persons): when both changed it, ours followed by the other side's
// entries that ours lacks.
ListResult mergeList(const QStringList &base, const QStringList &ours, const QStringList &theirs);

} // namespace TextMerge
