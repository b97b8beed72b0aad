#include "platform/Pictures.h"

#include "platform/WordPictures.h"

#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QResource>

#include <algorithm>
#include <iterator>

using namespace Qt::StringLiterals;

// The resources sit in a static library: without this call the linker drops them.
static void initPictureResources()
{
    Q_INIT_RESOURCE(pictures);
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

void loadPictures()
{
    static const bool loaded = (initPictureResources(), true);
    Q_UNUSED(loaded);
}

// Read as what they are: a reader left to guess would load every image plugin of the system to ask it.
// Each decoded once: the three panes show the same two pictures. Pictures are drawn on the GUI thread only.
QImage readPicture(const QString &file)
{
    static QHash<QString, QImage> decoded;
    if (const auto known = decoded.constFind(file); known != decoded.cend())
        return *known;
    // A size that was not rendered is asked for first: a reader of a missing file warns on every screen ratio.
    const QString path = u":/pictures/"_s + file;
    QImage image;
    if (QFile::exists(path)) {
        QImageReader reader(path, "png");
        reader.setAutoDetectImageFormat(false);
        image = reader.read();
    }
    decoded.insert(file, image);
    return image;
}

QImage renderedGlyph(const QString &name, int pixels)
{
    loadPictures();
    QImage exact = readPicture(u"%1-%2.png"_s.arg(name).arg(pixels));
    if (!exact.isNull() || pixels <= 0)
        return exact;
    // Another size (another screen ratio): scaled from the nearest rendering that is larger, else the largest.
    int source = Pictures::kRenderedGlyphPixels[std::size(Pictures::kRenderedGlyphPixels) - 1];
    for (const int size : Pictures::kRenderedGlyphPixels) {
        if (size > pixels) {
            source = size;
            break;
        }
    }
    const QImage larger = readPicture(u"%1-%2.png"_s.arg(name).arg(source));
    return larger.isNull() ? larger : larger.scaled(pixels, pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// One the tool bars show, drawn while building; a null image for any other (or another pixel ratio).
QImage storedWordPicture(const WordPictures::Picture &picture, qreal ratio)
{
    const int whole = qRound(ratio);
    if (!qFuzzyCompare(ratio, qreal(whole)) ||
        std::ranges::find(WordPictures::kStoredRatios, whole) == std::end(WordPictures::kStoredRatios))
        return {};
    const QResource raw(u":/pictures/"_s + WordPictures::fileName(picture, whole));
    if (!raw.isValid())
        return {};
    QImage image = WordPictures::fromRawRows(raw.uncompressedData(), picture.size * whole);
    image.setDevicePixelRatio(ratio);
    return image;
}

void drawGlyph(QPainter &painter, const QString &name, const QRectF &box)
{
    const qreal ratio = painter.device()->devicePixelRatioF();
    QImage image = renderedGlyph(name, qRound(box.width() * ratio));
    if (image.isNull())
        return;
    image.setDevicePixelRatio(ratio);
    painter.drawImage(box.topLeft(), image);
}

} // namespace

namespace Pictures {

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
    const WordPictures::Picture picture{name, word, size, background, glyphSize};
    const qreal ratio = pixelRatio();
    loadPictures();
    if (const QImage stored = storedWordPicture(picture, ratio); !stored.isNull())
        return QPixmap::fromImage(stored);
    return WordPictures::draw(picture, renderedGlyph(name, qRound(glyphSize * ratio)), ratio);
}

QPixmap paneImage(const QString &name)
{
    return glyph(name, QSize(21, 21), kPaneGround, 17, 4);
}

QIcon applicationIcon()
{
    loadPictures();
    QIcon icon;
    // Raw pixels, stored uncompressed: the window hands the desktop every size at once, at every start.
    for (const int pixels : kIconPixels) {
        const QResource raw(u":/pictures/mirelo-%1.rgba"_s.arg(pixels));
        const QByteArray bytes = raw.uncompressedData();
        if (bytes.size() != qsizetype(pixels) * pixels * 4)
            continue;
        const QImage image(reinterpret_cast<const uchar *>(bytes.constData()), pixels, pixels, qsizetype(pixels) * 4,
                           QImage::Format_RGBA8888);
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

} // namespace Pictures
