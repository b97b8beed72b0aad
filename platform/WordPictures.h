#pragma once

#include "platform/Look.h"

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

// A glyph with a word in white beside it: the pictures of the address book's and the album's tools. Those the tool
// bars show are drawn while building, at pixel ratios 1 and 2, and read as raw pixels at start: drawing the word
// there would load a bold font for this one word.
namespace WordPictures {

struct Picture
{
    QString glyph;
    QString word;
    QSize size;
    QColor background;
    int glyphSize;
};

// What the tool bars of both programs ask for.
inline const Picture kStored[] = {
    {QStringLiteral("address-book"), QStringLiteral("Pellam"), {94, 48}, Look::kBand, 30},
    {QStringLiteral("address-book"), QStringLiteral("Pellam"), {109, 48}, Look::kBand, 30},
    {QStringLiteral("photo"), QStringLiteral("Ferrow"), {162, 48}, Look::kBand, 30},
};
inline constexpr int kStoredRatios[] = {1, 2};

// The resource file a stored picture has at this ratio (raw RGBX rows, as fromRawRows reads them).
QString fileName(const Picture &picture, int ratio);

// The picture drawn: the glyph (rendered at glyphSize times the ratio) at the left, the word in the rest of the
// width, smaller where a long one would not fit. The result is opaque, at the given pixel ratio.
QPixmap draw(const Picture &picture, const QImage &glyph, qreal ratio);

// Raw RGBX rows of an opaque image, and back; a null image where the bytes do not make one of that size.
QByteArray rawRows(const QImage &image);
QImage fromRawRows(const QByteArray &bytes, const QSize &pixels);

} // namespace WordPictures
