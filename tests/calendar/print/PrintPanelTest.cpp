#include "FakePrinters.h"
#include "calendar/shell/MainWindow.h"
#include "common/TextFile.h"
#include "support/TestDoubles.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

using Op = RecordingCanvas::Op;

namespace {

const QString kNoPrinter = u"プリンタが接続されていないか、プリンタドライバがインストールされていません"_s;
const QString kPdf = u"PDFファイル"_s;

void hover(QWidget *widget, const QPoint &pos)
{
    QMouseEvent move(QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

} // namespace

class PrintPanelTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void printerListWhenThePanelOpens_data();
    void printerListWhenThePanelOpens();
    void noPrinterAtAllIsReported();
    void controlsAtTheirPlaces_data();
    void controlsAtTheirPlaces();
    void paperMenuFollowsTheSheet_data();
    void paperMenuFollowsTheSheet();
    void monthJobUsesThePanelsChoices();
    void userChoiceIsRemembered();
    void everySheetPrints_data();
    void everySheetPrints();
    void yearJobComesBackToTheDay();
    void failedJobsAreReported_data();
    void failedJobsAreReported();
    void settingsDriveThePanel();
    void unopenedPanelKeepsItsSettings();
    void panelsOpenAndClose();

private:
    // Starts the calendar and, unless told not to, opens the print panel as the user does.
    std::unique_ptr<Form1> start(const QDate &today = QDate(2026, 12, 13), bool openPanel = true);
    template <typename T> T *child(Form1 &w, const QString &name)
    {
        T *found = w.findChild<T *>(name);
        if (!found)
            qWarning("no %s", qPrintable(name));
        return found;
    }
    void print(Form1 &w, int sheet, int paper);
    QString printerFile() const { return m_folders.config + u"/Mirelo/omprttavo"_s; }
    void writePrinterFile(const QByteArray &bytes);

    std::unique_ptr<QTemporaryDir> m_dir;
    SystemFolders m_folders;
    ScriptedPrompt m_prompt;
    RecordingLauncher m_launcher;
    FakePrinters m_printers;
    std::unique_ptr<FixedClock> m_clock;
};

void PrintPanelTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_folders = {m_dir->path() + u"/Mirelo"_s, m_dir->path() + u"/home"_s, m_dir->path() + u"/config"_s,
                 m_dir->path() + u"/desktop"_s};
    QDir().mkpath(m_folders.home);
    m_prompt = ScriptedPrompt();
    m_launcher = RecordingLauncher();
    m_printers = FakePrinters();
    m_printers.names = {u"Office"_s, u"Label, 2"_s};
    m_printers.defaultName = u"Office"_s;
}

std::unique_ptr<Form1> PrintPanelTest::start(const QDate &today, bool openPanel)
{
    m_clock = std::make_unique<FixedClock>(today);
    auto window = std::make_unique<Form1>(TavoServices{m_prompt, m_launcher, *m_clock, m_folders, &m_printers});
    window->startUp();
    window->show();
    if (openPanel)
        QTest::mouseClick(child<QWidget>(*window, u"CommandOption(4)"_s), Qt::LeftButton);
    return window;
}

void PrintPanelTest::writePrinterFile(const QByteArray &bytes)
{
    QDir().mkpath(m_folders.config + u"/Mirelo"_s);
    QFile file(printerFile());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

void PrintPanelTest::print(Form1 &w, int sheet, int paper)
{
    child<QAbstractButton>(w, u"CommandPrt(%1)"_s.arg(sheet))->click();
    QMenu *menu = child<QMenu>(w, u"PrtPaperSize"_s);
    QAction *entry = menu->findChild<QAction *>(u"PrtMenu(%1)"_s.arg(paper));
    QVERIFY(entry && entry->isEnabled());
    menu->hide();
    entry->trigger();
}

void PrintPanelTest::printerListWhenThePanelOpens_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("defaultName");
    QTest::addColumn<QByteArray>("file"); // empty: no file
    QTest::addColumn<QString>("selected");
    QTest::addColumn<bool>("fileWritten");
    const QStringList two = {u"Office"_s, u"Label, 2"_s};
    QTest::newRow("the default printer, file untouched") << two << u"Office"_s << QByteArray() << u"Office"_s << false;
    QTest::newRow("remembered printer") << two << u"Office"_s << QByteArray("Label, 2\r\n\r\n\r\n\r\n\r\n")
                                        << u"Label, 2"_s << true;
    QTest::newRow("remembered PDF printer")
        << two << u"Office"_s << QByteArray("PDF\x83\x74\x83\x40\x83\x43\x83\x8b\r\n") << kPdf << true;
    QTest::newRow("remembered printer has gone") << two << u"Office"_s << QByteArray("Old\r\n") << u"Office"_s << false;
    QTest::newRow("no default: the first") << two << QString() << QByteArray() << u"Office"_s << false;
    QTest::newRow("only the PDF printer") << QStringList() << QString() << QByteArray() << kPdf << false;
}

