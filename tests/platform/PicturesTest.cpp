#include "platform/Pictures.h"
#include "platform/WordPictures.h"

#include <QApplication>
#include <QImage>
#include <QImageReader>
#include <QResource>
#include <QTest>

#include <iterator>

using namespace Qt::StringLiterals;

namespace {

const QColor kBand(64, 64, 64);

// Pixels that are white, or nearly so where the stroke's edge is smoothed.
int whitePixels(const QImage &image, const QRect &area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() == 255 && pixel.red() > 240 && pixel.green() > 240 && pixel.blue() > 240)
                ++count;
        }
    }
    return count;
}

} // namespace

class PicturesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void glyphIsWhiteOnItsGround_data();
    void glyphIsWhiteOnItsGround();
    void roundedGroundLeavesCornersClear();
    void labelledGlyphCarriesTheWord();
    void storedWordPictureIsTheDrawnOne_data();
    void storedWordPictureIsTheDrawnOne();
    void unknownNameGivesTheGroundAlone();
    void applicationIconAtEverySize_data();
    void applicationIconAtEverySize();
};

void PicturesTest::glyphIsWhiteOnItsGround_data()
{
    QTest::addColumn<QString>("name");
    for (const QString &name :
         {Pictures::kPrint, Pictures::kSearch, Pictures::kAddSubPage, Pictures::kAddressBook, Pictures::kHomePage,
          Pictures::kManual, Pictures::kClose, Pictures::kPaneOpen, Pictures::kPaneClose, Pictures::kSubPage,
          Pictures::kNetAddress, Pictures::kMail, Pictures::kPerson})
        QTest::newRow(qPrintable(name)) << name;
}

void PicturesTest::glyphIsWhiteOnItsGround()
{
    QFETCH(QString, name);
    const QPixmap picture = Pictures::glyph(name, QSize(48, 48), kBand, 32);
    // Drawn at the screen's pixel ratio (2 here), measured in logical pixels.
    QCOMPARE(picture.devicePixelRatio(), 2.0);
    QCOMPARE(picture.size(), QSize(96, 96));
    QCOMPARE(picture.deviceIndependentSize(), QSizeF(48, 48));

    const QImage image = picture.toImage();
    QCOMPARE(image.pixelColor(1, 1), kBand);
    QCOMPARE(image.pixelColor(94, 94), kBand);
    // The glyph stays inside its 32-pixel square, centred, and is white, not the set's default black.
    QCOMPARE(whitePixels(image, QRect(0, 0, 96, 16)) + whitePixels(image, QRect(0, 80, 96, 16)), 0);
    QVERIFY(whitePixels(image, QRect(16, 16, 64, 64)) > 100);
    for (int y = 16; y < 80; ++y)
        for (int x = 16; x < 80; ++x)
            QVERIFY2(image.pixelColor(x, y).value() >= kBand.value(), "a pixel darker than the ground");
}

void PicturesTest::roundedGroundLeavesCornersClear()
{
    const QImage image = Pictures::paneImage(Pictures::kPaneOpen).toImage();
    QCOMPARE(image.size(), QSize(42, 42));
    QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
    QCOMPARE(image.pixelColor(41, 41).alpha(), 0);
    QCOMPARE(image.pixelColor(20, 1), Pictures::kPaneGround);
    QVERIFY(whitePixels(image, image.rect()) > 20);
}

void PicturesTest::labelledGlyphCarriesTheWord()
{
    const QImage bare = Pictures::labelledGlyph(Pictures::kAddressBook, QString(), QSize(94, 48), kBand, 32).toImage();
    const QImage named =
        Pictures::labelledGlyph(Pictures::kAddressBook, u"Pellam"_s, QSize(94, 48), kBand, 32).toImage();
    QCOMPARE(named.size(), QSize(188, 96));
    const QRect glyphArea(0, 0, 74, 96);
    const QRect wordArea(76, 0, 112, 96);
    QCOMPARE(whitePixels(bare, wordArea), 0);
    QVERIFY(whitePixels(named, wordArea) > 50);
    // The word sits beside the glyph, not over it.
    QCOMPARE(whitePixels(named, glyphArea), whitePixels(bare, glyphArea));
    QCOMPARE(named.pixelColor(186, 2), kBand);
}

void PicturesTest::storedWordPictureIsTheDrawnOne_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(WordPictures::kStored)); ++i) {
        const WordPictures::Picture &picture = WordPictures::kStored[i];
        QTest::addRow("%s %dx%d", qPrintable(picture.word), picture.size.width(), picture.size.height()) << i;
    }
}

// The tool bars' pictures drawn while building stand for drawing them here: the same pixels, and stored at all
// (a build without the font leaves them out, and the programs then pay for the bold font at every start).
void PicturesTest::storedWordPictureIsTheDrawnOne()
{
    QFETCH(int, index);
    const WordPictures::Picture &picture = WordPictures::kStored[index];
    const QPixmap shown =
        Pictures::labelledGlyph(picture.glyph, picture.word, picture.size, picture.background, picture.glyphSize);
    QVERIFY2(QResource(u":/pictures/"_s + WordPictures::fileName(picture, 2)).isValid(), "not stored");
    QCOMPARE(shown.devicePixelRatio(), 2.0);

    QImageReader reader(u":/pictures/%1-%2.png"_s.arg(picture.glyph).arg(picture.glyphSize * 2), "png");
    const QImage glyph = reader.read();
    QVERIFY(!glyph.isNull());
    const QImage drawn = WordPictures::draw(picture, glyph, 2).toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.toImage().convertToFormat(QImage::Format_RGB32), drawn);
}

void PicturesTest::unknownNameGivesTheGroundAlone()
{
    const QImage image = Pictures::glyph(u"no-such-glyph"_s, QSize(21, 21), kBand, 17).toImage();
    QCOMPARE(whitePixels(image, image.rect()), 0);
    QCOMPARE(image.pixelColor(21, 21), kBand);
}

void PicturesTest::applicationIconAtEverySize_data()
{
    QTest::addColumn<int>("pixels");
    for (const int pixels : {16, 22, 32, 48, 128})
        QTest::newRow(qPrintable(QString::number(pixels))) << pixels;
}

void PicturesTest::applicationIconAtEverySize()
{
    QFETCH(int, pixels);
    const QImage image = Pictures::applicationIcon().pixmap(QSize(pixels, pixels), 1.0).toImage();
    QCOMPARE(image.size(), QSize(pixels, pixels));
    // Drawn, not empty: the middle of the icon is opaque.
    QCOMPARE(image.pixelColor(pixels / 2, pixels / 2).alpha(), 255);
}

int main(int argc, char **argv)
{
    // A HiDPI screen, so that the pixel ratio is actually exercised.
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    PicturesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "PicturesTest.moc"
