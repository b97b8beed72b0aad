#include "calendar/shell/CalendarWindow.h"
#include "printing/PdfPrinter.h"
#include "support/ChildLookup.h"
#include "support/FakePrinters.h"
#include "support/NamedLookup.h"
#include "support/PdfWords.h"
#include "support/PrinterFailures.h"
#include "support/SmallDisk.h"
#include "support/TestDoubles.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using PdfWords::kMmPerPoint;
// Text may stand this far from where the sheet put it.
constexpr double kTolerance = 0.3;

} // namespace

class PdfPrintTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void monthSheetLandsWhereTheFramePutsIt();
    void otherSheetsLandWhereTheyBelong_data();
    void otherSheetsLandWhereTheyBelong();
    void textsHaveTheSizeTheSheetAsked_data();
    void textsHaveTheSizeTheSheetAsked();
    void aSecondJobGetsANewName();
    void unwritableDesktopIsReported();
    void fullDesktopGetsNoBrokenPdf_data();
    void fullDesktopGetsNoBrokenPdf();
    void yearStopsAtAMonthItCannotLeave();
    void yearStopsAtAMonthItCannotRead();

private:
    std::unique_ptr<CalendarWindow> start();
    void printMonthOnA4(CalendarWindow &w);
    // The note every sheet prints: a schedule of two items on the 10th.
    void typeSchedule(CalendarWindow &w);
    // Sheet button, then the paper's entry of the menu.
    void printSheet(CalendarWindow &w, int sheet, int paper);

    std::unique_ptr<QTemporaryDir> m_dir;
    SystemFolders m_folders;
    ScriptedPrompt m_prompt;
    RecordingLauncher m_launcher;
    FakePrinters m_printers;
    std::unique_ptr<FixedClock> m_clock;
};

void PdfPrintTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_folders = {m_dir->path() + u"/Mirelo"_s, m_dir->path() + u"/home"_s, m_dir->path() + u"/config"_s,
                 m_dir->path() + u"/Desktop"_s};
    QDir().mkpath(m_folders.home);
    m_prompt = ScriptedPrompt();
    m_launcher = RecordingLauncher();
}

std::unique_ptr<CalendarWindow> PdfPrintTest::start()
{
    m_clock = std::make_unique<FixedClock>(QDate(2026, 11, 10));
    auto window =
        std::make_unique<CalendarWindow>(TavoServices{m_prompt, m_launcher, *m_clock, m_folders, &m_printers});
    window->startUp();
    window->show();
    return window;
}

// As the user does it: the print image, the month button, the A4 entry of the paper menu.
void PdfPrintTest::printMonthOnA4(CalendarWindow &w)
{
    if (auto *panel = w.findChild<QWidget *>(u"PicturePrt"_s); !panel || panel->isHidden())
        QTest::mouseClick(child<QWidget>(w, u"CommandOption(4)"_s), Qt::LeftButton);
    QVERIFY(child<QWidget>(w, u"PicturePrt"_s)->isVisible());
    QCOMPARE(child<QComboBox>(w, u"ComboPrt"_s)->currentText(), u"PDFファイル"_s);
    QTest::mouseClick(child<QAbstractButton>(w, u"CommandPrt(0)"_s), Qt::LeftButton);
    auto *menu = child<QMenu>(w, u"PrtPaperSize"_s);
    QTRY_VERIFY(menu->isVisible());
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    QTRY_VERIFY(!menu->isVisible());
}

void PdfPrintTest::typeSchedule(CalendarWindow &w)
{
    auto *schedule = named<QPlainTextEdit>(w, u"予定"_s);
    schedule->setFocus();
    type(schedule, u"打ち合わせ"_s);
    QTest::keyClick(schedule, Qt::Key_Return);
    type(schedule, u"資料"_s);
}

void PdfPrintTest::printSheet(CalendarWindow &w, int sheet, int paper)
{
    if (auto *panel = w.findChild<QWidget *>(u"PicturePrt"_s); !panel || panel->isHidden())
        QTest::mouseClick(child<QWidget>(w, u"CommandOption(4)"_s), Qt::LeftButton);
    child<QAbstractButton>(w, u"CommandPrt(%1)"_s.arg(sheet))->click();
    auto *menu = child<QMenu>(w, u"PrtPaperSize"_s);
    QTRY_VERIFY(menu->isVisible());
    QAction *entry = child<QAction>(*menu, u"PrtMenu(%1)"_s.arg(paper));
    QVERIFY(entry->isEnabled());
    menu->hide();
    entry->trigger();
}

