#include "calendar/print/PrintPanel.h"
#include "calendar/print/PrintPanelFixture.h"
#include "support/NamedLookup.h"
#include "support/PrinterFailures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace Qt::StringLiterals;

using Op = RecordingCanvas::Op;

// Jobs sent from the print panel: what they carry, where they go and how a failed one is told.
class PrintJobTest : public QObject, protected PrintPanelFixture
{
    Q_OBJECT

private Q_SLOTS:
    void init() { resetFixture(); }
    void monthJobUsesThePanelsChoices();
    void everySheetPrints_data();
    void everySheetPrints();
    void yearJobComesBackToTheDay();
    void failedJobsAreReported_data();
    void failedJobsAreReported();
};

void PrintJobTest::monthJobUsesThePanelsChoices()
{
    auto w = start();
    MonthTables tables = w->controller().store().tables();
    tables.scheduleText[13] = u"会議"_s;
    tables.diaryText[13] = u"晴れ"_s;
    w->controller().store().setTables(tables);
    child<QComboBox>(*w, u"Combo1"_s)->setCurrentIndex(1);
    child<QLineEdit>(*w, u"TextT(2)"_s)->setText(u"-2.5"_s);
    child<QLineEdit>(*w, u"TextL(2)"_s)->setText(u"1,5"_s);
    named<QAbstractButton>(*w, u"青"_s)->click();
    child<QCheckBox>(*w, u"CheckstrData"_s)->setChecked(false);

    print(*w, 0, 2);

    QCOMPARE(m_printers.jobs.size(), 1);
    const FakePrinters::Job &job = m_printers.jobs[0];
    QCOMPARE(job.printer, u"Office"_s);
    QCOMPARE(job.document, u"月間_2026年12月"_s);
    QCOMPARE(job.ops.last().kind, Op::EndJob);
    QVERIFY(m_prompt.shown.isEmpty());
    // The paper's offsets became the job's, the comma a point.
    const PrintOffsets &offsets = child<PrintPanel>(*w, u"PicturePrt"_s)->printOffsets();
    QCOMPARE(offsets.vertical, u"-2.5"_s);
    QCOMPARE(offsets.horizontal, u"1.5"_s);
    QCOMPARE(child<QLineEdit>(*w, u"TextL(2)"_s)->text(), u"1,5"_s);

    Op heading;
    for (const Op &op : job.ops) {
        if (op.kind == Op::Text) {
            heading = op;
            break;
        }
    }
    QCOMPARE(heading.text, u"２０２６　１２"_s);
    QCOMPARE(heading.from, QPointF(1.5, 0.5));
    QCOMPARE(heading.colour, QColor(0, 0, 255));
    // Large notebook: 80 mm wide rows of 4.5 mm, the diary of the 13th from column 10, and no other note.
    bool noteFound = false;
    for (const Op &op : job.ops) {
        QVERIFY(!op.text.contains(u"□"_s));
        if (op.kind == Op::Text && op.text == u"晴れ"_s) {
            QCOMPARE(op.from, QPointF(11.5, 10.5 + 12 * 4.5));
            noteFound = true;
        }
    }
    QVERIFY(noteFound);
}

void PrintJobTest::everySheetPrints_data()
{
    QTest::addColumn<int>("sheet");
    QTest::addColumn<int>("paper");
    QTest::addColumn<QString>("document");
    QTest::addColumn<int>("pages");
    QTest::addColumn<double>("width"); // of the rule bar
    QTest::newRow("week, B5") << 1 << 1 << u"週間_2026年12月13日"_s << 1 << 160.0;
    QTest::newRow("week, small notebook") << 1 << 3 << u"週間_2026年12月13日"_s << 1 << 65.0;
    QTest::newRow("day, large notebook") << 2 << 2 << u"日_2026年12月13日"_s << 1 << 80.0;
    QTest::newRow("day, small notebook") << 2 << 3 << u"日_2026年12月13日"_s << 1 << 65.0;
    QTest::newRow("year, A4") << 3 << 0 << u"年間_2026年"_s << 4 << 180.0;
    QTest::newRow("year, large notebook") << 3 << 2 << u"年間_2026年"_s << 4 << 80.0;
}

