#pragma once

#include <QString>
#include <QStringList>

// Joins what two places (this program and another computer, or a conflict copy) made of one text since they last
// agreed, so that every word typed in either is kept, and kept once. A three-way merge against the text both last
// had: what one side changed is taken from it; two additions at one place both land; only where both sides changed
// the same words differently do both versions stand, between marker lines the user recognises and can delete.
namespace TextMerge {

// Stands between our version and the other side's where both changed the same words differently.
inline const QString kSeparator = QStringLiteral("＝＝＝＝ 別の場所で書かれた内容 ＝＝＝＝");
// Ends the other side's version of such a place.
inline const QString kEnd = QStringLiteral("＝＝＝＝ ここまで ＝＝＝＝");

// How far the base can be trusted. A file that replaced ours descends from what we last read or wrote; a conflict
// copy may not, so what it lacks of the base may never have reached it: its deletions are not taken.
enum class Base { Common, Uncertain };

struct Result
{
    QString text;
    bool conflicted = false; // both sides changed the same words differently: both stand, marked; the user is told
};

// base: the text both sides last had (empty when there is none); ours and theirs: each side's text now; lineBreak:
// how the text breaks its lines. Merging a merge again adds nothing: a side that already holds the other's changes
// is taken as it is.
Result merge(const QString &base, const QString &ours, const QString &theirs,
             const QString &lineBreak = QStringLiteral("\n"), Base trust = Base::Common);

// Whether every character of text is in merged, in order: a merge that keeps all of a side.
bool keepsAll(const QString &merged, const QString &text);

struct ListResult
{
    QStringList items;
    bool conflicted = false; // both changed the same entries differently: both sides' entries are kept
};

// The same for a list of entries (a page's persons); where both changed the same entries differently, ours
// followed by the other side's entries that ours lacks.
ListResult mergeList(const QStringList &base, const QStringList &ours, const QStringList &theirs,
                     Base trust = Base::Common);

} // namespace TextMerge
