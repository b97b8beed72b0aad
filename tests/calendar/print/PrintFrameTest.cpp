/*
 * Tests the printed sheet's frame, its text forms and its line wrapping by drawing onto a
 * RecordingCanvas, which keeps every text, filled box and line as an Op. Each test fills a
 * SheetSource or a MonthTables, then calls PrintFrame::drawFrame, PrintFrame::wrapText or a
 * SheetText helper. It then compares what the canvas recorded, or the returned string, with the
 * expected values. Most slots are data-driven, so each row of the matching _data table is one
 * case. wrapText is given a callback that turns a line number and line height into a position, so
 * the tests choose where each wrapped line lands.
 */
#include "calendar/print/PrintFrame.h"
#include "calendar/model/MonthTables.h"
#include "common/FullWidth.h"
#include "support/RecordingCanvas.h"

#include <QTest>

using namespace Qt::StringLiterals;

using Op = RecordingCanvas::Op;

// QTest pairs each slot with the slot of the same name ending in _data and runs it once per row of
// that table.
class PrintFrameTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void frameStandsAtTheOffsets_data();
    void frameStandsAtTheOffsets();
    void sundayBands_data();
    void sundayBands();
    void textForms_data();
    void textForms();
    void preparedNotes_data();
    void preparedNotes();
    void dayHeads_data();
    void dayHeads();
    void wrapping_data();
    void wrapping();
    void wrappedLinesGoWherePlaceSays();
};

// Each row gives the offsets as typed, the heading position expected from them, and the offset
// texts expected back in the source afterwards.
void PrintFrameTest::frameStandsAtTheOffsets_data()
{
    QTest::addColumn<QString>("vertical");
    QTest::addColumn<QString>("horizontal");
    QTest::addColumn<QPointF>("heading");
    QTest::addColumn<QString>("verticalAfter");
    QTest::addColumn<QString>("horizontalAfter");
    QTest::newRow("both 0") << u"0"_s << u"0"_s << QPointF(0, 3) << u"0"_s << u"0"_s;
    // Heading y is 3 plus the vertical offset: 3 + (-2.5) = 0.5.
    QTest::newRow("minus 2.5 moves up") << u"-2.5"_s << u"0"_s << QPointF(0, 0.5) << u"-2.5"_s << u"0"_s;
    // A comma is read as a decimal point, giving heading (1.5, 3 + 1.5), and the source text is
    // rewritten with a point.
    QTest::newRow("decimal comma") << u"1,5"_s << u"1,5"_s << QPointF(1.5, 4.5) << u"1.5"_s << u"1.5"_s;
    // "abc" reads as 0, so y stays at 3, while "5mm" reads as 5; neither has a comma, so both stay
    // as typed.
    QTest::newRow("letters read as 0") << u"abc"_s << u"5mm"_s << QPointF(5, 3) << u"abc"_s << u"5mm"_s;
    QTest::newRow("negative horizontal") << u"0"_s << u"-10"_s << QPointF(-10, 3) << u"0"_s << u"-10"_s;
}

