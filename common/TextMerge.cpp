#include "common/TextMerge.h"

namespace TextMerge {

Result merge(const QString &base, const QString &ours, const QString &theirs, const QString &lineBreak)
{
    if (ours == theirs || theirs == base)
        return {ours, false};
    if (ours == base)
        return {theirs, false};
    // Both changed it. An emptied text or one the other side only added to loses nothing by giving way.
    if (ours.isEmpty() || theirs.contains(ours))
        return {theirs, true};
    if (theirs.isEmpty() || ours.contains(theirs))
        return {ours, true};
    return {ours + lineBreak + kSeparator + lineBreak + theirs, true};
}

ListResult mergeList(const QStringList &base, const QStringList &ours, const QStringList &theirs)
{
    if (ours == theirs || theirs == base)
        return {ours, false};
    if (ours == base)
        return {theirs, false};
    QStringList items = ours;
    for (const QString &item : theirs) {
        if (!items.contains(item))
            items.append(item);
    }
    return {items, true};
}

} // namespace TextMerge
