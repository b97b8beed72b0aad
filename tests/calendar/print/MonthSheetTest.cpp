/*
 * Tests MonthSheet::print and the PrintDispatch table it prints through, with each drawing
 * recorded on a RecordingCanvas. dispatchTable compares every sheet and paper pair with a fixed
 * table of expected layouts and geometries. The other cases fetch a month geometry from
 * PrintDispatch::lookup, fill a MonthTables indexed by day of month, print, and use textsInRow to
 * pick out the texts of one day. The row of day d starts at y 13 + (d − 1)·rowHeight.
 */
#include "calendar/print/MonthSheet.h"
#include "calendar/model/MonthTables.h"
#include "calendar/print/PrintDispatch.h"
#include "support/RecordingCanvas.h"

#include <QTest>

using namespace Qt::StringLiterals;

using Op = RecordingCanvas::Op;

class MonthSheetTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dispatchTable_data();
    void dispatchTable();
    void rowsOnEveryPaper_data();
    void rowsOnEveryPaper();
    void shortMonthLeavesRowsEmpty();
    void headTextGoesInFrontOfTheNote();
    void diaryWithoutHeadsPrintsOnlyNotes();

private:
    static QList<Op> textsInRow(const RecordingCanvas &canvas, double rowTop, double rowHeight);
};

void MonthSheetTest::dispatchTable_data()
{
    QTest::addColumn<int>("sheet");
    QTest::addColumn<int>("paper");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("layout");
    QTest::addColumn<SheetGeometry>("geometry");
    using L = PrintDispatch::Layout;
    // Each sheet lists its four papers; an empty optional marks a paper the sheet does not offer,
    // so the day sheet has none on papers 0 and 1 and the year sheet none on papers 1 and 3.
    const struct
    {
        Sheet sheet;
        const char *name;
        L layout;
        std::optional<SheetGeometry> papers[4];
    } sheets[] = {
        {Sheet::Month,
         "month",
         L::Month,
         {SheetGeometry{180, 8.0, 3, 9.0}, SheetGeometry{160, 7.0, 3, 9.0}, SheetGeometry{80, 4.5, 3, 6.5},
          SheetGeometry{65, 3.1, 2, 6.0}}},
        {Sheet::Week,
         "week",
         L::Week,
         {SheetGeometry{180, 35.0, 7, 9.0}, SheetGeometry{160, 30.0, 6, 9.0}, SheetGeometry{80, 20.0, 6, 8.0},
          SheetGeometry{65, 14.0, 4, 8.0}}},
        {Sheet::Day, "day", L::Day, {{}, {}, SheetGeometry{80, 0, 28, 9.0}, SheetGeometry{65, 0, 20, 9.0}}},
        {Sheet::Year, "year", L::Year, {SheetGeometry{180, 8.0, 3, 9.0}, {}, SheetGeometry{80, 4.5, 3, 6.5}, {}}},
    };
    for (const auto &row : sheets) {
        for (int paper = 0; paper < 4; ++paper) {
            const bool on = row.papers[paper].has_value();
            // Pairs that are not offered still get a row, carrying a default geometry that
            // dispatchTable never compares.
            QTest::addRow("%s on paper %d", row.name, paper)
                << int(row.sheet) << paper << on << int(row.layout) << row.papers[paper].value_or(SheetGeometry{});
        }
    }
}

// The paper menu offers exactly the pairs the dispatch table can print.
void MonthSheetTest::dispatchTable()
{
    QFETCH(int, sheet);
    QFETCH(int, paper);
    QFETCH(bool, enabled);
    QFETCH(int, layout);
    QFETCH(SheetGeometry, geometry);
    QCOMPARE(PrintDispatch::paperEnabled(Sheet(sheet), paper), enabled);
    const auto entry = PrintDispatch::lookup(Sheet(sheet), paper);
    // lookup must fail exactly where paperEnabled says no, so the two calls cannot disagree.
    QCOMPARE(entry.has_value(), enabled);
    if (entry) {
        QCOMPARE(int(entry->layout), layout);
        QCOMPARE(entry->geometry, geometry);
    }
}

