/*
 * Drives DaySheet::print against a RecordingCanvas and checks what it records for the day sheet on
 * both notebook papers. Each case takes its geometry from PrintDispatch::lookup, so it uses the
 * sizes the program prints with. The day's texts go into a MonthTables indexed by day of month and
 * reach the sheet through SheetSource. headingLine checks the boxes, grid line and text runs of
 * the heading line. noteLines reduces the texts below that line to a list of lines with
 * printedLines and compares that list with the expected wording.
 */
#include "calendar/print/DaySheet.h"
#include "calendar/model/MonthTables.h"
#include "calendar/print/PrintDispatch.h"
#include "support/RecordingCanvas.h"

#include <QTest>

using namespace Qt::StringLiterals;

using Op = RecordingCanvas::Op;

namespace {

// Top of the body: the heading line's texts stand at this height and note line n at kY0 + 5·n.
constexpr double kY0 = 13; // both offsets 0
// Points to millimetres, so a 9 pt full-width character is 3.175 mm wide.
constexpr double kMmPerPoint = 25.4 / 72;
// A colour other than black, so heading texts in the frame colour can be told apart from note
// texts.
const QColor kFrame(0, 128, 128);

// Printed lines below the day's heading line, by their number n (line n stands at the body top + 5·n); "" where none
// is.
QStringList printedLines(const RecordingCanvas &canvas)
{
    QStringList lines;
    for (const Op &op : canvas.texts()) {
        // Skips the year-month heading at y 3 and the day's heading line at kY0.
        if (op.from.y() <= kY0 + 1e-9)
            continue;
        // Rounds to the nearest line number: y 18 gives 1 and y 28 gives 3. A text just past kY0
        // rounds to 0 but fails the grid check below, so lines[n - 1] is never reached with n 0.
        const int n = qRound((op.from.y() - kY0) / 5);
        // A text off the 5 mm grid, away from x 5 or not black turns the whole result into one
        // "misplaced" entry, so the comparison fails and shows that text.
        if (qAbs(op.from.y() - (kY0 + 5 * n)) > 1e-9 || op.from.x() != 5 || op.colour != QColor(Qt::black))
            return {u"misplaced: "_s + op.text};
        // Pads skipped line numbers with empty strings, so a blank diary line still counts: texts
        // at y 18 and 28 give three entries with an empty middle one.
        while (lines.size() < n)
            lines.append(QString());
        lines[n - 1] = op.text;
    }
    return lines;
}

} // namespace

class DaySheetTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void headingLine_data();
    void headingLine();
    void noteLines_data();
    void noteLines();
};

void DaySheetTest::headingLine_data()
{
    QTest::addColumn<int>("paper");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("withDayHeads");
    QTest::addColumn<bool>("grey");
    QTest::addColumn<QStringList>("heading");
    // Paper 2 is the large notebook and paper 3 the small one; 13 December 2026 is a Sunday, so
    // only this row expects the grey box.
    QTest::newRow("sunday, large notebook")
        << 2 << QDate(2026, 12, 13) << true << true << QStringList{u"１３"_s, u"（日）"_s};
    QTest::newRow("saturday, small notebook")
        << 3 << QDate(2026, 12, 12) << true << false << QStringList{u"１２"_s, u"（土）"_s};
    // Line limit − 3 characters of holiday name, space and day setting: 25 on the large notebook, 17 on the small one.
    QTest::newRow("head cut to 25") << 2 << QDate(2026, 11, 3) << true << false
                                    << QStringList{u"３"_s, u"（火）"_s,
                                                   u"文化の日 とても長い日の設定の文字列で二十五字を超"_s};
    QTest::newRow("head cut to 17") << 3 << QDate(2026, 11, 3) << true << false
                                    << QStringList{u"３"_s, u"（火）"_s, u"文化の日 とても長い日の設定の文字"_s};
    // With withDayHeads off, the holiday and the day setting stored for the 3rd print nothing.
    QTest::newRow("heads not ticked") << 2 << QDate(2026, 11, 3) << false << false << QStringList{u"３"_s, u"（火）"_s};
}