void PrintPanelTest::printerListWhenThePanelOpens()
{
    QFETCH(QStringList, names);
    QFETCH(QString, defaultName);
    QFETCH(QByteArray, file);
    QFETCH(QString, selected);
    QFETCH(bool, fileWritten);
    m_printers.names = names;
    m_printers.defaultName = defaultName;
    if (!file.isEmpty())
        writePrinterFile(file);
    const QDateTime before = QFileInfo(printerFile()).lastModified();
    QTest::qWait(file.isEmpty() ? 0 : 20);

    auto w = start();

    auto *combo = child<QComboBox>(*w, u"ComboPrt"_s);
    QStringList listed;
    for (int i = 0; i < combo->count(); ++i)
        listed << combo->itemText(i);
    QCOMPARE(listed, names + QStringList{kPdf});
    QCOMPARE(combo->currentText(), selected);
    QVERIFY(m_prompt.shown.isEmpty());
    if (file.isEmpty())
        QCOMPARE(QFileInfo::exists(printerFile()), fileWritten);
    else
        QCOMPARE(QFileInfo(printerFile()).lastModified() != before, fileWritten);
}

void PrintPanelTest::noPrinterAtAllIsReported()
{
    m_printers.names.clear();
    m_folders.desktop.clear();
    auto w = start();
    QCOMPARE(child<QComboBox>(*w, u"ComboPrt"_s)->count(), 0);
    QCOMPARE(m_prompt.shown.size(), 1);
    QCOMPARE(m_prompt.shown[0].text, kNoPrinter);
    QCOMPARE(m_prompt.shown[0].title, u"Mirelo[Ombrelアプリ]"_s);
    QCOMPARE(m_prompt.shown[0].icon, BoxIcon::Error);
    // A job then stops at the same message.
    print(*w, 0, 0);
    QCOMPARE(m_prompt.shown.size(), 2);
    QCOMPARE(m_prompt.shown[1].text, kNoPrinter);
}

void PrintPanelTest::controlsAtTheirPlaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    QTest::newRow("print panel") << u"PicturePrt"_s << QRect(84, 105, 569, 385);
    QTest::newRow("title band") << u"LabelVVer(1)"_s << QRect(0, 0, 568, 48);
    QTest::newRow("close") << u"CommandOption(6)"_s << QRect(520, 0, 48, 48);
    QTest::newRow("note kind") << u"Combo1"_s << QRect(184, 64, 201, 32);
    QTest::newRow("year") << u"CommandPrt(3)"_s << QRect(16, 112, 129, 105);
    QTest::newRow("month") << u"CommandPrt(0)"_s << QRect(152, 112, 129, 105);
    QTest::newRow("week") << u"CommandPrt(1)"_s << QRect(288, 112, 129, 105);
    QTest::newRow("day") << u"CommandPrt(2)"_s << QRect(424, 112, 129, 105);
    QTest::newRow("first colour") << u"OptionC(0)"_s << QRect(200, 240, 25, 25);
    QTest::newRow("last colour") << u"OptionC(8)"_s << QRect(456, 240, 25, 25);
    QTest::newRow("holiday flag") << u"CheckstrData"_s << QRect(88, 280, 209, 17);
    QTest::newRow("separator") << u"Picture1(0)"_s << QRect(16, 304, 537, 4);
    QTest::newRow("printer list") << u"ComboPrt"_s << QRect(16, 336, 353, 27);
    QTest::newRow("position button") << u"CommandIchi"_s << QRect(384, 336, 169, 33);
    QTest::newRow("position panel") << u"PictureIchi"_s << QRect(212, 165, 313, 265);
    QTest::newRow("position close") << u"CommandOption(8)"_s << QRect(264, 0, 48, 48);
    QTest::newRow("first vertical") << u"TextT(0)"_s << QRect(168, 80, 57, 18);
    QTest::newRow("last horizontal") << u"TextL(3)"_s << QRect(232, 152, 57, 18);
    QTest::newRow("help") << u"LabelIchi"_s << QRect(40, 184, 238, 76);
}