// The heading, the rule bar and the grid follow the offsets; the commas are written back as points.
void PrintFrameTest::frameStandsAtTheOffsets()
{
    QFETCH(QString, vertical);
    QFETCH(QString, horizontal);
    QFETCH(QPointF, heading);
    MonthTables tables;
    SheetSource source;
    source.currentDate = QDate(2009, 12, 10);
    source.tables = &tables;
    source.frameColour = QColor(0, 0, 255);
    source.offsetVertical = vertical;
    source.offsetHorizontal = horizontal;
    RecordingCanvas canvas;

    // Width 180 mm, rows of 8 mm and 31 rows; the returned origin is where the body of the sheet
    // begins.
    const PageOrigin origin = PrintFrame::drawFrame(canvas, source, 180, 8.0, 31);

    QFETCH(QString, verticalAfter);
    QFETCH(QString, horizontalAfter);
    QCOMPARE(source.offsetVertical, verticalAfter);
    QCOMPARE(source.offsetHorizontal, horizontalAfter);
    const double left = heading.x();
    // The body starts 10 mm below the heading, so zero offsets give 3 + 10 = 13.
    const double bodyTop = heading.y() + 10;
    QCOMPARE(origin.left, left);
    QCOMPARE(origin.bodyTop(), bodyTop);

    const QList<Op> texts = canvas.texts();
    QCOMPARE(texts.size(), 1);
    QCOMPARE(texts[0].text, u"２００９　１２"_s);
    QCOMPARE(texts[0].from, heading);
    QCOMPARE(texts[0].fontSize, 9.0);
    QCOMPARE(texts[0].colour, QColor(0, 0, 255));
    QVERIFY(texts[0].transparent);

    // The rule bar is the last filled box, in the frame colour, after the grey bands.
    const Op bar = canvas.filledBoxes().last();
    // The bar is 0.5 mm tall and its lower edge is the body top.
    QCOMPARE(bar.from, QPointF(left, bodyTop - 0.5));
    QCOMPARE(bar.to, QPointF(left + 180, bodyTop));
    QCOMPARE(bar.colour, QColor(0, 0, 255));

    const QList<Op> lines = canvas.lines();
    // 31 rows need 32 rules: one at the top of each row and one under the last, the k-th one k * 8
    // mm lower.
    QCOMPARE(lines.size(), 32);
    for (int k = 0; k < lines.size(); ++k) {
        QCOMPARE(lines[k].from, QPointF(left, bodyTop + k * 8.0));
        QCOMPARE(lines[k].to, QPointF(left + 180, bodyTop + k * 8.0));
        QCOMPARE(lines[k].penWidth, 4);
        QCOMPARE(lines[k].colour, QColor(0, 0, 255));
    }
}

void PrintFrameTest::sundayBands_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("rows");
    QTest::addColumn<double>("rowHeight");
    QTest::addColumn<QList<int>>("greyRows"); // rows from 1; 0 for the day sheet's heading line
    // February 2026 begins on a Sunday, so rows 1, 8, 15 and 22 are grey, and nothing past the
    // 28th is banded although 31 rows are drawn.
    QTest::newRow("February, 31 rows") << QDate(2026, 2, 14) << 31 << 8.0 << QList<int>{1, 8, 15, 22};
    // September 2023 has only 30 days, so row 31 gets no band.
    QTest::newRow("day 31 would be a Sunday") << QDate(2023, 9, 5) << 31 << 8.0 << QList<int>{3, 10, 17, 24};
    // May 2026 has Sundays on the 3rd, 10th, 17th, 24th and 31st, so five bands are drawn, here
    // with 3.1 mm rows.
    QTest::newRow("31st is a Sunday") << QDate(2026, 5, 1) << 31 << 3.1 << QList<int>{3, 10, 17, 24, 31};
    QTest::newRow("week sheet: first row") << QDate(2026, 5, 13) << 7 << 35.0 << QList<int>{1};
    // The day sheet has no rows; a Sunday greys its heading line instead, marked as row 0.
    QTest::newRow("day sheet on a Sunday") << QDate(2026, 5, 17) << 0 << 0.0 << QList<int>{0};
    QTest::newRow("day sheet on a Monday") << QDate(2026, 5, 18) << 0 << 0.0 << QList<int>{};
}

void PrintFrameTest::sundayBands()
{
    QFETCH(QDate, date);
    QFETCH(int, rows);
    QFETCH(double, rowHeight);
    QFETCH(QList<int>, greyRows);
    MonthTables tables;
    SheetSource source;
    source.currentDate = date;
    source.tables = &tables;
    RecordingCanvas canvas;

    PrintFrame::drawFrame(canvas, source, 80, rowHeight, rows);

    QList<Op> boxes = canvas.filledBoxes();
    // drawFrame fills the rule bar after the grey bands, so it is dropped before the bands are
    // counted.
    boxes.removeLast(); // the rule bar
    QCOMPARE(boxes.size(), greyRows.size());
    // With no offsets set, the body starts at 3 + 10.
    const double bodyTop = 13;
    for (int i = 0; i < boxes.size(); ++i) {
        const int row = greyRows[i];
        // Row r spans (r - 1) * h to r * h below the body top; row 10 at 8 mm runs from 13 + 72 =
        // 85 to 93, and row 0 spans 5 mm from the body top.
        const double top = row == 0 ? bodyTop : bodyTop + (row - 1) * rowHeight;
        const double bottom = row == 0 ? bodyTop + 5 : bodyTop + row * rowHeight;
        QCOMPARE(boxes[i].from, QPointF(0, top));
        QCOMPARE(boxes[i].to, QPointF(80, bottom));
        QCOMPARE(boxes[i].colour, QColor(192, 192, 192));
        QCOMPARE(boxes[i].penWidth, 1);
    }
    // Even the day sheet, with 0 rows, draws one rule.
    QCOMPARE(canvas.lines().size(), rows + 1);
}

