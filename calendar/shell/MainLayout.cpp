/*
 * Computes fixed pixel rectangles for the main window's regions from a client size, with no
 * widgets involved. The note panes sit side by side below the month border, and the palette runs
 * along the bottom. The sub-page pane starts at a fixed corner, and the earlier-years column takes
 * its height from the second note pane.
 */
#include "calendar/shell/MainLayout.h"

#include "common/TextFields.h"

bool MainLayout::applies(const QSize &outer)
{
    // Multiplying by 15 turns pixels into twips. For example, a width of 667 gives 10005 and
    // passes, while 666 gives 9990 and fails. The height needs at least 440 pixels.
    return outer.width() * 15 >= 10000 && outer.height() * 15 >= 6600;
}

QRect MainLayout::centred(const QSize &panel, const QSize &client)
{
    // Integer halving rounds toward zero. A panel larger than the client gets negative offsets and
    // overhangs on both sides.
    return QRect(QPoint((client.width() - panel.width()) / 2, (client.height() - panel.height()) / 2), panel);
}

QRect MainLayout::notePane(int pane, const QSize &client, bool open)
{
    // Worked at 737×595: the top is 248, the height is 595−248−17−97 = 233, and the width is
    // (737−72)/2 = 332. Pane 0 starts at x = 24 and pane 1 at x = 380. A closed pane becomes a
    // 24-high strip at y = 457.
    const int top = kMonthBorderHeight + 22;
    const int height = client.height() - top - 17 - kPaletteHeight;
    const int width = (client.width() - 72) / 2;
    const int left = pane == 0 ? 24 : 24 + width + 24;
    if (open)
        return QRect(left, top, width, height);
    return QRect(left, top + height - kHeaderHeight, width, kHeaderHeight);
}

QRect MainLayout::subPagePane(const QSize &client, bool open)
{
    return QRect(kSubPaneLeft, kSubPaneTop, client.width() - kSubPaneLeft - 24,
                 open ? kHeaderHeight + kSubListHeight : kHeaderHeight);
}

QRect MainLayout::palette(const QSize &client)
{
    return QRect(0, client.height() - kPaletteHeight, client.width(), kPaletteHeight);
}

QSize MainLayout::panesArea(const QSize &client, bool earlierYears)
{
    return earlierYears ? QSize(client.width() - kEarlierYearsSpace, client.height()) : client;
}

QRect MainLayout::earlierYearsPane(const QSize &client)
{
    const QRect note = notePane(1, client, true);
    return QRect(client.width() - 24 - kEarlierYearsWidth, kSubPaneTop, kEarlierYearsWidth,
                 note.bottom() + 1 - kSubPaneTop);
}

int MainLayout::paletteWordWidth(int paletteWidth)
{
    // For example, an inner width of 720 gives 584/16 = 36.5, which rounds to 36, and 736 gives
    // 37.5, which rounds to 38.
    return TextFields::roundHalfEven((paletteWidth - 136) / 16.0);
}

QRect MainLayout::paletteWord(int index, int w)
{
    static constexpr int tops[5] = {8, 24, 40, 56, 72};
    // Indices 0–47 are narrow words, 16 to a row in the first three rows. From 48 on, wide words
    // fill the last two rows 8 to a row, with a column step of two narrow steps so they line up
    // with the narrow grid. With w = 36, word 17 lands at (52, 24) and word 50 at (184, 56), 80
    // wide.
    if (index < 48) {
        const int column = index % 16;
        return QRect(column * (w + 8) + 8, tops[index / 16], w, 12);
    }
    const int column = (index - 48) % 8;
    return QRect(column * (2 * w + 16) + 8, tops[3 + (index - 48) / 8], 2 * w + 8, 12);
}
