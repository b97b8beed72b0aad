#include "calendar/print/YearSheet.h"
#include "calendar/model/MonthTables.h"
#include "calendar/print/PrintDispatch.h"
#include "support/RecordingCanvas.h"

#include <QTest>

using namespace Qt::StringLiterals;

using Op = RecordingCanvas::Op;

namespace {

constexpr double kY0 = 13;
constexpr double kMmPerPoint = 25.4 / 72;
const QColor kFrame(0, 0, 255);
const QColor kGrey(192, 192, 192);

QString wide(int number)
{
    QString digits = QString::number(number);
    for (QChar &c : digits)
        c = QChar(c.unicode() - u'0' + u'０');
    return digits;
}

bool near(double a, double b)
{
    return qAbs(a - b) < 1e-6;
}

// The calendar as the sheet sees it: each month's tables, and every date the sheet made the selected one.
struct Calendar
{
    MonthTables months[13];
    QList<QDate> selected;
    // The month the calendar cannot go to (the one before it cannot be written); 0 for none.
    int refused = 0;

    YearSheet::MonthLoader loader()
    {
        return [this](const QDate &date) -> const MonthTables * {
            selected.append(date);
            return date.month() == refused ? nullptr : &months[date.month()];
        };
    }
};

} // namespace

class YearSheetTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fourPagesOfThreeMonths_data();
    void fourPagesOfThreeMonths();
    void walksTheYearAndComesBack_data();
    void walksTheYearAndComesBack();
    void stopsAtAMonthItCannotLoad();
    void notesInTheirColumns();
};

void YearSheetTest::fourPagesOfThreeMonths_data()
{
    QTest::addColumn<int>("paper");
    QTest::addColumn<double>("B");
    QTest::addColumn<int>("year");
    QTest::newRow("A4, common year") << 0 << 57.0 << 2026;
    QTest::newRow("large notebook, leap year") << 2 << 24.5 << 2028;
}

// Each page: the year, three month captions, 31 day numbers, 32 rows lines and 4 column lines, and grey bands on
// the Sundays of each month column only; the job leaves no fifth page.
void YearSheetTest::fourPagesOfThreeMonths()
{
    QFETCH(int, paper);
    QFETCH(double, B);
    QFETCH(int, year);
    const SheetGeometry g = PrintDispatch::lookup(Sheet::Year, paper)->geometry;
    QCOMPARE(YearSheet::monthColumn(g), B);
    Calendar calendar;
    SheetSource source;
    source.currentDate = QDate(year, 8, 20);
    source.withDayHeads = false;
    source.noteKind = NoteKind::Diary;
    source.frameColour = kFrame;
    RecordingCanvas canvas;

    YearSheet::print(canvas, source, g, calendar.loader());

    const QList<Op> pageBreaks = canvas.ofKind(Op::NewPage);
    QCOMPARE(pageBreaks.size(), 4);
    QCOMPARE(canvas.ops.last().kind, Op::NewPage);
    const double S = g.textSize;
    for (int page = 0; page < 4; ++page) {
        QList<Op> texts, lines, grey;
        for (const Op &op : std::as_const(canvas.ops)) {
            if (op.page != page)
                continue;
            if (op.kind == Op::Text)
                texts.append(op);
            else if (op.kind == Op::Line)
                lines.append(op);
            else if (op.kind == Op::FilledBox && op.colour == kGrey)
                grey.append(op);
        }
        const int m = 3 * page + 1;
        QCOMPARE(texts.size(), 1 + 3 + 31);
        QCOMPARE(texts[0].text, wide(year));
        QCOMPARE(texts[0].from, QPointF(0, 3));
        QCOMPARE(texts[0].fontSize, 9.0);
        for (int c = 0; c < 3; ++c) {
            QCOMPARE(texts[1 + c].text, wide(m + c) + u"月"_s);
            QVERIFY(near(texts[1 + c].from.x(), S + c * B + 2));
            QCOMPARE(texts[1 + c].from.y(), 8.0);
            QCOMPARE(texts[1 + c].colour, kFrame);
        }
        for (int l = 1; l <= 31; ++l) {
            const Op &number = texts[3 + l];
            QCOMPARE(number.text, wide(l));
            QVERIFY(near(number.from.y(), kY0 + (l - 1) * g.rowHeight));
            QCOMPARE(number.from.x(), 0.0);
            QCOMPARE(number.fontSize, S);
        }

        QCOMPARE(lines.size(), 32 + 4);
        for (int k = 0; k <= 31; ++k) {
            QVERIFY(near(lines[k].from.y(), kY0 + k * g.rowHeight) && lines[k].from.x() == 0 &&
                    lines[k].to.x() == g.areaWidth);
            QCOMPARE(lines[k].penWidth, 4);
        }
        for (int c = 0; c <= 3; ++c) {
            const Op &line = lines[32 + c];
            QVERIFY(near(line.from.x(), S + c * B) && near(line.to.x(), S + c * B));
            QVERIFY(near(line.from.y(), kY0 - 0.5) && near(line.to.y(), kY0 + 31 * g.rowHeight));
        }

        // Grey exactly on the dates that are Sundays, in their own month's column.
        QList<QRectF> expected;
        for (int c = 0; c < 3; ++c) {
            for (int l = 1; l <= 31; ++l) {
                const QDate day(year, m + c, l);
                if (day.isValid() && day.dayOfWeek() == Qt::Sunday)
                    expected.append(QRectF(QPointF(S + c * B, kY0 + (l - 1) * g.rowHeight),
                                           QPointF(S + (c + 1) * B, kY0 + l * g.rowHeight)));
            }
        }
        QCOMPARE(grey.size(), expected.size());
        for (int i = 0; i < grey.size(); ++i) {
            const QRectF box(grey[i].from, grey[i].to);
            QVERIFY2(near(box.left(), expected[i].left()) && near(box.top(), expected[i].top()) &&
                         near(box.right(), expected[i].right()) && near(box.bottom(), expected[i].bottom()),
                     qPrintable(u"page %1 band %2"_s.arg(page).arg(i)));
            QVERIFY(box.left() >= S - 1e-9); // the day column never
        }
    }
}

