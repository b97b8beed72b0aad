#pragma once

#include "subpage/SubPageFile.h"

// Joins two versions of one page that went apart from a common one: this editor's and the file's as another
// computer (through a file-sync engine) or a conflict copy left it. Nothing typed in either is lost.
namespace PageMerge {

struct Result
{
    SubPage page;
    bool bothChanged = false; // some part was changed differently on both sides: the user is told
};

// base: the page both sides last had (an empty page for a conflict copy); ours: the editor's; theirs: the other's.
// The text and the reserved sections follow TextMerge::merge, the persons TextMerge::mergeList.
Result merge(const SubPage &base, const SubPage &ours, const SubPage &theirs);

} // namespace PageMerge