void PrintPanelTest::controlsAtTheirPlaces()
{
    QFETCH(QString, name);
    QFETCH(QRect, place);
    auto w = start();
    QCOMPARE(w->size(), QSize(737, 595));
    QWidget *control = child<QWidget>(*w, name);
    QVERIFY(control);
    QCOMPARE(control->geometry(), place);
}

void PrintPanelTest::paperMenuFollowsTheSheet_data()
{
    QTest::addColumn<int>("sheet");
    QTest::addColumn<QList<bool>>("enabled");
    QTest::newRow("month") << 0 << QList<bool>{true, true, true, true};
    QTest::newRow("week") << 1 << QList<bool>{true, true, true, true};
    QTest::newRow("day") << 2 << QList<bool>{false, false, true, true};
    QTest::newRow("year") << 3 << QList<bool>{true, false, true, false};
}

void PrintPanelTest::paperMenuFollowsTheSheet()
{
    QFETCH(int, sheet);
    QFETCH(QList<bool>, enabled);
    auto w = start();
    // Another sheet first, so that every state is really set by the click.
    child<QAbstractButton>(*w, u"CommandPrt(%1)"_s.arg((sheet + 2) % 4))->click();
    child<QAbstractButton>(*w, u"CommandPrt(%1)"_s.arg(sheet))->click();
    auto *menu = child<QMenu>(*w, u"PrtPaperSize"_s);
    QVERIFY(menu->isVisible());
    const QStringList captions = {u"A4"_s, u"B5（ルーズリーフ）"_s, u"システム手帳（大サイズ）"_s,
                                  u"システム手帳（小）"_s};
    const QList<QAction *> actions = menu->actions();
    QCOMPARE(actions.size(), 4);
    for (int p = 0; p < 4; ++p) {
        QCOMPARE(actions[p]->objectName(), u"PrtMenu(%1)"_s.arg(p));
        QCOMPARE(actions[p]->text(), captions[p]);
        QCOMPARE(actions[p]->isEnabled(), enabled[p]);
    }
    // Closing the menu without a choice prints nothing.
    QTest::keyClick(menu, Qt::Key_Escape);
    QVERIFY(!menu->isVisible());
    QVERIFY(m_printers.jobs.isEmpty());
    QVERIFY(m_prompt.shown.isEmpty());
}

