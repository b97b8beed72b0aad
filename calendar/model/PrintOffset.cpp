/*
 * Reads print offset text with commas taken as points, so "1,5" gives 1.5 millimetres.
 */
#include "calendar/model/PrintOffset.h"

#include "common/TextFields.h"

namespace PrintOffset {

QString normalised(QString typed)
{
    return typed.replace(u',', u'.');
}

double millimetres(const QString &typed)
{
    return TextFields::leadingNumber(normalised(typed));
}

} // namespace PrintOffset
