#include "platform/WordPictures.h"

#include "platform/Fonts.h"

#include <QFontMetricsF>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace WordPictures {

QString fileName(const Picture &picture, int ratio)
{
    return u"word-%1-%2-%3x%4-%5-%6@%7.rgbx"_s.arg(picture.glyph, picture.word)
        .arg(picture.size.width())
        .arg(picture.size.height())
        .arg(picture.background.name().mid(1))
        .arg(picture.glyphSize)
        .arg(ratio);
}

QPixmap draw(const Picture &picture, const QImage &glyph, qreal ratio)
{
    // A pixmap, as the screen's own format: the word is smoothed as on any other picture of the window.
    QPixmap pixmap(picture.size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(picture.background);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal margin = (picture.size.height() - picture.glyphSize) / 2.0;
    if (!glyph.isNull()) {
        QImage scaled = glyph;
        scaled.setDevicePixelRatio(ratio);
        painter.drawImage(QPointF(margin / 2, margin), scaled);
    }

    // The word takes the rest of the width; a long one gets a smaller font rather than being cut.
    const qreal left = margin / 2 + picture.glyphSize + 2;
    const QRectF textBox(left, 0, picture.size.width() - left - 2, picture.size.height());
    int pixels = 14;
    QFont font = Fonts::pGothicPixels(pixels, true);
    while (pixels > 6 && QFontMetricsF(font).horizontalAdvance(picture.word) > textBox.width())
        font.setPixelSize(--pixels);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter, picture.word);
    painter.end();
    return pixmap;
}

QByteArray rawRows(const QImage &image)
{
    const QImage rows = image.convertToFormat(QImage::Format_RGBX8888);
    QByteArray bytes;
    bytes.reserve(qsizetype(rows.width()) * rows.height() * 4);
    for (int y = 0; y < rows.height(); ++y)
        bytes.append(reinterpret_cast<const char *>(rows.constScanLine(y)), qsizetype(rows.width()) * 4);
    return bytes;
}

QImage fromRawRows(const QByteArray &bytes, const QSize &pixels)
{
    if (pixels.isEmpty() || bytes.size() != qsizetype(pixels.width()) * pixels.height() * 4)
        return {};
    // A copy: the image outlives the bytes it was read from.
    return QImage(reinterpret_cast<const uchar *>(bytes.constData()), pixels.width(), pixels.height(),
                  qsizetype(pixels.width()) * 4, QImage::Format_RGBX8888)
        .convertToFormat(QImage::Format_RGB32);
}

} // namespace WordPictures
