#include "calendar/print/WeekSheet.h"
#include "calendar/model/MonthTables.h"
#include "calendar/print/PrintDispatch.h"
#include "support/RecordingCanvas.h"

#include <QTest>

using namespace Qt::StringLiterals;

using Op = RecordingCanvas::Op;

namespace {

constexpr double kY0 = 13;
constexpr double kMmPerPoint = 25.4 / 72;
const QColor kFrame(192, 0, 192);
const QString kWeekdays = u"日月火水木金土"_s;

QString wide(int number)
{
    QString digits = QString::number(number);
    for (QChar &c : digits)
        c = QChar(c.unicode() - u'0' + u'０');
    return digits;
}

QList<Op> textsInRow(const RecordingCanvas &canvas, int k, double Q)
{
    QList<Op> found;
    for (const Op &op : canvas.texts()) {
        if (op.from.y() >= kY0 + k * Q - 1e-9 && op.from.y() < kY0 + (k + 1) * Q - 1e-9)
            found.append(op);
    }
    return found;
}

// A note, a holiday and a day setting on every day of the loaded month, each naming its day.
MonthTables everyDayNoted()
{
    MonthTables tables;
    for (int d = 1; d <= 31; ++d) {
        tables.scheduleText[d] = u"予定%1"_s.arg(d);
        tables.holidayText[d] = u"祝%1"_s.arg(d);
        tables.dayMarkText[d] = u"印%1《2《"_s.arg(d);
    }
    return tables;
}

} // namespace

class WeekSheetTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sundayToSaturday_data();
    void sundayToSaturday();
    void notesWrapInTheirRows_data();
    void notesWrapInTheirRows();
};

void WeekSheetTest::sundayToSaturday_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QDate>("sunday");
    QTest::newRow("on a sunday") << QDate(2026, 12, 13) << QDate(2026, 12, 13);
    QTest::newRow("on a saturday") << QDate(2026, 12, 19) << QDate(2026, 12, 13);
    QTest::newRow("across the month's end") << QDate(2026, 9, 30) << QDate(2026, 9, 27);
    QTest::newRow("across the month's start") << QDate(2026, 10, 2) << QDate(2026, 9, 27);
    QTest::newRow("old year, new year loaded") << QDate(2027, 1, 1) << QDate(2026, 12, 27);
    QTest::newRow("new year, old year loaded") << QDate(2026, 12, 31) << QDate(2026, 12, 27);
}

// Seven rows from the Sunday, the first grey; a day of another month shows its number and mark only.
void WeekSheetTest::sundayToSaturday()
{
    QFETCH(QDate, date);
    QFETCH(QDate, sunday);
    const SheetGeometry g = PrintDispatch::lookup(Sheet::Week, 0)->geometry;
    const MonthTables tables = everyDayNoted();
    SheetSource source;
    source.currentDate = date;
    source.tables = &tables;
    source.frameColour = kFrame;
    RecordingCanvas canvas;

    WeekSheet::print(canvas, source, g);

    const QList<Op> boxes = canvas.filledBoxes();
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes[0].colour, QColor(192, 192, 192));
    QCOMPARE(QRectF(boxes[0].from, boxes[0].to), QRectF(QPointF(0, kY0), QPointF(g.areaWidth, kY0 + g.rowHeight)));
    const QList<Op> lines = canvas.lines();
    QCOMPARE(lines.size(), 8);
    for (int k = 0; k <= 7; ++k)
        QCOMPARE(lines[k].from, QPointF(0, kY0 + k * g.rowHeight));

    const double em = g.textSize * kMmPerPoint;
    for (int k = 0; k < 7; ++k) {
        const QDate day = sunday.addDays(k);
        const int d = day.day();
        const QList<Op> row = textsInRow(canvas, k, g.rowHeight);
        QVERIFY(row.size() >= 2);
        QCOMPARE(row[0].text, wide(d));
        QCOMPARE(row[0].from, QPointF(0, kY0 + k * g.rowHeight));
        QCOMPARE(row[0].colour, kFrame);
        QCOMPARE(row[1].text, u"（"_s + kWeekdays[k] + u"）"_s);
        QCOMPARE(row[1].from, QPointF(static_cast<double>(wide(d).size()) * em, kY0 + k * g.rowHeight));
        if (day.month() != date.month()) {
            QCOMPARE(row.size(), 2);
            continue;
        }
        QCOMPARE(row.size(), 4);
        QCOMPARE(row[2].text, u"祝%1 印%1"_s.arg(d));
        QCOMPARE(row[2].colour, kFrame);
        QCOMPARE(row[3].text, u"□予定%1"_s.arg(d));
        QCOMPARE(row[3].from, QPointF(5, kY0 + k * g.rowHeight + em));
        QCOMPARE(row[3].colour, QColor(Qt::black));
    }
}

void WeekSheetTest::notesWrapInTheirRows_data()
{
    QTest::addColumn<int>("paper");
    QTest::addColumn<int>("perLine");
    // Area width − 6 mm at the text size, full-width characters one em wide: the first character past the limit ends a
    // line.
    QTest::newRow("A4") << 0 << 55;
    QTest::newRow("B5") << 1 << 49;
    QTest::newRow("large notebook") << 2 << 27;
    QTest::newRow("small notebook") << 3 << 21;
}

// Line n of a day's note at x 5 and n text lines below the row's top; lines from the line limit on are dropped. The
// head text is never shortened, not even where it runs past the row's right end.
void WeekSheetTest::notesWrapInTheirRows()
{
    QFETCH(int, paper);
    QFETCH(int, perLine);
    const SheetGeometry g = PrintDispatch::lookup(Sheet::Week, paper)->geometry;
    MonthTables tables;
    tables.diaryText[16] = QString(400, u'日');
    tables.holidayText[16] = u"記念日"_s;
    tables.dayMarkText[16] = QString(40, u'長') + u"《3《"_s;
    SheetSource source;
    source.currentDate = QDate(2026, 12, 16);
    source.tables = &tables;
    source.noteKind = NoteKind::Diary;
    RecordingCanvas canvas;

    WeekSheet::print(canvas, source, g);

    const double em = g.textSize * kMmPerPoint;
    const double rowTop = kY0 + 3 * g.rowHeight; // Wednesday
    QCOMPARE(textsInRow(canvas, 3, g.rowHeight)[2].text, u"記念日 "_s + QString(40, u'長'));
    QList<Op> note;
    for (const Op &op : canvas.texts()) {
        if (op.text.startsWith(u'日'))
            note.append(op);
    }
    QCOMPARE(note.size(), g.lineLimit - 1);
    for (int n = 1; n <= note.size(); ++n) {
        QCOMPARE(note[n - 1].text, QString(perLine, u'日'));
        QCOMPARE(note[n - 1].from.x(), 5.0);
        QVERIFY(qAbs(note[n - 1].from.y() - (rowTop + n * em)) < 1e-9);
        QCOMPARE(note[n - 1].fontSize, g.textSize);
    }
    // The diaries of the other days are empty: nothing else is printed.
    QCOMPARE(canvas.texts().size(), 1 + 7 * 2 + 1 + (g.lineLimit - 1));
}

QTEST_GUILESS_MAIN(WeekSheetTest)
#include "WeekSheetTest.moc"