void YearSheetTest::walksTheYearAndComesBack_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QList<int>>("days"); // the day of month the walk stands on in January to December
    QList<int> cut(12, 28);
    cut[0] = 31;
    QTest::newRow("31 May, common year") << QDate(2026, 5, 31) << cut;
    cut.fill(29);
    cut[0] = 31;
    QTest::newRow("31 May, leap year") << QDate(2028, 5, 31) << cut;
    QTest::newRow("in January") << QDate(2100, 1, 15) << QList<int>(12, 15);
    cut.fill(28);
    cut[0] = 30;
    QTest::newRow("30 December") << QDate(2027, 12, 30) << cut;
}

// The walk loads January to December of the date's year through the calendar, then the date the user was on.
void YearSheetTest::walksTheYearAndComesBack()
{
    QFETCH(QDate, start);
    QFETCH(QList<int>, days);
    Calendar calendar;
    SheetSource source;
    source.currentDate = start;
    RecordingCanvas canvas;

    YearSheet::print(canvas, source, PrintDispatch::lookup(Sheet::Year, 0)->geometry, calendar.loader());

    QList<QDate> expected;
    for (int month = 1; month <= 12; ++month)
        expected.append(QDate(start.year(), month, days[month - 1]));
    expected.append(start);
    QCOMPARE(calendar.selected, expected);
    QCOMPARE(source.currentDate, start);
}

// A column must never show another month's notes: the walk ends at the month the calendar could not go to, and
// stays there rather than try to step once more.
void YearSheetTest::stopsAtAMonthItCannotLoad()
{
    Calendar calendar;
    calendar.refused = 5;
    SheetSource source;
    source.currentDate = QDate(2026, 11, 10);
    RecordingCanvas canvas;

    QVERIFY(!YearSheet::print(canvas, source, PrintDispatch::lookup(Sheet::Year, 0)->geometry, calendar.loader()));

    QCOMPARE(calendar.selected, (QList<QDate>{QDate(2026, 1, 10), QDate(2026, 2, 10), QDate(2026, 3, 10),
                                              QDate(2026, 4, 10), QDate(2026, 5, 10)}));
}

// A day's text stands at its column's left edge on the row's top line: at most 14 characters of holiday name and
// day setting, a space, the note; two lines at most, wrapped at B − 1.
void YearSheetTest::notesInTheirColumns()
{
    const SheetGeometry g = PrintDispatch::lookup(Sheet::Year, 2)->geometry; // B 24.5, S 6.5
    Calendar calendar;
    calendar.months[1].holidayText[1] = u"元日"_s;
    calendar.months[1].dayMarkText[1] = u"初詣と親戚の集まりの日です《3《"_s;
    calendar.months[1].scheduleText[1] = u"挨拶"_s;
    calendar.months[5].scheduleText[20] = QString(30, u'予');
    calendar.months[12].scheduleText[31] = u"大掃除&%$#年越し"_s;
    // Notes of days a month lacks are never printed.
    calendar.months[2].scheduleText[30] = u"無い日"_s;
    SheetSource source;
    source.currentDate = QDate(2026, 3, 10);
    source.frameColour = kFrame;
    RecordingCanvas canvas;

    YearSheet::print(canvas, source, g, calendar.loader());

    const double B = 24.5;
    const double em = g.textSize * kMmPerPoint;
    QList<Op> notes;
    for (const Op &op : canvas.texts()) {
        if (op.colour == QColor(Qt::black))
            notes.append(op);
    }
    const auto at = [&](int page, int column, int day) {
        QList<Op> found;
        for (const Op &op : notes) {
            if (op.page == page && near(op.from.x(), g.textSize + column * B) &&
                op.from.y() >= kY0 + (day - 1) * g.rowHeight - 1e-9 && op.from.y() < kY0 + day * g.rowHeight - 1e-9)
                found.append(op);
        }
        return found;
    };
    // 365 days each print at least their □.
    int boxes = 0;
    for (const Op &op : notes)
        boxes += op.text == u"□"_s ? 1 : 0;
    QCOMPARE(boxes, 365 - 3);

    const QList<Op> newYear = at(0, 0, 1);
    QCOMPARE(newYear.size(), 2);
    QCOMPARE(newYear[0].text, u"元日 初詣と親戚の集ま"_s);
    QCOMPARE(newYear[1].text, u"りの日 □挨拶"_s);
    QVERIFY(near(newYear[0].from.y(), kY0));
    const QList<Op> may = at(1, 1, 20);
    QCOMPARE(may.size(), 2);
    QVERIFY(near(may[0].from.y(), kY0 + 19 * g.rowHeight));
    QVERIFY(near(may[1].from.y(), kY0 + 19 * g.rowHeight + em));
    // 23.5 mm are 10.25 em: the space standing for the empty head text, □ and 9 characters reach 10.5.
    QCOMPARE(may[0].text, u"□"_s + QString(9, u'予'));
    const QList<Op> newYearsEve = at(3, 2, 31);
    QCOMPARE(newYearsEve.size(), 1);
    QCOMPARE(newYearsEve[0].text, u"□大掃除 □年越し"_s);
    QCOMPARE(newYearsEve[0].page, 3);
    for (const Op &op : notes)
        QVERIFY(!op.text.contains(u"無い日"_s));
}

QTEST_GUILESS_MAIN(YearSheetTest)
#include "YearSheetTest.moc"
