/*
 * Cuts an address-book entry down to its name before the first double blank and bracket.
 */
#include "subpage/PersonText.h"

using namespace Qt::StringLiterals;

namespace PersonText {

QString displayName(const QString &entry)
{
    const qsizetype end = entry.indexOf(u"  ["_s);
    return end < 0 ? entry : entry.left(end);
}

} // namespace PersonText
