/*
 * Shrinks a font a quarter point at a time, measuring each line with font metrics, until the text
 * fits the room or the 5-point floor is reached.
 */
#include "calendar/widgets/TextFit.h"

#include <QFontMetricsF>
#include <QStringList>

namespace TextFit {

namespace {

constexpr double kStep = 0.25;
constexpr double kSmallest = 5;

bool fits(const QFont &font, const QStringList &lines, const QSizeF &room)
{
    const QFontMetricsF metrics(font);
    double widest = 0;
    for (const QString &line : lines)
        widest = qMax(widest, metrics.horizontalAdvance(line));
    // The height of n lines is n - 1 line spacings plus one font height.
    const double height = double(lines.size() - 1) * metrics.lineSpacing() + metrics.height();
    return widest <= room.width() && height <= room.height();
}

} // namespace

QFont fitted(QFont font, const QString &text, const QSizeF &room)
{
    const QStringList lines = text.split(u'\n');
    const double largest = font.pointSizeF();
    // Starting at 9 points, the sizes 9 down to 5.25 are tried. After that, 5 is returned without
    // being measured. A starting size of 5 or less skips the loop and also gets 5.
    for (int step = 0; largest - step * kStep > kSmallest; ++step) {
        font.setPointSizeF(largest - step * kStep);
        if (fits(font, lines, room))
            return font;
    }
    font.setPointSizeF(kSmallest);
    return font;
}

} // namespace TextFit