void PdfPrintTest::monthSheetLandsWhereTheFramePutsIt()
{
    QVERIFY2(!QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty(), "pdftotext (poppler-utils) is needed");
    auto w = start();
    // The print system is asked only once the panel opens.
    QCOMPARE(m_printers.namesAsked, 0);
    // A schedule typed into the pane of the 10th, and a day setting on the 3rd, a holiday.
    auto *schedule = named<QPlainTextEdit>(*w, u"予定"_s);
    schedule->setFocus();
    type(schedule, u"打ち合わせ"_s);
    QTest::keyClick(schedule, Qt::Key_Return);
    type(schedule, u"資料"_s);
    w->controller().store().setDayMark(3, u"記念日《4《"_s);
    w->drawMonth();

    printMonthOnA4(*w);

    QVERIFY2(m_prompt.shown.isEmpty(), m_prompt.shown.isEmpty() ? "" : qPrintable(m_prompt.shown[0].text));
    const QString pdf = m_folders.desktop + u"/月間_2026年11月.pdf"_s;
    QVERIFY(QFileInfo(pdf).size() > 0);
    QCOMPARE(QDir(m_folders.desktop).entryList(QDir::Files | QDir::Hidden), QStringList{u"月間_2026年11月.pdf"_s});
    QCOMPARE(m_launcher.urls, QList<QUrl>{QUrl::fromLocalFile(pdf)});

    const QList<PdfWord> words = PdfWords::of(pdf);
    if (qEnvironmentVariableIsSet("MIRELO_KEEP_PDF"))
        QFile::copy(pdf, qEnvironmentVariable("MIRELO_KEEP_PDF"));
    QVERIFY(!words.isEmpty());
    const auto find = [&](const QString &text) -> std::optional<PdfWord> {
        for (const PdfWord &word : words) {
            if (word.text == text)
                return word;
        }
        return std::nullopt;
    };
    // The drawing origin is 5 mm from the page's left and top edges; rows are 8 mm from y 13.
    const struct
    {
        QString text;
        double left;
        double top;
    } expected[] = {
        {u"２０２６"_s, 5, 5 + 3},
        {u"１０（火）"_s, 5, 5 + 13 + 9 * 8},
        {u"□打ち合わせ"_s, 5 + 15, 5 + 13 + 9 * 8},
        {u"文化"_s, 5 + 15, 5 + 13 + 2 * 8},
        {u"記念日"_s, 5 + 15, 5 + 13 + 2 * 8},
    };
    for (const auto &e : expected) {
        const std::optional<PdfWord> word = find(e.text);
        QVERIFY2(word, qPrintable(e.text));
        QVERIFY2(qAbs(word->top - e.top) <= kTolerance,
                 qPrintable(u"%1 top %2, expected %3"_s.arg(e.text).arg(word->top).arg(e.top)));
        if (e.text != u"記念日"_s) {
            QVERIFY2(qAbs(word->left - e.left) <= kTolerance,
                     qPrintable(u"%1 left %2, expected %3"_s.arg(e.text).arg(word->left).arg(e.left)));
        }
    }
}

void PdfPrintTest::otherSheetsLandWhereTheyBelong_data()
{
    QTest::addColumn<int>("sheet");
    QTest::addColumn<int>("paper");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("page"); // the page read back
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<QPointF>>("places"); // mm from the page's top-left corner
    // The drawing origin is 5 mm from the page's left and top edges; both offsets are 0, so y0 is 13.
    const double em = 9 * kMmPerPoint;
    QTest::newRow("day, large notebook") << 2 << 2 << u"日_2026年11月10日.pdf"_s << 1 << 1
                                         << QStringList{u"２０２６"_s, u"１０（火）"_s, u"□打ち合わせ"_s}
                                         << QList<QPointF>{{5, 8}, {5, 18}, {10, 23}};
    // Sunday 8 November to Saturday 14 November, 35 mm rows; the note one text line below its day's top line.
    QTest::newRow("week, A4") << 1 << 0 << u"週間_2026年11月10日.pdf"_s << 1 << 1
                              << QStringList{u"８（日）"_s, u"１０（火）"_s, u"□打ち合わせ"_s, u"１４（土）"_s}
                              << QList<QPointF>{{5, 18}, {5, 18 + 2 * 35}, {10, 18 + 2 * 35 + em}, {5, 18 + 6 * 35}};
    // Month columns of 57 mm after the 9 mm day column, rows of 8 mm.
    QTest::newRow("year, A4, first page")
        << 3 << 0 << u"年間_2026年.pdf"_s << 4 << 1 << QStringList{u"２０２６"_s, u"１月"_s, u"３月"_s, u"３１"_s}
        << QList<QPointF>{{5, 8}, {5 + 9 + 2, 13}, {5 + 9 + 2 * 57 + 2, 13}, {5, 18 + 30 * 8}};
    QTest::newRow("year, A4, November") << 3 << 0 << u"年間_2026年.pdf"_s << 4 << 4
                                        << QStringList{u"１１月"_s, u"□打ち合わせ"_s}
                                        << QList<QPointF>{{5 + 9 + 57 + 2, 13}, {5 + 9 + 57, 18 + 9 * 8}};
}

