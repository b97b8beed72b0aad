#include "platform/Fonts.h"

namespace {

// Not bold leaves the weight unset: a painter's font then takes it from the widget it draws on.
QFont inPoints(const char *family, qreal points, bool bold)
{
    QFont font(QString::fromLatin1(family));
    font.setPointSizeF(points);
    if (bold)
        font.setBold(true);
    return font;
}

QFont inPixels(const char *family, int pixels, bool bold)
{
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(pixels);
    if (bold)
        font.setBold(true);
    return font;
}

} // namespace

namespace Fonts {

QFont pGothic(qreal points, bool bold)
{
    return inPoints(kPGothic, points, bold);
}

QFont gothic(qreal points, bool bold)
{
    return inPoints(kGothic, points, bold);
}

QFont pGothicPixels(int pixels, bool bold)
{
    return inPixels(kPGothic, pixels, bold);
}

QFont gothicPixels(int pixels, bool bold)
{
    return inPixels(kGothic, pixels, bold);
}

} // namespace Fonts
