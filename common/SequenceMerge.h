#pragma once

#include <functional>
#include <vector>

// The three-way walk under TextMerge: two sequences that went apart from a base, each element a number standing for
// a line, a word or an entry. The differences of each side against the base come from dtl (an O(NP) diff); what
// one side changed alone is taken from it, and every stretch of the base that both changed (or where both added at
// one place) goes to the caller's rule.
namespace SequenceMerge {

using Tokens = std::vector<int>;

enum class Changed { Ours, Theirs, Both };

// Decides one stretch: base, ours and theirs as each holds it, and who changed it.
using Rule = std::function<Tokens(const Tokens &base, const Tokens &ours, const Tokens &theirs, Changed changed)>;

// Touching: a change right beside another (an addition at the edge of a changed stretch) is one stretch with it.
// Lines need it, since the last line of a text changes when a line is added after it; words do not, so that a word
// deleted here and one added beside it there both take effect.
enum class Touching { Apart, Together };

Tokens merge(const Tokens &base, const Tokens &ours, const Tokens &theirs, const Rule &rule,
             Touching touching = Touching::Apart);

// True when every element of part appears in whole, in order.
bool isSubsequence(const Tokens &part, const Tokens &whole);

// The elements of both, each run they share once: ours' own elements before theirs' at each place.
Tokens unite(const Tokens &ours, const Tokens &theirs);

} // namespace SequenceMerge
