#pragma once

#include "common/TextMerge.h"
#include "subpage/SubPageFile.h"

// Joins two versions of one page that went apart from a common one: this editor's and the file's as another
// computer (through a file-sync engine) or a conflict copy left it. Nothing typed in either is lost.
namespace PageMerge {

struct Result
{
    SubPage page;
    bool conflicted = false; // both sides changed the same words differently: both stand, and the user is told
};

// base: the page both sides last had; ours: the editor's; theirs: the other's; trust: whether theirs surely descends
// from base (see TextMerge::Base). The text and the reserved sections follow TextMerge::merge, the persons
// TextMerge::mergeList.
Result merge(const SubPage &base, const SubPage &ours, const SubPage &theirs,
             TextMerge::Base trust = TextMerge::Base::Common);

// A conflict copy went apart from the page at a version not known for sure: each version this editor read or
// wrote (bases, oldest first) and the empty page are tried as an uncertain base, and the merge with the fewest
// conflicts, then the shortest, is taken.
Result mergeCopy(const QList<SubPage> &bases, const SubPage &ours, const SubPage &copy);

} // namespace PageMerge
