#include "platform/Pictures.h"

#include <QFile>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QSvgRenderer>

using namespace Qt::StringLiterals;

// The resources sit in a static library: without this call the linker drops them.
static void initPictureResources()
{
    Q_INIT_RESOURCE(resources);
}

namespace {

qreal pixelRatio()
{
    return qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
}

QPixmap ground(const QSize &size, const QColor &background, qreal radius)
{
    const qreal ratio = pixelRatio();
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(radius > 0 ? QColor(Qt::transparent) : background);
    if (radius > 0) {
        QPainter roundPainter(&pixmap);
        roundPainter.setRenderHint(QPainter::Antialiasing);
        roundPainter.setPen(Qt::NoPen);
        roundPainter.setBrush(background);
        roundPainter.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), radius, radius);
    }
    return pixmap;
}

void drawGlyph(QPainter &painter, const QString &name, const QRectF &box)
{
    QSvgRenderer renderer(Pictures::whiteSvg(name));
    if (renderer.isValid())
        renderer.render(&painter, box);
}

} // namespace

namespace Pictures {

QByteArray whiteSvg(const QString &name)
{
    static const bool loaded = (initPictureResources(), true);
    Q_UNUSED(loaded);
    QFile file(u":/icons/"_s + name + u".svg"_s);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    // The icon set draws in currentColor, which a renderer without a surrounding style takes as black.
    return file.readAll().replace("currentColor", "#ffffff");
}

QPixmap glyph(const QString &name, const QSize &size, const QColor &background, int glyphSize, qreal radius)
{
    QPixmap pixmap = ground(size, background, radius);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box((size.width() - glyphSize) / 2.0, (size.height() - glyphSize) / 2.0, glyphSize, glyphSize);
    drawGlyph(painter, name, box);
    return pixmap;
}

QPixmap labelledGlyph(const QString &name, const QString &word, const QSize &size, const QColor &background,
                      int glyphSize)
{
    QPixmap pixmap = ground(size, background, 0);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal margin = (size.height() - glyphSize) / 2.0;
    drawGlyph(painter, name, QRectF(margin / 2, margin, glyphSize, glyphSize));

    // The word takes the rest of the width; a long one gets a smaller font rather than being cut.
    const QRectF textBox(margin / 2 + glyphSize + 2, 0, size.width() - (margin / 2 + glyphSize + 2) - 2, size.height());
    QFont font(QStringLiteral("IPAPGothic"));
    font.setBold(true);
    int pixels = 14;
    font.setPixelSize(pixels);
    while (pixels > 6 && QFontMetricsF(font).horizontalAdvance(word) > textBox.width())
        font.setPixelSize(--pixels);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter, word);
    return pixmap;
}

QPixmap paneImage(const QString &name)
{
    return glyph(name, QSize(21, 21), kPaneGround, 17, 4);
}

QIcon applicationIcon()
{
    static const bool loaded = (initPictureResources(), true);
    Q_UNUSED(loaded);
    return QIcon(u":/icons/mirelo.svg"_s);
}

} // namespace Pictures
