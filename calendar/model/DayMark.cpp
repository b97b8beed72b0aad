#include "calendar/model/DayMark.h"

#include "common/TextFields.h"

using namespace Qt::StringLiterals;

namespace {

const QChar kBracket = u'《';

} // namespace

DayMark DayMark::parse(const QString &entry)
{
    DayMark mark;
    if (entry.size() < 3) {
        mark.text = entry;
        mark.wellFormed = false;
        return mark;
    }
    mark.text = entry.left(entry.size() - 3);
    QString digits = entry.right(3);
    digits.remove(kBracket);
    const double number = TextFields::leadingNumber(digits);
    if (number < 0 || number >= kColours || number != static_cast<int>(number)) {
        // Shown whole and in black, so nothing of a hand-edited entry disappears.
        mark.text = entry;
        mark.wellFormed = false;
        return mark;
    }
    mark.colourNumber = static_cast<int>(number);
    return mark;
}

QString DayMark::compose(const QString &text, int colourNumber)
{
    if (text.isEmpty() && colourNumber == 0)
        return QString();
    return text + kBracket + QString::number(colourNumber) + kBracket;
}

QColor DayMark::colour() const
{
    return wellFormed ? colourOf(colourNumber) : colourOf(0);
}

QColor DayMark::colourOf(int colourNumber)
{
    // The file keeps only the colour's number. The pure colours of those names vanish as text on our white and pale
    // green grounds (yellow on white is 1.07:1), so each is drawn as a darker shade of its own hue that reads at
    // 4.5:1 on all of them: the day still shows the colour the user named, and no ground of its own competes with
    // the chosen day's green. Red is the holidays' red.
    static const QColor colours[kColours] = {{0, 0, 0},   {0, 0, 255},   {0, 112, 0},  {0, 108, 108},
                                             {192, 0, 0}, {168, 0, 168}, {100, 100, 0}};
    return colourNumber >= 0 && colourNumber < kColours ? colours[colourNumber] : colours[0];
}

QString DayMark::colourName(int colourNumber)
{
    static const QString names[kColours] = {u"黒"_s, u"青"_s, u"緑"_s, u"シアン"_s, u"赤"_s, u"マゼンダ"_s, u"黄"_s};
    return colourNumber >= 0 && colourNumber < kColours ? names[colourNumber] : names[0];
}