// The heading, the day's heading line in the frame colour, grey behind it on a Sunday only, and one grid line.
void DaySheetTest::headingLine()
{
    QFETCH(int, paper);
    QFETCH(QDate, date);
    QFETCH(bool, withDayHeads);
    QFETCH(bool, grey);
    QFETCH(QStringList, heading);
    // The optional from lookup is dereferenced directly, which relies on papers 2 and 3 offering a
    // day sheet.
    const SheetGeometry g = PrintDispatch::lookup(Sheet::Day, paper)->geometry;
    MonthTables tables;
    // Stored on day 3, so they reach the heading only in the 3 November rows.
    tables.holidayText[3] = u"文化の日"_s;
    tables.dayMarkText[3] = u"とても長い日の設定の文字列で二十五字を超えています《4《"_s;
    SheetSource source;
    source.currentDate = date;
    source.tables = &tables;
    source.noteKind = NoteKind::Diary;
    source.withDayHeads = withDayHeads;
    source.frameColour = kFrame;
    RecordingCanvas canvas;

    DaySheet::print(canvas, source, g);

    const QList<Op> boxes = canvas.filledBoxes();
    // The frame bar is expected as the last filled box; the grey box, when there is one, comes
    // first.
    QCOMPARE(boxes.size(), grey ? 2 : 1);
    if (grey) {
        QCOMPARE(boxes[0].colour, QColor(192, 192, 192));
        QCOMPARE(QRectF(boxes[0].from, boxes[0].to), QRectF(QPointF(0, kY0), QPointF(g.areaWidth, kY0 + 5)));
    }
    // A 0.5 mm bar across the area width that ends at kY0.
    QCOMPARE(QRectF(boxes.last().from, boxes.last().to), QRectF(QPointF(0, kY0 - 0.5), QPointF(g.areaWidth, kY0)));
    QCOMPARE(canvas.lines().size(), 1);
    QCOMPARE(canvas.lines()[0].from, QPointF(0, kY0));

    const QList<Op> texts = canvas.texts();
    // The first text is the year and the month in full-width digits.
    QCOMPARE(texts[0].text, u"２０２６　%1"_s.arg(date.month() == 12 ? u"１２"_s : u"１１"_s));
    QCOMPARE(texts[0].from, QPointF(0, 3));
    QCOMPARE(texts.size(), 1 + heading.size());
    double x = 0;
    const double em = g.textSize * kMmPerPoint;
    for (int i = 0; i < heading.size(); ++i) {
        const Op &op = texts[1 + i];
        QCOMPARE(op.text, heading[i]);
        QCOMPARE(op.from, QPointF(x, kY0));
        QCOMPARE(op.colour, kFrame);
        QCOMPARE(op.fontSize, g.textSize);
        // Each run starts where the previous one ends, one em per character: at 9 pt, "１３" is 2
        // characters, so the next run starts at 6.35 mm.
        x += static_cast<double>(op.text.size()) * em;
    }
}

void DaySheetTest::noteLines_data()
{
    QTest::addColumn<int>("paper");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("lines");
    const int diary = int(NoteKind::Diary);
    const int schedule = int(NoteKind::Schedule);
    // Stored notes separate their lines with "&%$#"; two separators in a row leave an empty middle
    // line in the diary.
    QTest::newRow("diary keeps its empty line")
        << 2 << diary << u"晴れ&%$#&%$#散歩"_s << QStringList{u"晴れ"_s, QString(), u"散歩"_s};
    // A schedule puts its items on one line, each after a □ and separated by spaces.
    QTest::newRow("schedule flows as one text")
        << 2 << schedule << u"会議&%$#昼食&%$#電話"_s << QStringList{u"□会議 □昼食 □電話"_s};
    QTest::newRow("empty schedule is one box") << 3 << schedule << QString() << QStringList{u"□"_s};
    QTest::newRow("empty diary prints no line") << 3 << diary << QString() << QStringList();
    // In stored text, "#$%&" comes back as a comma and "##$$%%&&" as a full-width comma.
    QTest::newRow("commas come back") << 2 << diary << u"A#$%&B##$$%%&&C"_s << QStringList{u"A,B，C"_s};
    // Area width − 11 mm: 69 mm hold 21 characters of 3.175 mm; the 22nd passes the limit and stays on the line.
    QTest::newRow("wraps at 69 mm") << 2 << diary << QString(30, u'あ')
                                    << QStringList{QString(22, u'あ'), QString(8, u'あ')};
    // 54 mm hold 17 characters; the 18th passes the limit.
    QTest::newRow("wraps at 54 mm") << 3 << diary << QString(30, u'あ')
                                    << QStringList{QString(18, u'あ'), QString(12, u'あ')};

    for (const auto &[paper, printed] : {std::pair{2, 27}, std::pair{3, 19}}) {
        QStringList stored;
        QStringList lines;
        for (int i = 1; i <= 40; ++i) {
            stored << u"行%1"_s.arg(i);
            if (i <= printed)
                lines << stored.last();
        }
        QTest::addRow("lines from the limit on dropped, paper %d", paper)
            << paper << diary << stored.join(u"&%$#"_s) << lines;
    }
}

// Note line n at x 5 and the body top + 5·n, in black, cut before the line limit.
void DaySheetTest::noteLines()
{
    QFETCH(int, paper);
    QFETCH(int, kind);
    QFETCH(QString, stored);
    QFETCH(QStringList, lines);
    const SheetGeometry g = PrintDispatch::lookup(Sheet::Day, paper)->geometry;
    MonthTables tables;
    (NoteKind(kind) == NoteKind::Schedule ? tables.scheduleText : tables.diaryText)[16] = stored;
    // The other note kind and other days never print.
    (NoteKind(kind) == NoteKind::Schedule ? tables.diaryText : tables.scheduleText)[16] = u"別"_s;
    // A diary on the 15th, the day before, must not print either.
    tables.diaryText[15] = u"前日"_s;
    SheetSource source;
    source.currentDate = QDate(2026, 12, 16);
    source.tables = &tables;
    source.noteKind = NoteKind(kind);
    RecordingCanvas canvas;

    DaySheet::print(canvas, source, g);

    QCOMPARE(printedLines(canvas), lines);
}

// Runs without a widget application; the canvas only records the drawing.
QTEST_GUILESS_MAIN(DaySheetTest)
#include "DaySheetTest.moc"