// A paper chosen for a sheet sends one job with the dispatch table's width to the printer shown.
void PrintJobTest::everySheetPrints()
{
    QFETCH(int, sheet);
    QFETCH(int, paper);
    QFETCH(QString, document);
    QFETCH(int, pages);
    QFETCH(double, width);
    auto w = start();
    child<QComboBox>(*w, u"ComboPrt"_s)->setCurrentIndex(1);

    print(*w, sheet, paper);

    QVERIFY(m_prompt.shown.isEmpty());
    QCOMPARE(m_printers.jobs.size(), 1);
    const FakePrinters::Job &job = m_printers.jobs[0];
    QCOMPARE(job.printer, u"Label, 2"_s);
    QCOMPARE(job.document, document);
    QCOMPARE(job.ops.last().kind, Op::EndJob);
    int pageBreaks = 0;
    double ruleBar = 0;
    for (const Op &op : job.ops) {
        pageBreaks += op.kind == Op::NewPage ? 1 : 0;
        if (op.kind == Op::FilledBox && op.from.y() == 12.5)
            ruleBar = op.to.x() - op.from.x();
    }
    // The year's last page break is followed by the end of the job, which adds no page.
    QCOMPARE(pageBreaks, pages == 1 ? 0 : pages);
    QCOMPARE(ruleBar, width);
}

// The year job walks the calendar through the year, saving each month as it leaves it, and brings the user back.
void PrintJobTest::yearJobComesBackToTheDay()
{
    auto w = start(QDate(2026, 3, 10));
    auto *schedule = named<QPlainTextEdit>(*w, u"予定"_s);
    schedule->setPlainText(u"三月の予定"_s);
    // March goes to disk; the job reads it back from there. May's note is still only in its pane.
    w->showDay(QDate(2026, 5, 31));
    schedule->setPlainText(u"月末の締め"_s);
    child<QCheckBox>(*w, u"CheckstrData"_s)->setChecked(false);

    print(*w, 3, 0);

    QCOMPARE(m_printers.jobs.size(), 1);
    bool mayNote = false;
    bool marchNote = false;
    for (const Op &op : m_printers.jobs[0].ops) {
        if (op.kind == Op::Text && op.text == u"□三月の予定"_s) {
            QCOMPARE(op.page, 0);
            QCOMPARE(op.from, QPointF(9 + 2 * 57, 13 + 9 * 8));
            marchNote = true;
        }
        // 31 May: page 2, middle column (9 + 57 mm), row 31.
        if (op.kind == Op::Text && op.text == u"□月末の締め"_s) {
            QCOMPARE(op.page, 1);
            QCOMPARE(op.from, QPointF(9 + 57, 13 + 30 * 8));
            mayNote = true;
        }
    }
    QVERIFY(mayNote && marchNote);
    QCOMPARE(w->currentDate(), QDate(2026, 5, 31));
    QCOMPARE(schedule->toPlainText(), u"月末の締め"_s);
    QCOMPARE(w->controller().store().monthKey(), u"202605"_s);
    QCOMPARE(child<QLabel>(*w, u"LabelTavoVmonth"_s)->text(), u"5月"_s);
    // Every month the walk left is on disk.
    for (int month = 1; month <= 12; ++month) {
        if (month != 5)
            QVERIFY2(QFileInfo::exists(m_folders.home + u"/Mirelo_Data/2026%1"_s.arg(month, 2, 10, QChar(u'0'))),
                     qPrintable(QString::number(month)));
    }
    QVERIFY(m_prompt.shown.isEmpty());
}

void PrintJobTest::failedJobsAreReported_data()
{
    PrinterFailures::addRows();
}

void PrintJobTest::failedJobsAreReported()
{
    QFETCH(QString, refuseStart);
    QFETCH(QString, failAtEnd);
    QFETCH(bool, printerGone);
    QFETCH(QString, reason);
    auto w = start();
    auto *combo = child<QComboBox>(*w, u"ComboPrt"_s);
    combo->setCurrentIndex(1); // "Label, 2", shown but not current yet
    m_printers.refuseStart = refuseStart;
    m_printers.failAtEnd = failAtEnd;
    if (printerGone)
        m_printers.names.removeAll(u"Label, 2"_s);

    print(*w, 0, 0);

    QCOMPARE(m_prompt.shown.size(), 1);
    QCOMPARE(m_prompt.shown[0].text, PrinterFailures::message(u"Label, 2"_s, reason));
    QCOMPARE(m_prompt.shown[0].icon, BoxIcon::Error);
    // Never on another printer than the one shown.
    for (const FakePrinters::Job &job : std::as_const(m_printers.jobs))
        QCOMPARE(job.printer, u"Label, 2"_s);
}

QTEST_MAIN(PrintJobTest)
#include "PrintJobTest.moc"
