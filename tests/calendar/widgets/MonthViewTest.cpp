#include "calendar/widgets/MonthView.h"
#include "calendar/model/MonthTables.h"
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
};

void MonthViewTest::dateLabelShowsItsWholeText_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("setting"); // the day setting, with its colour suffix
    QTest::addColumn<bool>("fullSize");   // the label keeps its 9 points
    QTest::newRow("no setting") << QDate(2026, 12, 16) << QString() << true;
    QTest::newRow("short setting") << QDate(2026, 12, 16) << u"記念日《4《"_s << false;
    QTest::newRow("20 characters") << QDate(2026, 12, 16) << u"あいうえおかきくけこさしすせそたちつてと《1《"_s
                                   << false;
    QTest::newRow("holiday and 20 characters")
        << QDate(2026, 11, 23) << u"ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴ《0《"_s << false;
}

void MonthViewTest::dateLabelShowsItsWholeText()
{
    QFETCH(QDate, date);
    QFETCH(QString, setting);
    QFETCH(bool, fullSize);
    MonthView view;
    MonthTables tables;
    tables.dayMarkText[date.day()] = setting;
    const MonthPicture picture = MonthPicture::compose(date, date, 1, tables, [](const QDate &) { return false; });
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

QTEST_MAIN(MonthViewTest)
#include "MonthViewTest.moc"