// Each sheet printed from the calendar window to the PDF printer, read back at a few fixed points.
void PdfPrintTest::otherSheetsLandWhereTheyBelong()
{
    QFETCH(int, sheet);
    QFETCH(int, paper);
    QFETCH(QString, file);
    QFETCH(int, pages);
    QFETCH(int, page);
    QFETCH(QStringList, texts);
    QFETCH(QList<QPointF>, places);
    QVERIFY2(!QStandardPaths::findExecutable(u"pdfinfo"_s).isEmpty(), "pdfinfo (poppler-utils) is needed");
    auto w = start();
    typeSchedule(*w);
    printSheet(*w, sheet, paper);
    auto *schedule = named<QPlainTextEdit>(*w, u"予定"_s);

    QVERIFY2(m_prompt.shown.isEmpty(), m_prompt.shown.isEmpty() ? "" : qPrintable(m_prompt.shown[0].text));
    const QString pdf = m_folders.desktop + u'/' + file;
    QVERIFY(QFileInfo(pdf).size() > 0);
    if (qEnvironmentVariableIsSet("MIRELO_KEEP_PDF"))
        QFile::copy(pdf, qEnvironmentVariable("MIRELO_KEEP_PDF") + u'-' + file);
    QCOMPARE(PdfWords::pageCount(pdf), pages);
    // The year job went through every month and came back.
    QCOMPARE(w->currentDate(), QDate(2026, 11, 10));
    QCOMPARE(schedule->toPlainText(), u"打ち合わせ\n資料"_s);

    const QList<PdfWord> words = PdfWords::of(pdf, page);
    QVERIFY(!words.isEmpty());
    for (int i = 0; i < texts.size(); ++i) {
        bool found = false;
        for (const PdfWord &word : words) {
            if (word.text == texts[i] && qAbs(word.left - places[i].x()) <= kTolerance &&
                qAbs(word.top - places[i].y()) <= kTolerance)
                found = true;
        }
        QVERIFY2(found, qPrintable(u"%1 at %2, %3"_s.arg(texts[i]).arg(places[i].x()).arg(places[i].y())));
    }
}

void PdfPrintTest::textsHaveTheSizeTheSheetAsked_data()
{
    QTest::addColumn<int>("sheet");
    QTest::addColumn<int>("paper");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("points");
    QTest::newRow("month, large notebook") << 0 << 2 << u"月間_2026年11月.pdf"_s << u"□打ち合わせ"_s << 6.5;
    QTest::newRow("week, large notebook") << 1 << 2 << u"週間_2026年11月10日.pdf"_s << u"□打ち合わせ"_s << 8.0;
    QTest::newRow("heading") << 1 << 2 << u"週間_2026年11月10日.pdf"_s << u"２０２６"_s << 9.0;
}

// A sheet wraps by measuring at its size; printed at any other size, its lines would break elsewhere.
void PdfPrintTest::textsHaveTheSizeTheSheetAsked()
{
    QFETCH(int, sheet);
    QFETCH(int, paper);
    QFETCH(QString, file);
    QFETCH(QString, text);
    QFETCH(double, points);
    QVERIFY2(!QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty(), "pdftotext (poppler-utils) is needed");
    auto w = start();
    typeSchedule(*w);
    printSheet(*w, sheet, paper);
    QVERIFY2(m_prompt.shown.isEmpty(), m_prompt.shown.isEmpty() ? "" : qPrintable(m_prompt.shown[0].text));

    bool found = false;
    for (const PdfWord &word : PdfWords::of(m_folders.desktop + u'/' + file)) {
        if (word.text != text)
            continue;
        found = true;
        QVERIFY2(qAbs(word.height - points) < 0.005, qPrintable(u"%1 at %2 pt"_s.arg(text).arg(word.height)));
    }
    QVERIFY2(found, qPrintable(text));
}

