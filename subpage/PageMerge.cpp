#include "subpage/PageMerge.h"

#include "common/TextMerge.h"

namespace PageMerge {

Result merge(const SubPage &base, const SubPage &ours, const SubPage &theirs)
{
    Result result;
    const TextMerge::ListResult persons = TextMerge::mergeList(base.persons, ours.persons, theirs.persons);
    result.page.persons = persons.items;
    result.bothChanged = persons.bothChanged;
    // The editor holds texts with "\n" between lines; the file's line breaks are the file's business.
    const TextMerge::Result text = TextMerge::merge(base.text, ours.text, theirs.text);
    result.page.text = text.text;
    result.bothChanged = result.bothChanged || text.bothChanged;
    for (std::size_t i = 0; i < base.reserved.size(); ++i) {
        const TextMerge::Result section = TextMerge::merge(base.reserved[i], ours.reserved[i], theirs.reserved[i]);
        result.page.reserved[i] = section.text;
        result.bothChanged = result.bothChanged || section.bothChanged;
    }
    return result;
}

} // namespace PageMerge
