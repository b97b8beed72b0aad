#pragma once

#include <QRect>
#include <QSize>

// Where the main window's areas go for a given client size; no widgets involved.
namespace MainLayout {

constexpr int kPaletteHeight = 97;
constexpr int kMonthBorderHeight = 226;
constexpr int kHeaderHeight = 24;
constexpr int kSubListHeight = 107;
constexpr int kSubPaneLeft = 264;
constexpr int kSubPaneTop = 96;
constexpr int kEarlierYearsWidth = 240;
// What the earlier years' column adds to the window's width: the column and the gap before it.
constexpr int kEarlierYearsSpace = kEarlierYearsWidth + 24;

// Below 10000 × 6600 twips (outer size) the layout is left alone, also when minimised.
bool applies(const QSize &outer);
QRect centred(const QSize &panel, const QSize &client);
// A closed note pane is its header strip, keeping the open pane's bottom edge.
QRect notePane(int pane, const QSize &client, bool open);
// A closed sub-page pane keeps its top edge.
QRect subPagePane(const QSize &client, bool open);
QRect palette(const QSize &client);
// The client size the panes are laid out in: with the earlier years shown, what their column leaves.
QSize panesArea(const QSize &client, bool earlierYears);
// The column of the earlier years, right of the panes, from the sub-page pane's top to the note panes' bottom.
QRect earlierYearsPane(const QSize &client);
// Width of a narrow palette word for the palette's inner width, halves rounded to even.
int paletteWordWidth(int paletteWidth);
// Place of word i inside the palette for narrow width w.
QRect paletteWord(int index, int w);

} // namespace MainLayout
