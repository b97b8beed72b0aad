/*
 * Checks MainLayout's geometry functions without opening a window: when the designed layout
 * applies to an outer size, where the note and sub-page panes fall for a client size, and how
 * palette words are sized and placed. Each `_data` method supplies rows, and the matching slot
 * fetches them and compares them with MainLayout's static results.
 */
#include "calendar/shell/MainLayout.h"

#include <QTest>

class MainLayoutTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void threshold_data();
    void threshold();
    void panes_data();
    void panes();
    void paletteWords_data();
    void paletteWords();
};

void MainLayoutTest::threshold_data()
{
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<bool>("applies");
    QTest::newRow("design size") << QSize(714, 634) << true;
    // The limits are inclusive: 667 wide and 440 high still apply, and one pixel less in either
    // direction turns the layout off.
    QTest::newRow("just wide enough") << QSize(667, 440) << true;
    QTest::newRow("too narrow") << QSize(666, 600) << false;
    QTest::newRow("too low") << QSize(800, 439) << false;
}

void MainLayoutTest::threshold()
{
    QFETCH(QSize, outer);
    QFETCH(bool, applies);
    QCOMPARE(MainLayout::applies(outer), applies);
}

void MainLayoutTest::panes_data()
{
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QRect>("schedule");
    QTest::addColumn<QRect>("diaryClosed");
    QTest::addColumn<QRect>("subPage");
    QTest::addColumn<QRect>("subPageClosed");
    // A closed pane keeps the open pane's bottom edge and shrinks to 24 pixels high: 248 + 233 =
    // 481 = 457 + 24, and 248 + 438 = 686 = 662 + 24.
    QTest::newRow("design") << QSize(737, 595) << QRect(24, 248, 332, 233) << QRect(380, 457, 332, 24)
                            << QRect(264, 96, 449, 131) << QRect(264, 96, 449, 24);
    QTest::newRow("larger") << QSize(1000, 800) << QRect(24, 248, 464, 438) << QRect(512, 662, 464, 24)
                            << QRect(264, 96, 712, 131) << QRect(264, 96, 712, 24);
}

void MainLayoutTest::panes()
{
    QFETCH(QSize, client);
    QFETCH(QRect, schedule);
    QFETCH(QRect, diaryClosed);
    QFETCH(QRect, subPage);
    QFETCH(QRect, subPageClosed);
    QCOMPARE(MainLayout::notePane(0, client, true), schedule);
    QCOMPARE(MainLayout::notePane(1, client, false), diaryClosed);
    // Both note panes end 17 pixels above the palette's place.
    QCOMPARE(MainLayout::notePane(1, client, false).bottom() + 1 + 17, MainLayout::palette(client).top());
    QCOMPARE(MainLayout::subPagePane(client, true), subPage);
    QCOMPARE(MainLayout::subPagePane(client, false), subPageClosed);
}

void MainLayoutTest::paletteWords_data()
{
    QTest::addColumn<int>("paletteWidth");
    QTest::addColumn<int>("w");
    // The word width is (paletteWidth - 136) / 16, with halves rounded to even: 34.5 gives 34 and
    // 35.5 gives 36.
    QTest::newRow("design") << 698 << 35;              // 562 / 16 = 35.125
    QTest::newRow("half rounds to even") << 680 << 34; // 544 / 16 = 34
    QTest::newRow("exact half, down") << 688 << 34;    // 552 / 16 = 34.5
    QTest::newRow("exact half, up") << 704 << 36;      // 568 / 16 = 35.5
}

void MainLayoutTest::paletteWords()
{
    QFETCH(int, paletteWidth);
    QFETCH(int, w);
    QCOMPARE(MainLayout::paletteWordWidth(paletteWidth), w);
    // Sixteen narrow or eight wide words leave 8 pixels between them and at both ends.
    QCOMPARE(MainLayout::paletteWord(15, w).right() + 1 + 8, 16 * (w + 8) + 8);
    QCOMPARE(MainLayout::paletteWord(55, w).right() + 1, MainLayout::paletteWord(15, w).right() + 1);
    // Word 56 is a wide word, so it spans two narrow words and their 8-pixel gap. Word 33 is
    // second in its row, so it starts at 8 + w + 8.
    QCOMPARE(MainLayout::paletteWord(56, w), QRect(8, 72, 2 * w + 8, 12));
    QCOMPARE(MainLayout::paletteWord(33, w), QRect(w + 16, 40, w, 12));
}

QTEST_GUILESS_MAIN(MainLayoutTest)
#include "MainLayoutTest.moc"
