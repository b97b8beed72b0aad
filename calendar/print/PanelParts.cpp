#include "calendar/print/PanelParts.h"

#include "calendar/widgets/Colours.h"

#include <QLabel>

namespace PanelParts {

QFont panelFont(double points)
{
    QFont font(QString::fromLatin1(Fonts::kPGothic));
    font.setPointSizeF(points);
    return font;
}

QLabel *titleBand(const QString &objectName, const QString &text, int widthTwips, QWidget *parent)
{
    auto *band = new QLabel(text, parent);
    band->setObjectName(objectName);
    band->setGeometry(0, 0, px(widthTwips), px(720));
    band->setAutoFillBackground(true);
    band->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette palette = band->palette();
    palette.setColor(QPalette::Window, Colours::kBand);
    palette.setColor(QPalette::WindowText, Colours::kBandText);
    band->setPalette(palette);
    band->setFont(panelFont(12));
    band->setMouseTracking(true);
    return band;
}

QLabel *label(const QString &objectName, const QString &text, int leftTwips, int topTwips, QWidget *parent)
{
    auto *made = new QLabel(text, parent);
    made->setObjectName(objectName);
    made->move(px(leftTwips), px(topTwips));
    made->adjustSize();
    return made;
}

} // namespace PanelParts