void PrintFrameTest::textForms_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // Digits come out full-width, and the heading puts an ideographic space between year and
    // month.
    QTest::newRow("day number") << FullWidth::number(31) << u"３１"_s;
    QTest::newRow("heading") << SheetText::heading(QDate(2026, 3, 1)) << u"２０２６　３"_s;
    QTest::newRow("sunday") << SheetText::weekdayMark(QDate(2026, 12, 13)) << u"（日）"_s;
    QTest::newRow("saturday") << SheetText::weekdayMark(QDate(2026, 12, 12)) << u"（土）"_s;
}

void PrintFrameTest::textForms()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text, expected);
}

void PrintFrameTest::preparedNotes_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("sheet");
    QTest::addColumn<QString>("expected");
    // The kinds go into int columns, so they are cast here and back in preparedNotes.
    const int schedule = int(NoteKind::Schedule);
    const int diary = int(NoteKind::Diary);
    // Even an empty schedule prints one box.
    QTest::newRow("empty schedule") << QString() << schedule << int(Sheet::Month) << u"□"_s;
    // "&%$#" ends an item and starts a new boxed one, "#$%&" inside an item prints as a comma, and
    // the trailing separator leaves a last empty box.
    QTest::newRow("schedule items flow") << u"会議#$%&10時&%$#電話&%$#"_s << schedule << int(Sheet::Month)
                                         << u"□会議,10時 □電話 □"_s;
    // On the day sheet the run "##$$%%&&" prints as one full-width comma.
    QTest::newRow("wide comma") << u"a##$$%%&&b"_s << schedule << int(Sheet::Day) << u"□a，b"_s;
    // An empty diary prints nothing, unlike an empty schedule.
    QTest::newRow("empty diary") << QString() << diary << int(Sheet::Month) << QString();
    // On the day sheet each diary separator becomes a line break, so two in a row leave an empty
    // line.
    QTest::newRow("diary on the day sheet") << u"一&%$#&%$#二"_s << diary << int(Sheet::Day) << u"一\n\n二"_s;
    QTest::newRow("diary elsewhere") << u"一&%$#二"_s << diary << int(Sheet::Month) << u"一　二"_s;
    // The escaped numeric forms print as the four characters they name, and are not taken as
    // separators.
    QTest::newRow("typed stored forms print as typed")
        << u"&#35;&#36;&#37;&#38;&%$#&#38;&#37;&#36;&#35;"_s << schedule << int(Sheet::Week) << u"□#$%& □&%$#"_s;
}

void PrintFrameTest::preparedNotes()
{
    QFETCH(QString, stored);
    QFETCH(int, kind);
    QFETCH(int, sheet);
    MonthTables tables;
    // Kind 0 is the schedule. The other table gets "other", so reading the wrong table fails the
    // comparison.
    tables.scheduleText[5] = kind == 0 ? stored : u"other"_s;
    tables.diaryText[5] = kind == 1 ? stored : u"other"_s;
    QFETCH(QString, expected);
    QCOMPARE(SheetText::noteText(tables, 5, NoteKind(kind), Sheet(sheet)), expected);
}

void PrintFrameTest::dayHeads_data()
{
    QTest::addColumn<QString>("holiday");
    QTest::addColumn<QString>("mark");
    QTest::addColumn<QString>("expected");
    QTest::newRow("nothing") << QString() << QString() << QString();
    // A holiday alone still ends with the space that would separate it from the day's mark.
    QTest::newRow("holiday alone keeps its space") << u"元日"_s << QString() << u"元日 "_s;
    // The mark loses its trailing 《n《 suffix and follows the holiday after one space.
    QTest::newRow("both") << u"元日"_s << u"初詣《4《"_s << u"元日 初詣"_s;
    QTest::newRow("day setting alone") << QString() << u"誕生日《1《"_s << u"誕生日"_s;
    QTest::newRow("suffix only") << QString() << u"《0《"_s << QString();
    // "ab" is shorter than the three-character suffix, so nothing is printed.
    QTest::newRow("shorter than a suffix") << QString() << u"ab"_s << QString();
}

