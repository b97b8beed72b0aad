#include "common/SequenceMerge.h"

#include <dtl/dtl.hpp>

#include <algorithm>
#include <cstddef>

namespace SequenceMerge {

namespace {

// One change of a side: the base's [start, end) became the side's [sideStart, sideEnd).
struct Hunk
{
    std::size_t start = 0;
    std::size_t end = 0;
    std::size_t sideStart = 0;
    std::size_t sideEnd = 0;

    bool inserts() const { return start == end; }
    std::ptrdiff_t growth() const { return std::ptrdiff_t(sideEnd - sideStart) - std::ptrdiff_t(end - start); }
};

// The changes that make side from base; the common ends are cut first, which leaves the diff only what was edited.
std::vector<Hunk> hunksOf(const Tokens &base, const Tokens &side)
{
    std::size_t prefix = 0;
    while (prefix < base.size() && prefix < side.size() && base[prefix] == side[prefix])
        ++prefix;
    std::size_t suffix = 0;
    while (suffix < base.size() - prefix && suffix < side.size() - prefix &&
           base[base.size() - 1 - suffix] == side[side.size() - 1 - suffix])
        ++suffix;
    const std::size_t baseEnd = base.size() - suffix;
    const std::size_t sideEnd = side.size() - suffix;
    std::vector<Hunk> hunks;
    if (prefix == baseEnd && prefix == sideEnd)
        return hunks;
    if (prefix == baseEnd || prefix == sideEnd) {
        hunks.push_back({prefix, baseEnd, prefix, sideEnd});
        return hunks;
    }
    const Tokens a(base.begin() + std::ptrdiff_t(prefix), base.begin() + std::ptrdiff_t(baseEnd));
    const Tokens b(side.begin() + std::ptrdiff_t(prefix), side.begin() + std::ptrdiff_t(sideEnd));
    dtl::Diff<int, Tokens> diff(a, b);
    diff.compose();
    std::size_t i = prefix;
    std::size_t j = prefix;
    bool open = false;
    Hunk hunk;
    for (const auto &step : diff.getSes().getSequence()) {
        if (step.second.type == dtl::SES_COMMON) {
            if (open) {
                hunk.end = i;
                hunk.sideEnd = j;
                hunks.push_back(hunk);
                open = false;
            }
            ++i;
            ++j;
            continue;
        }
        if (!open) {
            hunk = {i, i, j, j};
            open = true;
        }
        if (step.second.type == dtl::SES_DELETE)
            ++i;
        else
            ++j;
    }
    if (open) {
        hunk.end = i;
        hunk.sideEnd = j;
        hunks.push_back(hunk);
    }
    return hunks;
}

// An addition or a removal that could stand at several places stands at the first: the same words added on both
// sides then meet at one place and are taken once.
std::vector<Hunk> leftmost(std::vector<Hunk> hunks, const Tokens &base, const Tokens &side)
{
    for (std::size_t k = 0; k < hunks.size(); ++k) {
        Hunk &h = hunks[k];
        const std::size_t floor = k == 0 ? 0 : hunks[k - 1].end;
        const std::size_t sideFloor = k == 0 ? 0 : hunks[k - 1].sideEnd;
        const bool adds = h.inserts();
        const bool removes = h.sideStart == h.sideEnd;
        if (!adds && !removes)
            continue;
        while (h.start > floor && h.sideStart > sideFloor &&
               (adds ? side[h.sideEnd - 1] == side[h.sideStart - 1] : base[h.end - 1] == base[h.start - 1])) {
            --h.start;
            --h.end;
            --h.sideStart;
            --h.sideEnd;
        }
    }
    return hunks;
}

// The same words added or removed on both sides may have been placed apart by the two diffs (an addition of "a b"
// after "b" is also one of "b a" before it): where both sides' changes stand at one place when each is moved to
// its first possible place, both are moved there, and the merge sees one change made twice.
void alignSameChanges(std::vector<Hunk> &ours, const Tokens &oursTokens, std::vector<Hunk> &theirs,
                      const Tokens &theirsTokens, const Tokens &base)
{
    const std::vector<Hunk> oursFirst = leftmost(ours, base, oursTokens);
    const std::vector<Hunk> theirsFirst = leftmost(theirs, base, theirsTokens);
    const auto same = [&](const Hunk &a, const Hunk &b) {
        return a.start == b.start && a.end == b.end &&
               std::equal(oursTokens.begin() + std::ptrdiff_t(a.sideStart),
                          oursTokens.begin() + std::ptrdiff_t(a.sideEnd),
                          theirsTokens.begin() + std::ptrdiff_t(b.sideStart),
                          theirsTokens.begin() + std::ptrdiff_t(b.sideEnd));
    };
    for (std::size_t i = 0; i < ours.size(); ++i) {
        for (std::size_t j = 0; j < theirs.size(); ++j) {
            if (oursFirst[i].sideEnd - oursFirst[i].sideStart == theirsFirst[j].sideEnd - theirsFirst[j].sideStart &&
                same(oursFirst[i], theirsFirst[j])) {
                ours[i] = oursFirst[i];
                theirs[j] = theirsFirst[j];
            }
        }
    }
}

Tokens slice(const Tokens &tokens, std::size_t from, std::size_t to)
{
    return Tokens(tokens.begin() + std::ptrdiff_t(from), tokens.begin() + std::ptrdiff_t(to));
}

} // namespace

Tokens merge(const Tokens &base, const Tokens &ours, const Tokens &theirs, const Rule &rule, Touching touching)
{
    std::vector<Hunk> oursHunks = hunksOf(base, ours);
    std::vector<Hunk> theirsHunks = hunksOf(base, theirs);
    alignSameChanges(oursHunks, ours, theirsHunks, theirs, base);
    // An addition at a place comes before a change that starts there: they are neighbours, not one stretch.
    const auto earlier = [](const Hunk &a, const Hunk &b) {
        return a.start < b.start || (a.start == b.start && a.inserts() && !b.inserts());
    };
    Tokens merged;
    std::size_t nextOurs = 0;
    std::size_t nextTheirs = 0;
    std::size_t atBase = 0;
    std::size_t atOurs = 0;
    std::size_t atTheirs = 0;
    while (nextOurs < oursHunks.size() || nextTheirs < theirsHunks.size()) {
        const bool oursFirst = nextTheirs == theirsHunks.size() ||
                               (nextOurs < oursHunks.size() && !earlier(theirsHunks[nextTheirs], oursHunks[nextOurs]));
        const Hunk &first = oursFirst ? oursHunks[nextOurs] : theirsHunks[nextTheirs];
        std::size_t start = first.start;
        std::size_t end = first.end;
        // Two changes are one stretch when they touch the same elements of the base, or add at the same place.
        const auto overlaps = [&](const Hunk &h) {
            if (touching == Touching::Together)
                return h.start <= end && h.end >= start;
            if (start == end)
                return (h.inserts() && h.start == start) || (h.start < start && start < h.end);
            if (h.inserts())
                return start < h.start && h.start < end;
            return h.start < end && h.end > start;
        };
        std::size_t oursEnd = nextOurs + (oursFirst ? 1 : 0);
        std::size_t theirsEnd = nextTheirs + (oursFirst ? 0 : 1);
        for (bool grew = true; grew;) {
            grew = false;
            for (; oursEnd < oursHunks.size() && overlaps(oursHunks[oursEnd]); ++oursEnd, grew = true) {
                start = std::min(start, oursHunks[oursEnd].start);
                end = std::max(end, oursHunks[oursEnd].end);
            }
            for (; theirsEnd < theirsHunks.size() && overlaps(theirsHunks[theirsEnd]); ++theirsEnd, grew = true) {
                start = std::min(start, theirsHunks[theirsEnd].start);
                end = std::max(end, theirsHunks[theirsEnd].end);
            }
        }
        // The base up to the stretch is common to all three.
        merged.insert(merged.end(), base.begin() + std::ptrdiff_t(atBase), base.begin() + std::ptrdiff_t(start));
        atOurs += start - atBase;
        atTheirs += start - atBase;
        std::ptrdiff_t oursGrowth = 0;
        for (std::size_t k = nextOurs; k < oursEnd; ++k)
            oursGrowth += oursHunks[k].growth();
        std::ptrdiff_t theirsGrowth = 0;
        for (std::size_t k = nextTheirs; k < theirsEnd; ++k)
            theirsGrowth += theirsHunks[k].growth();
        const std::size_t oursTo = std::size_t(std::ptrdiff_t(atOurs + end - start) + oursGrowth);
        const std::size_t theirsTo = std::size_t(std::ptrdiff_t(atTheirs + end - start) + theirsGrowth);
        const bool oursChanged = oursEnd > nextOurs;
        const bool theirsChanged = theirsEnd > nextTheirs;
        const Changed changed = oursChanged && theirsChanged ? Changed::Both
                                : oursChanged                ? Changed::Ours
                                                             : Changed::Theirs;
        const Tokens decided =
            rule(slice(base, start, end), slice(ours, atOurs, oursTo), slice(theirs, atTheirs, theirsTo), changed);
        merged.insert(merged.end(), decided.begin(), decided.end());
        atBase = end;
        atOurs = oursTo;
        atTheirs = theirsTo;
        nextOurs = oursEnd;
        nextTheirs = theirsEnd;
    }
    merged.insert(merged.end(), base.begin() + std::ptrdiff_t(atBase), base.end());
    return merged;
}

bool isSubsequence(const Tokens &part, const Tokens &whole)
{
    std::size_t at = 0;
    for (const int token : whole) {
        if (at == part.size())
            break;
        if (part[at] == token)
            ++at;
    }
    return at == part.size();
}

Tokens unite(const Tokens &ours, const Tokens &theirs)
{
    // Theirs as a change of ours: where they differ, ours' elements stay and theirs' are added after them.
    return merge(ours, ours, theirs, [](const Tokens &kept, const Tokens &, const Tokens &added, Changed) {
        Tokens both = kept;
        both.insert(both.end(), added.begin(), added.end());
        return both;
    });
}

} // namespace SequenceMerge
