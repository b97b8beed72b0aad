#include "subpage/SubPageSheet.h"
#include "support/RecordingCanvas.h"

#include <QTest>

using namespace Qt::StringLiterals;

using Op = RecordingCanvas::Op;

namespace {

constexpr double kMmPerPoint = 25.4 / 72;

bool near(double a, double b)
{
    return qAbs(a - b) < 1e-6;
}

// Full-width characters are one em wide in the recorder: n of them at p points measure n·p·25.4/72 mm.
double sizeForWidth(double ems, double mm)
{
    return mm / (ems * kMmPerPoint);
}

QList<Op> textsBetween(const RecordingCanvas &canvas, double top, double bottom)
{
    QList<Op> found;
    for (const Op &op : canvas.texts()) {
        if (op.from.y() >= top && op.from.y() < bottom)
            found.append(op);
    }
    return found;
}

QStringList lines(int count, int length = 3)
{
    QStringList made;
    for (int i = 0; i < count; ++i)
        made << QString(length, QChar(u'あ' + i % 40));
    return made;
}

} // namespace

class SubPageSheetTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void title_data();
    void title();
    void text_data();
    void text();
    void persons_data();
    void persons();
    void copiesAreIdenticalPages();
};

void SubPageSheetTest::title_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<double>("size");
    QTest::newRow("30 characters fit at 15 points") << 30 << 15.0; // 158.8 mm
    QTest::newRow("31 shrink to 160 mm") << 31 << sizeForWidth(31, 160);
    QTest::newRow("40 shrink to 160 mm") << 40 << sizeForWidth(40, 160);
}

// The title box from (20, 10) to (190, 20), the name centred in its height at x 25.
void SubPageSheetTest::title()
{
    QFETCH(int, length);
    QFETCH(double, size);
    SubPagePrintout page;
    page.title = QString(length, u'題');
    RecordingCanvas canvas;

    SubPageSheet::print(canvas, page);

    const Op title = canvas.texts().first();
    QCOMPARE(title.text, page.title);
    QVERIFY(near(title.fontSize, size));
    const double h = size * kMmPerPoint;
    QVERIFY(near(title.from.x(), 25) && near(title.from.y(), 10 + (10 - h) / 2));
    QVERIFY(length * h <= 160 + 1e-9);
    const QList<Op> boxes = canvas.ofKind(Op::Box);
    QCOMPARE(QRectF(boxes[0].from, boxes[0].to), QRectF(QPointF(20, 10), QPointF(190, 20)));
    QCOMPARE(boxes[0].colour, QColor(Qt::black));
}

void SubPageSheetTest::text_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<double>("size");
    QTest::newRow("fits at 10 points") << QStringList{u"一行目"_s, QString(), u"三行目"_s} << 10.0;
    // 60 lines at 10 points need 211.7 mm.
    QTest::newRow("taller than 190 mm") << lines(60) << 190 / (60 * kMmPerPoint);
    // 60 characters at 10 points are 211.7 mm wide; 3 lines have room enough in height.
    QTest::newRow("one very long line") << QStringList{u"短い"_s, QString(60, u'長'), u"短い"_s}
                                        << sizeForWidth(60, 160);
    // Too wide and too tall at 10 points; narrowed to 160 mm, the 60 lines are only 160 mm tall.
    QStringList wideAndTall = lines(60);
    wideAndTall[30] = QString(60, u'長');
    QTest::newRow("height measured at the narrowed size") << wideAndTall << sizeForWidth(60, 160);
    QStringList wideAndTaller = lines(100);
    wideAndTaller[50] = QString(60, u'長');
    QTest::newRow("too tall even when narrowed") << wideAndTaller << 190 / (100 * kMmPerPoint);
}

// Every line at x 25 from y 27 down, one text line apart, never wrapped; all lines fit 160 × 190 mm.
void SubPageSheetTest::text()
{
    QFETCH(QStringList, lines);
    QFETCH(double, size);
    SubPagePrintout page;
    page.title = u"題"_s;
    page.text = lines.join(u'\n');
    RecordingCanvas canvas;

    SubPageSheet::print(canvas, page);

    const QList<Op> printed = textsBetween(canvas, 26, 229);
    const double h = size * kMmPerPoint;
    int i = 0;
    for (int n = 0; n < lines.size(); ++n) {
        if (lines[n].isEmpty())
            continue;
        QVERIFY(i < printed.size());
        QCOMPARE(printed[i].text, lines[n]);
        QVERIFY2(near(printed[i].fontSize, size), qPrintable(QString::number(printed[i].fontSize)));
        QVERIFY(near(printed[i].from.x(), 25) && near(printed[i].from.y(), 27 + n * h));
        ++i;
    }
    QCOMPARE(printed.size(), i);
    QVERIFY(static_cast<double>(lines.size()) * h <= 190 + 1e-6);
    const QList<Op> boxes = canvas.ofKind(Op::Box);
    QCOMPARE(QRectF(boxes[1].from, boxes[1].to), QRectF(QPointF(20, 25), QPointF(190, 225)));
}

