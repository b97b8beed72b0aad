// Renders the bundled SVG pictures into PNG files at the pixel sizes the programs draw them, and writes a Qt
// resource file listing them. Runs while building, so that the programs need no SVG renderer when they start.
//
// usage: render_pictures ICON_FOLDER OUTPUT_FOLDER

#include "platform/Fonts.h"
#include "platform/Pictures.h"
#include "platform/WordPictures.h"

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

QImage rendered(const QByteArray &svg, int pixels)
{
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return {};
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, pixels, pixels));
    painter.end();
    return image;
}

bool render(const QByteArray &svg, int pixels, const QString &path)
{
    const QImage image = rendered(svg, pixels);
    return !image.isNull() && image.save(path, "PNG");
}

} // namespace

int main(int argc, char *argv[])
{
    // The words of the tool pictures are set in the program's font: a font database needs the application.
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: render_pictures ICON_FOLDER OUTPUT_FOLDER\n");
        return 2;
    }
    const QDir icons(QFile::decodeName(argv[1]));
    const QString output = QFile::decodeName(argv[2]);
    if (!QDir().mkpath(output)) {
        std::fprintf(stderr, "cannot create %s\n", argv[2]);
        return 1;
    }
    QString qrc = u"<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n    <qresource prefix=\"/pictures\">\n"_s;
    const auto add = [&](const QString &name, int pixels, const QByteArray &svg) {
        const QString file = u"%1-%2.png"_s.arg(name).arg(pixels);
        if (!render(svg, pixels, output + u'/' + file)) {
            std::fprintf(stderr, "cannot render %s\n", qPrintable(file));
            return false;
        }
        qrc += u"        <file alias=\"%1\">%2</file>\n"_s.arg(file, output + u'/' + file);
        return true;
    };
    // The program's icon is read at every start, all sizes at once: raw pixels, stored uncompressed, cost nothing
    // to decode. Not premultiplied, as a PNG holds them, so that the pixels are those the PNG gave.
    const auto addRaw = [&](const QString &name, int pixels, const QByteArray &svg) {
        const QString file = u"%1-%2.rgba"_s.arg(name).arg(pixels);
        QImage image = rendered(svg, pixels);
        QFile out(output + u'/' + file);
        if (image.isNull() || !out.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "cannot render %s\n", qPrintable(file));
            return false;
        }
        image = image.convertToFormat(QImage::Format_RGBA8888);
        for (int y = 0; y < pixels; ++y) {
            const auto row = reinterpret_cast<const char *>(image.constScanLine(y));
            if (out.write(row, qint64(pixels) * 4) != qint64(pixels) * 4) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
                return false;
            }
        }
        if (!out.flush()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return false;
        }
        qrc +=
            u"        <file alias=\"%1\" compression-algorithm=\"none\">%2</file>\n"_s.arg(file, output + u'/' + file);
        return true;
    };
    const auto addWord = [&](const WordPictures::Picture &picture, int ratio) {
        const QString file = WordPictures::fileName(picture, ratio);
        QImageReader reader(output + u"/%1-%2.png"_s.arg(picture.glyph).arg(picture.glyphSize * ratio), "png");
        const QImage glyph = reader.read();
        const QByteArray bytes = WordPictures::rawRows(WordPictures::draw(picture, glyph, ratio).toImage());
        QFile out(output + u'/' + file);
        if (glyph.isNull() || !out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.flush()) {
            std::fprintf(stderr, "cannot render %s\n", qPrintable(file));
            return false;
        }
        qrc += u"        <file alias=\"%1\">%2</file>\n"_s.arg(file, output + u'/' + file);
        return true;
    };
    for (const QString &entry : icons.entryList({u"*.svg"_s}, QDir::Files, QDir::Name)) {
        QFile file(icons.filePath(entry));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(file.fileName()));
            return 1;
        }
        QByteArray svg = file.readAll();
        const QString name = entry.chopped(4);
        if (name == u"mirelo"_s) {
            for (const int pixels : Pictures::kIconPixels) {
                if (!addRaw(name, pixels, svg))
                    return 1;
            }
            continue;
        }
        // The icon set draws in currentColor, which a renderer without a surrounding style takes as black.
        svg.replace("currentColor", "#ffffff");
        for (const int pixels : Pictures::kRenderedGlyphPixels) {
            if (!add(name, pixels, svg))
                return 1;
        }
    }
    // The tool pictures with a word, from the glyphs just written, read back as the programs read them. Without
    // the programs' font here they are left out, and the programs draw them as they start.
    if (QFontInfo(Fonts::pGothicPixels(14, true)).family() != QLatin1StringView(Fonts::kPGothic)) {
        std::fprintf(stderr, "%s is missing: the tool pictures with a word are drawn at start\n", Fonts::kPGothic);
    } else {
        for (const WordPictures::Picture &picture : WordPictures::kStored) {
            for (const int ratio : WordPictures::kStoredRatios) {
                if (!addWord(picture, ratio))
                    return 1;
            }
        }
    }
    qrc += u"    </qresource>\n</RCC>\n"_s;
    QFile list(output + u"/pictures.qrc"_s);
    if (!list.open(QIODevice::WriteOnly) || list.write(qrc.toUtf8()) != qrc.toUtf8().size() || !list.flush()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(list.fileName()));
        return 1;
    }
    return 0;
}
