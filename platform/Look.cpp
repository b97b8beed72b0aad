#include "platform/Look.h"

#include <algorithm>
#include <cmath>

namespace {

double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

} // namespace

namespace Look {

double luminance(const QColor &colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor textOn(const QColor &ground)
{
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    return contrast(ground, black) >= contrast(ground, white) ? black : white;
}

void setGround(QPalette &palette, const QColor &ground)
{
    const QColor text = textOn(ground);
    palette.setColor(QPalette::Window, ground);
    palette.setColor(QPalette::WindowText, text);
    // Disabled text stays told apart; one grey per text colour, so that a frame changing its ground between two
    // light greens hands its controls no new palette.
    const QColor dimmed = text == QColor(Qt::black) ? QColor(110, 110, 110) : QColor(170, 170, 170);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, dimmed);
}

} // namespace Look