void SubPageSheetTest::persons_data()
{
    QTest::addColumn<QStringList>("persons");
    QTest::addColumn<double>("size");
    QTest::newRow("none: heading only") << QStringList() << 10.0;
    QTest::newRow("seven in two rows") << lines(7, 4) << 10.0;
    // Five columns of a name and " , " (1.5 em) must fit 160 mm.
    QTest::newRow("long names shrink") << lines(7, 12) << sizeForWidth(5 * (12 + 1.5), 160);
    // 60 persons make 12.8 rows, 45.2 mm at 10 points.
    QTest::newRow("many persons shrink") << lines(60, 2) << 38 / ((59.0 / 5 + 1) * kMmPerPoint);
}

// "<関係者リスト>" at (20, 230); five names a row from x 25 in steps of 32 mm, all but a row's first preceded by
// " , "; rows one line apart from y 242; the box only when there is someone.
void SubPageSheetTest::persons()
{
    QFETCH(QStringList, persons);
    QFETCH(double, size);
    SubPagePrintout page;
    page.title = u"題"_s;
    page.persons = persons;
    RecordingCanvas canvas;

    SubPageSheet::print(canvas, page);

    const QList<Op> heading = textsBetween(canvas, 229, 231);
    QCOMPARE(heading.size(), 1);
    QCOMPARE(heading[0].text, u"<関係者リスト>"_s);
    QCOMPARE(heading[0].from, QPointF(20, 230));
    QCOMPARE(heading[0].fontSize, 10.0);
    const QList<Op> boxes = canvas.ofKind(Op::Box);
    QCOMPARE(boxes.size(), persons.isEmpty() ? 2 : 3);
    if (persons.isEmpty())
        return;
    QCOMPARE(QRectF(boxes[2].from, boxes[2].to), QRectF(QPointF(20, 240), QPointF(190, 280)));

    const QList<Op> names = textsBetween(canvas, 241, 281);
    const double h = size * kMmPerPoint;
    const double separator = 1.5 * h;
    int i = 0;
    for (int n = 0; n < persons.size(); ++n) {
        const int c = n % 5;
        const int r = n / 5;
        const double x = 25 + 32 * c;
        const double y = 242 + r * h;
        if (c != 0) {
            QCOMPARE(names[i].text, u" , "_s);
            QVERIFY(near(names[i].from.x(), x) && near(names[i].from.y(), y));
            ++i;
        }
        QCOMPARE(names[i].text, persons[n]);
        QVERIFY2(near(names[i].fontSize, size), qPrintable(QString::number(names[i].fontSize)));
        QVERIFY(near(names[i].from.x(), x + (c != 0 ? separator : 0)) && near(names[i].from.y(), y));
        ++i;
    }
    QCOMPARE(names.size(), i);
}

// One page per copy, each the same, with no page after the last.
void SubPageSheetTest::copiesAreIdenticalPages()
{
    SubPagePrintout page;
    page.title = u"2026年12月13日_--時--分_テスト"_s;
    page.text = u"本文\n二行目"_s;
    page.persons = {u"山田太郎 "_s, u"佐藤花子 "_s};
    page.copies = 3;
    RecordingCanvas canvas;

    SubPageSheet::print(canvas, page);

    QList<QList<Op>> pages(3);
    for (Op op : std::as_const(canvas.ops)) {
        if (op.kind == Op::NewPage)
            continue;
        QVERIFY(op.page < 3);
        const int p = op.page;
        op.page = 0;
        pages[p].append(op);
    }
    QCOMPARE(canvas.ofKind(Op::NewPage).size(), 2);
    QVERIFY(!pages[0].isEmpty());
    for (int p = 1; p < 3; ++p) {
        QCOMPARE(pages[p].size(), pages[0].size());
        for (int i = 0; i < pages[0].size(); ++i) {
            QCOMPARE(pages[p][i].kind, pages[0][i].kind);
            QCOMPARE(pages[p][i].text, pages[0][i].text);
            QCOMPARE(pages[p][i].from, pages[0][i].from);
            QCOMPARE(pages[p][i].fontSize, pages[0][i].fontSize);
        }
    }
}

QTEST_GUILESS_MAIN(SubPageSheetTest)
#include "SubPageSheetTest.moc"
