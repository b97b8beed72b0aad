#include "subpage/PageMerge.h"

#include "common/TextMerge.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace PageMerge {

Result merge(const SubPage &base, const SubPage &ours, const SubPage &theirs, TextMerge::Base trust)
{
    Result result;
    const TextMerge::ListResult persons = TextMerge::mergeList(base.persons, ours.persons, theirs.persons, trust);
    result.page.persons = persons.items;
    result.conflicted = persons.conflicted;
    // The editor holds texts with "\n" between lines; the file's line breaks are the file's business.
    const TextMerge::Result text = TextMerge::merge(base.text, ours.text, theirs.text, u"\n"_s, trust);
    result.page.text = text.text;
    result.conflicted = result.conflicted || text.conflicted;
    for (std::size_t i = 0; i < base.reserved.size(); ++i) {
        const TextMerge::Result section =
            TextMerge::merge(base.reserved[i], ours.reserved[i], theirs.reserved[i], u"\n"_s, trust);
        result.page.reserved[i] = section.text;
        result.conflicted = result.conflicted || section.conflicted;
    }
    return result;
}

Result mergeCopy(const QList<SubPage> &bases, const SubPage &ours, const SubPage &copy)
{
    // The merge with the fewest conflicts, then the shortest: a base near where the copy went apart makes least of
    // the copy look new, and words both hold in another order are not taken twice.
    const auto size = [](const SubPage &page) {
        qsizetype total = page.text.size();
        for (const QString &person : page.persons)
            total += person.size();
        for (const QString &section : page.reserved)
            total += section.size();
        return total;
    };
    // A base the copy did not grow out of can make words look deleted here: only a merge that keeps all of both
    // counts.
    const auto keepsBoth = [&](const SubPage &merged) {
        if (!TextMerge::keepsAll(merged.text, ours.text) || !TextMerge::keepsAll(merged.text, copy.text))
            return false;
        for (std::size_t i = 0; i < merged.reserved.size(); ++i) {
            if (!TextMerge::keepsAll(merged.reserved[i], ours.reserved[i]) ||
                !TextMerge::keepsAll(merged.reserved[i], copy.reserved[i]))
                return false;
        }
        return true;
    };
    QList<SubPage> tried(bases.crbegin(), bases.crend());
    tried.append(SubPage());
    std::optional<Result> best;
    for (const SubPage &base : std::as_const(tried)) {
        Result result = merge(base, ours, copy, TextMerge::Base::Uncertain);
        if (!keepsBoth(result.page))
            continue;
        if (!best || (best->conflicted && !result.conflicted) ||
            (best->conflicted == result.conflicted && size(result.page) < size(best->page)))
            best = std::move(result);
    }
    return best ? *best : merge(SubPage(), ours, copy, TextMerge::Base::Uncertain);
}

} // namespace PageMerge
