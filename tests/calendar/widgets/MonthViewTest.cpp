#include "calendar/widgets/MonthView.h"
#include "calendar/model/MonthTables.h"
#include "calendar/widgets/MonthGridWidget.h"
#include "support/ChildLookup.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QTest>

using namespace Qt::StringLiterals;

// The selected date's label shows its day setting whole, above today's line.
class MonthViewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dateLabelShowsItsWholeText_data();
    void dateLabelShowsItsWholeText();
    void rokuyoDrawnInTheCells();
};

void MonthViewTest::dateLabelShowsItsWholeText_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("setting"); // the day setting, with its colour suffix
    QTest::addColumn<bool>("fullSize");   // the label keeps its 9 points
    QTest::addColumn<bool>("koyomi");     // every part of the old calendar shown
    QTest::newRow("no setting") << QDate(2026, 12, 16) << QString() << true << false;
    QTest::newRow("short setting") << QDate(2026, 12, 16) << u"記念日《4《"_s << false << false;
    QTest::newRow("20 characters") << QDate(2026, 12, 16) << u"あいうえおかきくけこさしすせそたちつてと《1《"_s << false
                                   << false;
    QTest::newRow("holiday and 20 characters")
        << QDate(2026, 11, 23) << u"ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴ《0《"_s << false << false;
    // The old calendar takes the second line: a holiday on a solar term with a leap month is about the longest.
    QTest::newRow("old calendar") << QDate(2033, 12, 21) << QString() << false << true;
    QTest::newRow("old calendar and a setting")
        << QDate(2024, 3, 20) << u"ＡＢＣＤＥＦＧＨＩＪ《0《"_s << false << true;
}

void MonthViewTest::dateLabelShowsItsWholeText()
{
    QFETCH(QDate, date);
    QFETCH(QString, setting);
    QFETCH(bool, fullSize);
    QFETCH(bool, koyomi);
    MonthView view;
    MonthTables tables;
    tables.dayMarkText[date.day()] = setting;
    const KoyomiShown shown{.rokuyo = koyomi, .lunar = koyomi, .seasons = koyomi, .era = koyomi};
    const MonthPicture picture = MonthPicture::compose(
        date, date, 1, tables, [](const QDate &) { return false; }, shown);
    view.showMonth(picture, date, date, 1);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    const auto *label = child<QLabel>(view, u"LabelTavoVdate"_s);
    const auto *today = child<QLabel>(view, u"LabelTavoVtoday(0)"_s);
    QCOMPARE(label->text(), picture.dateLabel);
    const QFontMetricsF metrics(label->font());
    const QStringList lines = label->text().split(u'\n');
    for (const QString &line : lines)
        QVERIFY2(metrics.horizontalAdvance(line) <= label->width(), qPrintable(line));
    // What the lines take, from the label's top; today's line must not cover any of it.
    const double height = double(lines.size() - 1) * metrics.lineSpacing() + metrics.height();
    QVERIFY2(label->y() + height <= today->y(),
             qPrintable(u"text ends at %1, today's line starts at %2"_s.arg(label->y() + height).arg(today->y())));
    QVERIFY(label->geometry().bottom() < today->y());
    if (fullSize)
        QCOMPARE(label->font().pointSizeF(), 9.0);
}

void MonthViewTest::rokuyoDrawnInTheCells()
{
    // The bottom right corner of an ordinary cell (2026-02-10, row 2, column 2) stays white unless rokuyō are shown.
    const QDate current(2026, 2, 20);
    const auto corner = [&](const KoyomiShown &shown) {
        MonthGridWidget grid;
        MonthTables tables;
        grid.setPicture(MonthPicture::compose(current, current, 1, tables, {}, shown));
        const QImage image = grid.grab().toImage();
        int inked = 0;
        for (int y = 2 * 24 + 15; y < 2 * 24 + 23; ++y) {
            for (int x = 2 * 32 + 17; x < 2 * 32 + 31; ++x)
                inked += image.pixelColor(x, y) != QColor(Qt::white) ? 1 : 0;
        }
        return inked;
    };
    QCOMPARE(corner({}), 0);
    QVERIFY(corner({.rokuyo = true}) > 10);
}

QTEST_MAIN(MonthViewTest)
#include "MonthViewTest.moc"