// Keeps the texts whose top lies in [rowTop, rowTop + rowHeight), with both ends pulled in by
// 1e-9, so a text exactly on the next row's top belongs to that row; the texts stay in recording
// order.
QList<Op> MonthSheetTest::textsInRow(const RecordingCanvas &canvas, double rowTop, double rowHeight)
{
    QList<Op> found;
    for (const Op &op : canvas.texts()) {
        if (op.from.y() >= rowTop - 1e-9 && op.from.y() < rowTop + rowHeight - 1e-9)
            found.append(op);
    }
    return found;
}

void MonthSheetTest::rowsOnEveryPaper_data()
{
    QTest::addColumn<int>("paper");
    QTest::addColumn<int>("column");
    // Expected note column in mm for each paper: 15 for papers 0 and 1, 10 for paper 2 and 9 for
    // paper 3. textColumn gets it from the text size alone.
    for (int paper : {0, 1, 2, 3})
        QTest::addRow("%s", qPrintable(PrintDispatch::paperCaption(paper)))
            << paper << QList<int>{15, 15, 10, 9}[paper];
}

// Day number and weekday mark at the row's top left, the note from its column, and only lines before the line limit.
void MonthSheetTest::rowsOnEveryPaper()
{
    QFETCH(int, paper);
    QFETCH(int, column);
    const SheetGeometry g = PrintDispatch::lookup(Sheet::Month, paper)->geometry;
    QCOMPARE(MonthSheet::textColumn(g.textSize), column);

    MonthTables tables;
    // 200 characters is more than the note's lines hold on any paper, so the line limit decides
    // what prints.
    const QString longNote = QString(200, u'あ');
    tables.scheduleText[10] = longNote;
    SheetSource source;
    source.currentDate = QDate(2026, 12, 13);
    source.tables = &tables;
    // With heads off, the note column holds only the note and the other days' □.
    source.withDayHeads = false;
    source.frameColour = QColor(0, 128, 0);
    RecordingCanvas canvas;

    MonthSheet::print(canvas, source, g);

    const double em = g.textSize * 25.4 / 72;
    const double bodyTop = 13;
    // The grid line count does not follow the month's length: the February case also expects 32.
    QCOMPARE(canvas.lines().size(), 32);
    // Day 10 of December 2026 is a Thursday.
    const QList<Op> row = textsInRow(canvas, bodyTop + 9 * g.rowHeight, g.rowHeight);
    QVERIFY(row.size() >= 3);
    QCOMPARE(row[0].text, u"１０"_s);
    QCOMPARE(row[0].from, QPointF(0, bodyTop + 9 * g.rowHeight));
    QCOMPARE(row[0].colour, QColor(0, 128, 0));
    QCOMPARE(row[0].fontSize, g.textSize);
    QCOMPARE(row[1].text, u"（木）"_s);
    // The weekday mark follows the two-character day number, two em in.
    QCOMPARE(row[1].from, QPointF(2 * em, bodyTop + 9 * g.rowHeight));

    // The note: full-width characters one em wide, so a line holds every character up to the first past the limit.
    const int perLine = int((g.areaWidth - column - 1) / em) + 1;
    // The other days print a lone □; lines of a tall note may reach below its row.
    QList<Op> note;
    for (const Op &op : canvas.texts()) {
        // Selects by x and leaves out the lone boxes; the long note's first line begins with □ but
        // has more after it, so it is kept.
        if (op.from.x() == column && op.text != u"□"_s)
            note.append(op);
    }
    // Note lines step down one em from the row top, and one fewer than the line limit print: 2 on
    // A4, where the limit is 3.
    QCOMPARE(note.size(), g.lineLimit - 1);
    for (int n = 1; n <= note.size(); ++n) {
        QCOMPARE(note[n - 1].from, QPointF(column, bodyTop + 9 * g.rowHeight + (n - 1) * em));
        QCOMPARE(note[n - 1].colour, QColor(Qt::black));
    }
    QCOMPARE(note[0].text, u"□"_s + QString(perLine - 1, u'あ'));

    // Every other day of the month prints its single □.
    int boxes = 0;
    for (const Op &op : canvas.texts())
        boxes += op.text == u"□"_s ? 1 : 0;
    // December has 31 days; day 10 carries the note, and the other 30 days print one lone □ each.
    QCOMPARE(boxes, 30);
}

