#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

// Tool-bar, pane and dialog pictures: white glyphs from the bundled icon set on a coloured ground.
namespace Pictures {

// Glyph names: the files in resources/icons without ".svg". They are rendered into white pictures while building.
// The editor names its own tool-bar glyphs.
inline const QString kPrint = QStringLiteral("printer");
inline const QString kSearch = QStringLiteral("search");
inline const QString kAddSubPage = QStringLiteral("browser-plus");
inline const QString kAddressBook = QStringLiteral("address-book");
inline const QString kHomePage = QStringLiteral("home");
inline const QString kManual = QStringLiteral("question-mark");
inline const QString kClose = QStringLiteral("circle-x");
inline const QString kPaneOpen = QStringLiteral("layout-navbar");
inline const QString kPaneClose = QStringLiteral("arrow-bar-to-down");
inline const QString kSubPage = QStringLiteral("app-window");
inline const QString kNetAddress = QStringLiteral("world");
inline const QString kMail = QStringLiteral("mail");
inline const QString kPerson = QStringLiteral("user");

// The pixel sizes the glyphs are rendered at while building: boxes of 17 (pane images), 30 (tool bars), 52 (print
// buttons) and 104 (confirmation) pixels at pixel ratios 1 and 2. Other sizes are scaled from the next larger one.
inline constexpr int kRenderedGlyphPixels[] = {17, 30, 34, 52, 60, 104, 208};
// The sizes of the program's icon, as window managers ask for them.
inline constexpr int kIconPixels[] = {16, 24, 32, 48, 64, 128};

// The pane images' ground: darker than the focus green so that the white glyph stays readable on it.
inline const QColor kPaneGround{0, 160, 64};

// The glyph in white, glyphSize pixels square, centred on a ground of the given colour filling a pixmap of
// the given logical size; radius > 0 rounds the ground's corners. Drawn at the screen's pixel ratio.
QPixmap glyph(const QString &name, const QSize &size, const QColor &background, int glyphSize, qreal radius = 0);

// The glyph at the left of the pixmap with a word in white beside it (the address book's button).
QPixmap labelledGlyph(const QString &name, const QString &word, const QSize &size, const QColor &background,
                      int glyphSize);

// The program's icon, for every window of both programs.
QIcon applicationIcon();

// A 21 x 21 pane image: white on a green rounded square.
QPixmap paneImage(const QString &name);

} // namespace Pictures