void PrintPanelTest::monthJobUsesThePanelsChoices()
{
    auto w = start();
    w->store().tables.ScheduleText[13] = u"会議"_s;
    w->store().tables.DiaryText[13] = u"晴れ"_s;
    child<QComboBox>(*w, u"Combo1"_s)->setCurrentIndex(1);
    child<QLineEdit>(*w, u"TextT(2)"_s)->setText(u"-2.5"_s);
    child<QLineEdit>(*w, u"TextL(2)"_s)->setText(u"1,5"_s);
    child<QAbstractButton>(*w, u"OptionC(6)"_s)->click();
    child<QCheckBox>(*w, u"CheckstrData"_s)->setChecked(false);

    print(*w, 0, 2);

    QCOMPARE(m_printers.jobs.size(), 1);
    const FakePrinters::Job &job = m_printers.jobs[0];
    QCOMPARE(job.printer, u"Office"_s);
    QCOMPARE(job.document, u"月間_2026年12月"_s);
    QCOMPARE(job.ops.last().kind, Op::EndJob);
    QVERIFY(m_prompt.shown.isEmpty());
    // The paper's offsets became the job's, the comma a point.
    QCOMPARE(child<QLineEdit>(*w, u"TextIchi(0)"_s)->text(), u"-2.5"_s);
    QCOMPARE(child<QLineEdit>(*w, u"TextIchi(1)"_s)->text(), u"1.5"_s);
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

void PrintPanelTest::userChoiceIsRemembered()
{
    auto w = start();
    auto *combo = child<QComboBox>(*w, u"ComboPrt"_s);
    QVERIFY(!QFileInfo::exists(printerFile()));
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(combo->currentText(), u"Label, 2"_s);
    const auto lines = TextFile::readLines(printerFile());
    QVERIFY(lines);
    QCOMPARE(*lines, (QStringList{u"Label, 2"_s, QString(), QString(), QString(), QString()}));

    // The choice takes effect with the next job.
    QCOMPARE(m_printers.jobs.size(), 0);
    print(*w, 0, 0);
    QCOMPARE(m_printers.jobs.size(), 1);
    QCOMPARE(m_printers.jobs[0].printer, u"Label, 2"_s);
}

void PrintPanelTest::everySheetPrints_data()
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
void PrintPanelTest::everySheetPrints()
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
void PrintPanelTest::yearJobComesBackToTheDay()
{
    auto w = start(QDate(2026, 3, 10));
    auto *schedule = child<QPlainTextEdit>(*w, u"Text1(0)"_s);
    schedule->setPlainText(u"三月の予定"_s);
    // March goes to disk; the job reads it back from there. May's note is still only in its pane.
    w->CurrentDate = QDate(2026, 5, 31);
    w->DrawMonth();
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
    QCOMPARE(w->CurrentDate, QDate(2026, 5, 31));
    QCOMPARE(schedule->toPlainText(), u"月末の締め"_s);
    QCOMPARE(w->store().MonthKey, u"202605"_s);
    QCOMPARE(child<QLabel>(*w, u"LabelTavoVmonth"_s)->text(), u"5月"_s);
    // Every month the walk left is on disk.
    for (int month = 1; month <= 12; ++month) {
        if (month != 5)
            QVERIFY2(QFileInfo::exists(m_folders.home + u"/Mirelo_Data/2026%1"_s.arg(month, 2, 10, QChar(u'0'))),
                     qPrintable(QString::number(month)));
    }
    QVERIFY(m_prompt.shown.isEmpty());
}

void PrintPanelTest::failedJobsAreReported_data()
{
    QTest::addColumn<QString>("refuseStart");
    QTest::addColumn<QString>("failAtEnd");
    QTest::addColumn<bool>("printerGone");
    QTest::addColumn<QString>("reason");
    QTest::newRow("refused at the start") << u"CUPS refuses"_s << QString() << false << u"CUPS refuses"_s;
    QTest::newRow("fails at the end") << QString() << u"lost connection"_s << false << u"lost connection"_s;
    QTest::newRow("printer has gone") << QString() << QString() << true << u"プリンタが見つかりません。"_s;
}

void PrintPanelTest::failedJobsAreReported()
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
    QCOMPARE(m_prompt.shown[0].text, u"プリンタ「Label, 2」で印刷できませんでした。\n"_s + reason);
    QCOMPARE(m_prompt.shown[0].icon, BoxIcon::Error);
    // Never on another printer than the one shown.
    for (const FakePrinters::Job &job : std::as_const(m_printers.jobs))
        QCOMPARE(job.printer, u"Label, 2"_s);
}

void PrintPanelTest::settingsDriveThePanel()
{
    QDir().mkpath(m_folders.config + u"/Mirelo"_s);
    const QString ini = m_folders.config + u"/Mirelo/tavo.ini"_s;
    QStringList lines = {u"1"_s,   u" 1 "_s, u" 1 "_s, u" 2 "_s, u"-1 "_s, u" 6 "_s, u"0"_s, u"1"_s,   u" 1 "_s,
                         u"1.5"_s, u"-2"_s,  u"0"_s,   u"0"_s,   u"3"_s,   u"0"_s,   u"0"_s, u"-0.5"_s};
    for (int i = 0; i < 8; ++i)
        lines << QString();
    QVERIFY(TextFile::writeLines(ini, lines));

    auto w = start();
    QVERIFY(child<QAbstractButton>(*w, u"OptionC(6)"_s)->isChecked());
    QVERIFY(!child<QCheckBox>(*w, u"CheckstrData"_s)->isChecked());
    QCOMPARE(child<QLineEdit>(*w, u"TextT(0)"_s)->text(), u"1.5"_s);
    QCOMPARE(child<QLineEdit>(*w, u"TextL(0)"_s)->text(), u"-2"_s);
    QCOMPARE(child<QLineEdit>(*w, u"TextT(2)"_s)->text(), u"3"_s);
    QCOMPARE(child<QLineEdit>(*w, u"TextL(3)"_s)->text(), u"-0.5"_s);
    QCOMPARE(child<QLineEdit>(*w, u"TextIchi(0)"_s)->text(), u"2"_s);
    QCOMPARE(child<QComboBox>(*w, u"Combo1"_s)->currentIndex(), 0);

    child<QAbstractButton>(*w, u"OptionC(1)"_s)->click();
    child<QCheckBox>(*w, u"CheckstrData"_s)->setChecked(true);
    child<QLineEdit>(*w, u"TextL(1)"_s)->setText(u"4,5mm"_s);
    w->close();

    const auto saved = TextFile::readLines(ini);
    QVERIFY(saved);
    QCOMPARE(saved->mid(3, 4), (QStringList{u" 2 "_s, u"-1 "_s, u" 1 "_s, u"1"_s}));
    QCOMPARE(saved->at(12), u"4.5"_s); // a decimal comma, as the printing reads it
    QCOMPARE(saved->at(16), u"-0.5"_s);
}