void MonthSheetTest::shortMonthLeavesRowsEmpty()
{
    MonthTables tables;
    SheetSource source;
    source.currentDate = QDate(2026, 2, 3);
    source.tables = &tables;
    RecordingCanvas canvas;
    const SheetGeometry g = PrintDispatch::lookup(Sheet::Month, 0)->geometry;

    MonthSheet::print(canvas, source, g);

    const double bodyTop = 13;
    // February 2026 has 28 days, so row 27 (day 28) has text and rows 28 to 30 stay empty.
    QVERIFY(!textsInRow(canvas, bodyTop + 27 * g.rowHeight, g.rowHeight).isEmpty());
    for (int row = 28; row < 31; ++row)
        QVERIFY2(textsInRow(canvas, bodyTop + row * g.rowHeight, g.rowHeight).isEmpty(),
                 qPrintable(QString::number(row + 1)));
    QCOMPARE(canvas.lines().size(), 32);
    // The last text drawn is day 28's empty schedule box, so nothing is printed past the month's
    // end.
    QCOMPARE(canvas.texts().last().text, u"□"_s);
}

// With the flag ticked, the first 17 characters of holiday and day setting, a space, then the note.
void MonthSheetTest::headTextGoesInFrontOfTheNote()
{
    MonthTables tables;
    tables.holidayText[3] = u"文化の日"_s;
    tables.dayMarkText[3] = u"とても長い日の設定の文字列です《2《"_s;
    tables.scheduleText[3] = u"会議"_s;
    tables.holidayText[23] = u"勤労感謝の日"_s;
    SheetSource source;
    source.currentDate = QDate(2026, 11, 1);
    source.tables = &tables;
    RecordingCanvas canvas;
    // The source leaves withDayHeads at its default, and this case expects the heads to print.
    const SheetGeometry g = PrintDispatch::lookup(Sheet::Month, 0)->geometry;

    MonthSheet::print(canvas, source, g);

    const QList<Op> day3 = textsInRow(canvas, 13 + 2 * g.rowHeight, g.rowHeight);
    QCOMPARE(day3.size(), 3);
    // Four holiday characters, a space and 12 characters of the day setting make 17; then one
    // space leads into □会議.
    QCOMPARE(day3[2].text, u"文化の日 とても長い日の設定の文字 □会議"_s);
    const QList<Op> day23 = textsInRow(canvas, 13 + 22 * g.rowHeight, g.rowHeight);
    // With no day setting, the space after the holiday stays and the note's space follows it, so
    // two spaces come before the empty schedule's □.
    QCOMPARE(day23[2].text, u"勤労感謝の日  □"_s);
}

void MonthSheetTest::diaryWithoutHeadsPrintsOnlyNotes()
{
    MonthTables tables;
    tables.holidayText[3] = u"文化の日"_s;
    tables.diaryText[4] = u"晴れ&%$#散歩"_s;
    SheetSource source;
    source.currentDate = QDate(2026, 11, 1);
    source.tables = &tables;
    source.noteKind = NoteKind::Diary;
    source.withDayHeads = false;
    RecordingCanvas canvas;
    // Paper 3, whose note column is 9 mm.
    const SheetGeometry g = PrintDispatch::lookup(Sheet::Month, 3)->geometry;

    MonthSheet::print(canvas, source, g);

    // 30 day numbers, 30 marks, the heading and the one diary.
    QCOMPARE(canvas.texts().size(), 30 * 2 + 2);
    const QList<Op> day4 = textsInRow(canvas, 13 + 3 * g.rowHeight, g.rowHeight);
    QCOMPARE(day4.size(), 3);
    // The month sheet joins diary lines with a full-width space rather than starting new lines.
    QCOMPARE(day4[2].text, u"晴れ　散歩"_s);
    QCOMPARE(day4[2].from, QPointF(9, 13 + 3 * g.rowHeight));
}

QTEST_GUILESS_MAIN(MonthSheetTest)
#include "MonthSheetTest.moc"
