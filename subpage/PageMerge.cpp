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
    std::optional<Result> newest;
    for (auto base = bases.crbegin(); base != bases.crend(); ++base) {
        Result result = merge(*base, ours, copy, TextMerge::Base::Uncertain);
        if (!result.conflicted)
            return result;
        if (!newest)
            newest = std::move(result);
    }
    return newest ? *newest : merge(SubPage(), ours, copy, TextMerge::Base::Uncertain);
}

} // namespace PageMerge