void PdfPrintTest::aSecondJobGetsANewName()
{
    auto w = start();
    printMonthOnA4(*w);
    printMonthOnA4(*w);
    QCOMPARE(m_launcher.urls.size(), 2);
    QCOMPARE(m_launcher.urls[1], QUrl::fromLocalFile(m_folders.desktop + u"/月間_2026年11月(2).pdf"_s));
    QCOMPARE(QDir(m_folders.desktop).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             (QStringList{u"月間_2026年11月(2).pdf"_s, u"月間_2026年11月.pdf"_s}));
}

void PdfPrintTest::unwritableDesktopIsReported()
{
    // A file where the folder should be: nothing can be written there.
    QFile blocker(m_folders.desktop);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    auto w = start();
    printMonthOnA4(*w);
    QCOMPARE(m_prompt.shown.size(), 1);
    QVERIFY(m_prompt.shown[0].text.startsWith(PrinterFailures::message(u"PDFファイル"_s, QString())));
    QCOMPARE(m_prompt.shown[0].icon, BoxIcon::Error);
    QVERIFY(m_launcher.urls.isEmpty());
}

void PdfPrintTest::fullDesktopGetsNoBrokenPdf_data()
{
    QTest::addColumn<int>("kilobytes");
    QTest::addColumn<bool>("fill");
    QTest::newRow("full") << 256 << true;
    QTest::newRow("room for the start of the file") << 4 << false;
}

// The PDF engine does not notice a write that failed: the file must be checked before it gets its name.
void PdfPrintTest::fullDesktopGetsNoBrokenPdf()
{
    QFETCH(int, kilobytes);
    QFETCH(bool, fill);
    SmallDisk disk(kilobytes);
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.whyNot()));
    m_folders.desktop = disk.path();
    if (fill)
        disk.fill();
    auto w = start();
    printMonthOnA4(*w);

    QCOMPARE(m_prompt.shown.size(), 1);
    const QString text = m_prompt.shown[0].text;
    QVERIFY2(text.contains(u"ディスクの空き容量が足りません"_s), qPrintable(text));
    // The user is told of the file they asked for, never of a hidden one of ours.
    QVERIFY2(!text.contains(u"/."_s), qPrintable(text));
    QVERIFY(m_launcher.urls.isEmpty());
    disk.free();
    QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// A month that cannot be written is not left, so the year cannot be walked: nothing may be printed then, least of
// all the same month in every column.
void PdfPrintTest::yearStopsAtAMonthItCannotLeave()
{
    auto w = start();
    typeSchedule(*w);
    // The data folder goes away under the running program, as an unplugged drive does. The feed's thread may still
    // be writing its files there after the save, so a removal can find a file that came meanwhile: it is tried again.
    const QString data = w->locations().dataFolder;
    QTRY_VERIFY(QDir(data).removeRecursively());
    QFile blocker(data);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    printSheet(*w, 3, 0);

    QCOMPARE(m_prompt.shown.size(), 1);
    QCOMPARE(QDir(m_folders.desktop).entryList(QDir::Files | QDir::Hidden), QStringList());
    QVERIFY(m_launcher.urls.isEmpty());
    // The calendar stays on the day and the notes it could not save.
    QCOMPARE(w->currentDate(), QDate(2026, 11, 10));
    QCOMPARE(named<QPlainTextEdit>(*w, u"予定"_s)->toPlainText(), u"打ち合わせ\n資料"_s);
}

void PdfPrintTest::yearStopsAtAMonthItCannotRead()
{
    auto w = start();
    typeSchedule(*w);
    // March cannot be read: a folder stands where its file belongs.
    QVERIFY(QDir().mkpath(w->locations().dataFolder + u"/202603"_s));

    printSheet(*w, 3, 0);

    QCOMPARE(m_prompt.shown.size(), 1);
    QVERIFY2(m_prompt.shown[0].text.startsWith(u"データファイルを読み込めませんでした"_s),
             qPrintable(m_prompt.shown[0].text));
    QCOMPARE(QDir(m_folders.desktop).entryList(QDir::Files | QDir::Hidden), QStringList());
    QVERIFY(m_launcher.urls.isEmpty());
    // Back on the day the job started from, with its notes.
    QCOMPARE(w->currentDate(), QDate(2026, 11, 10));
    QCOMPARE(named<QPlainTextEdit>(*w, u"予定"_s)->toPlainText(), u"打ち合わせ\n資料"_s);
    QVERIFY(!named<QPlainTextEdit>(*w, u"予定"_s)->isReadOnly());
}

QTEST_MAIN(PdfPrintTest)
#include "PdfPrintTest.moc"