// The panel is made only when first opened; a run that never opens it writes its settings back as one that opened it
// and changed nothing.
void PrintPanelTest::unopenedPanelKeepsItsSettings()
{
    QDir().mkpath(m_folders.config + u"/Mirelo"_s);
    const QString ini = m_folders.config + u"/Mirelo/tavo.ini"_s;
    const QStringList lines = {u"1"_s,   u" 1 "_s, u" 1 "_s, u" 7 "_s, u"2 "_s, u" 2 "_s, u"1"_s, u"1"_s,   u" 1 "_s,
                               u"1.5"_s, u"-2"_s,  u"0"_s,   u"0"_s,   u"3"_s,  u"0,5"_s, u"0"_s, u"-0.5"_s};
    QStringList saved[2];
    for (const bool open : {false, true}) {
        QVERIFY(TextFile::writeLines(ini, lines));
        auto w = start(QDate(2026, 12, 13), open);
        w->close();
        const auto written = TextFile::readLines(ini);
        QVERIFY(written);
        saved[open] = *written;
    }
    QCOMPARE(saved[false], saved[true]);
    QVERIFY(m_prompt.shown.isEmpty());
}

// The print image shows the panel with the note kind focused; the close pictures hide their panels.
void PrintPanelTest::panelsOpenAndClose()
{
    auto w = start(QDate(2026, 12, 13), false);
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    for (const QString &name : {u"PicturePrt"_s, u"PictureIchi"_s}) {
        auto *panel = w->findChild<QWidget *>(name);
        QVERIFY(!panel || panel->isHidden());
    }
    // The print system is asked once the panel opens, not at start-up.
    QCOMPARE(m_printers.namesAsked, 0);
    QTest::mouseClick(child<QWidget>(*w, u"CommandOption(4)"_s), Qt::LeftButton);
    QWidget *printPanel = child<QWidget>(*w, u"PicturePrt"_s);
    QWidget *positionPanel = child<QWidget>(*w, u"PictureIchi"_s);
    QVERIFY(printPanel->isVisible() && positionPanel->isHidden());
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(*w, u"Combo1"_s));
    QCOMPARE(m_printers.namesAsked, 1);

    QTest::mouseClick(child<QWidget>(*w, u"CommandIchi"_s), Qt::LeftButton);
    QVERIFY(positionPanel->isVisible());
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(*w, u"TextT(0)"_s));
    QVERIFY(child<QLabel>(*w, u"LabelIchi"_s)->text().startsWith(u"システム手帳などで印刷ズレが発生する場合"_s));

    for (const auto &[image, mask, panel] : {std::tuple{u"CommandOption(8)"_s, u"ShapeCMask(2)"_s, positionPanel},
                                             std::tuple{u"CommandOption(6)"_s, u"ShapeCMask(1)"_s, printPanel}}) {
        auto *close = child<QLabel>(*w, image);
        QVERIFY(!close->pixmap().isNull());
        hover(close, QPoint(10, 10));
        QTRY_VERIFY(child<QWidget>(*w, mask)->isVisible());
        QCOMPARE(child<QWidget>(*w, mask)->geometry(), close->geometry());
        QTest::mouseClick(close, Qt::LeftButton);
        QVERIFY(panel->isHidden());
        QVERIFY(child<QWidget>(*w, mask)->isHidden());
    }
}

QTEST_MAIN(PrintPanelTest)
#include "PrintPanelTest.moc"