void PrintFrameTest::dayHeads()
{
    QFETCH(QString, holiday);
    QFETCH(QString, mark);
    QFETCH(QString, expected);
    MonthTables tables;
    tables.holidayText[1] = holiday;
    tables.dayMarkText[1] = mark;
    QCOMPARE(SheetText::dayHead(tables, 1), expected);
}

void PrintFrameTest::wrapping_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("breaks");
    QTest::addColumn<int>("lineLimit");
    QTest::addColumn<QStringList>("printed"); // line n at index n - 1; empty for a line that prints nothing
    // Every character is 1 mm wide and the limit is 5 mm.
    QTest::newRow("width equal to the limit stays") << u"abcde"_s << false << 9 << QStringList{u"abcde"_s};
    QTest::newRow("the next character ends the line") << u"abcdefg"_s << false << 9 << QStringList{u"abcdef"_s, u"g"_s};
    QTest::newRow("an exact second line")
        << u"abcdefghijkl"_s << false << 9 << QStringList{u"abcdef"_s, u"ghijkl"_s, QString()};
    QTest::newRow("lines from the limit on are dropped")
        << u"aaaaaabbbbbbccccccdd"_s << false << 3 << QStringList{u"aaaaaa"_s, u"bbbbbb"_s};
    QTest::newRow("half-width spaces trimmed")
        << u"  ab  cdefgh"_s << false << 9 << QStringList{u"ab"_s, u"cdefgh"_s, QString()};
    QTest::newRow("ideographic space kept") << u"\u3000ab"_s << false << 9 << QStringList{u"\u3000ab"_s};
    QTest::newRow("break marks end lines")
        << u"one\n\ntwo"_s << true << 9 << QStringList{u"one"_s, QString(), u"two"_s};
    QTest::newRow("break marks off") << u"ab\ncd"_s << false << 9 << QStringList{u"ab\ncd"_s};
    // The pair is 1 + 0 mm, so it passes the limit as one character and is never split.
    QTest::newRow("surrogate pair kept whole")
        << u"abcde\U0001F600x"_s << false << 9 << QStringList{u"abcde\U0001F600"_s, u"x"_s};
}

void PrintFrameTest::wrapping()
{
    QFETCH(QString, text);
    QFETCH(bool, breaks);
    QFETCH(int, lineLimit);
    QFETCH(QStringList, printed);
    RecordingCanvas canvas;
    // A low surrogate is given no width, so a surrogate pair counts as one character.
    canvas.charWidth = [](QChar c, double) { return c.isLowSurrogate() ? 0.0 : 1.0; };
    canvas.lineHeightOf = [](double) { return 4.0; };

    PrintFrame::wrapText(canvas, text, 5.0, breaks, lineLimit,
                         [](int line, double lineHeight) { return QPointF(0, line * lineHeight); });

    QStringList got;
    for (const Op &op : canvas.texts()) {
        const int n = int(op.from.y() / 4.0);
        // Lines that drew no text are filled with empty strings, so each index still matches its
        // line number.
        while (got.size() < n)
            got.append(QString());
        got[n - 1] = op.text;
        QCOMPARE(op.colour, QColor(Qt::black));
    }
    while (got.size() < printed.size())
        got.append(QString());
    QCOMPARE(got, printed);
}

void PrintFrameTest::wrappedLinesGoWherePlaceSays()
{
    RecordingCanvas canvas;
    canvas.setFontSize(9);
    QList<QPair<int, double>> asked;
    // A different x for each line shows that the callback's position is the one that gets drawn.
    PrintFrame::wrapText(canvas, u"一二三四五六"_s, 6.0, false, 9, [&](int n, double H) {
        asked.append({n, H});
        return QPointF(10 + n, 20 + n * H);
    });
    const double em = 9 * 25.4 / 72;
    // One em is 3.175 mm: the second character passes 6 mm and ends each line.
    QCOMPARE(canvas.texts().size(), 3);
    QCOMPARE(canvas.texts()[1].text, u"三四"_s);
    QCOMPARE(canvas.texts()[1].from, QPointF(12, 20 + 2 * em));
    QCOMPARE(asked.size(), 4); // the line after the last break is emitted too, empty
    QCOMPARE(asked.last().second, em);
}

QTEST_GUILESS_MAIN(PrintFrameTest)
#include "PrintFrameTest.moc"
