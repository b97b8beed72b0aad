/*
 * Tests the calendar window's print panel through PrintPanelFixture, with fake printers, a
 * scripted prompt and temporary folders, all reset by init before each test. Each test starts the
 * window, finds controls by object name and drives them as the user would. It then checks the
 * printer list and the remembered printer file, the message shown when there is no printer,
 * control geometry, which paper entries the menu enables for each sheet, and how the panels open
 * and close. Jobs and prompts are read back from m_printers and m_prompt.
 */
#include "calendar/print/PrintPanelFixture.h"
#include "common/TextFile.h"
#include "support/PrinterFailures.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>

using namespace Qt::StringLiterals;

using Op = RecordingCanvas::Op;

namespace {

using PrinterFailures::kNoPrinter;
// The PDF entry is listed after the system's printers, as the comparison with names + kPdf
// expects.
const QString kPdf = u"PDFファイル"_s;

// Sends a button-less mouse move straight to the widget, so its hover handling runs without moving
// the real cursor.
void hover(QWidget *widget, const QPoint &pos)
{
    QMouseEvent move(QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

} // namespace

// The print panel itself: its controls, its printer list and its paper menu, opening and closing.
class PrintPanelTest : public QObject, protected PrintPanelFixture
{
    Q_OBJECT

private Q_SLOTS:
    void init() { resetFixture(); }
    void printerListWhenThePanelOpens_data();
    void printerListWhenThePanelOpens();
    void noPrinterAtAllIsReported();
    void controlsAtTheirPlaces_data();
    void controlsAtTheirPlaces();
    void paperMenuFollowsTheSheet_data();
    void paperMenuFollowsTheSheet();
    void userChoiceIsRemembered();
    void panelsOpenAndClose();
};

// Each row sets the system's printers and default, the remembered file's bytes, the entry expected
// to be selected, and whether opening the panel rewrites the file.
void PrintPanelTest::printerListWhenThePanelOpens_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("defaultName");
    QTest::addColumn<QByteArray>("file"); // empty: no file
    QTest::addColumn<QString>("selected");
    QTest::addColumn<bool>("fileWritten");
    const QStringList two = {u"Office"_s, u"Label, 2"_s};
    QTest::newRow("the default printer, file untouched") << two << u"Office"_s << QByteArray() << u"Office"_s << false;
    // The first line names the printer; when it is found it is selected and the file is written
    // again.
    QTest::newRow("remembered printer") << two << u"Office"_s << QByteArray("Label, 2\r\n\r\n\r\n\r\n\r\n")
                                        << u"Label, 2"_s << true;
    // The stored bytes select the PDF entry, and the file is rewritten as for any remembered
    // printer.
    QTest::newRow("remembered PDF printer")
        << two << u"Office"_s << QByteArray("PDF\x83\x74\x83\x40\x83\x43\x83\x8b\r\n") << kPdf << true;
    // An unknown name falls back to the default printer and leaves the file as it was.
    QTest::newRow("remembered printer has gone") << two << u"Office"_s << QByteArray("Old\r\n") << u"Office"_s << false;
    // With no default printer, the first one listed is selected.
    QTest::newRow("no default: the first") << two << QString() << QByteArray() << u"Office"_s << false;
    // With no system printer, the PDF entry alone is listed and selected, and no message is shown.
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
    // A file from long ago: one written again now has another time, however coarse the file system's clock.
    const QDateTime before(QDate(2001, 2, 3), QTime(4, 5, 6));
    if (!file.isEmpty()) {
        writePrinterFile(file);
        QFile written(printerFile());
        // setFileTime works on an open file, so the file is opened before its time is set back.
        QVERIFY(written.open(QIODevice::ReadWrite) && written.setFileTime(before, QFileDevice::FileModificationTime));
    }

    auto w = start();

    auto *combo = child<QComboBox>(*w, u"ComboPrt"_s);
    QStringList listed;
    for (int i = 0; i < combo->count(); ++i)
        listed << combo->itemText(i);
    QCOMPARE(listed, names + QStringList{kPdf});
    QCOMPARE(combo->currentText(), selected);
    QVERIFY(m_prompt.shown.isEmpty());
    // With no file to begin with, being written means the file now exists; otherwise it means its
    // time has moved.
    if (file.isEmpty())
        QCOMPARE(QFileInfo::exists(printerFile()), fileWritten);
    else
        QCOMPARE(QFileInfo(printerFile()).lastModified() != before, fileWritten);
}

void PrintPanelTest::noPrinterAtAllIsReported()
{
    m_printers.names.clear();
    // Clearing the desktop folder as well removes the PDF entry, so the list ends up empty.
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
    // QWidget::geometry is in the parent's coordinates, so controls inside a panel are placed
    // relative to that panel, not the window.
    QTest::newRow("print panel") << u"PicturePrt"_s << QRect(84, 105, 569, 385);
    QTest::newRow("title band") << u"LabelVVer(1)"_s << QRect(0, 0, 568, 48);
    QTest::newRow("close") << u"CommandOption(6)"_s << QRect(520, 0, 48, 48);
    QTest::newRow("note kind") << u"Combo1"_s << QRect(184, 64, 201, 32);
    // The year button comes first at x 16, then month, week and day, each 136 px further right.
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
    // Month and week sheets can use all four papers.
    QTest::newRow("month") << 0 << QList<bool>{true, true, true, true};
    QTest::newRow("week") << 1 << QList<bool>{true, true, true, true};
    // The day sheet can use only the two notebook papers.
    QTest::newRow("day") << 2 << QList<bool>{false, false, true, true};
    // The year sheet can use A4 and the large notebook.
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
    // No job and no message, so Escape cancels the print.
    QVERIFY(m_printers.jobs.isEmpty());
    QVERIFY(m_prompt.shown.isEmpty());
}

void PrintPanelTest::userChoiceIsRemembered()
{
    auto w = start();
    auto *combo = child<QComboBox>(*w, u"ComboPrt"_s);
    QVERIFY(!QFileInfo::exists(printerFile()));
    // Key_Down on the focused combo moves to the next entry, just as the user would choose it.
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(combo->currentText(), u"Label, 2"_s);
    const auto lines = TextFile::readLines(printerFile());
    QVERIFY(lines);
    // The file holds the chosen name followed by four empty lines.
    QCOMPARE(*lines, (QStringList{u"Label, 2"_s, QString(), QString(), QString(), QString()}));

    // The choice takes effect with the next job.
    QCOMPARE(m_printers.jobs.size(), 0);
    print(*w, 0, 0);
    QCOMPARE(m_printers.jobs.size(), 1);
    QCOMPARE(m_printers.jobs[0].printer, u"Label, 2"_s);
}

// The print image shows the panel with the note kind focused; the close pictures hide their panels.
void PrintPanelTest::panelsOpenAndClose()
{
    // The window is started without opening the print panel, so the state before the first open
    // can be checked.
    auto w = start(QDate(2026, 12, 13), false);
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    for (const QString &name : {u"PicturePrt"_s, u"PictureIchi"_s}) {
        // Either panel may not exist before the first open, so a null result counts as closed.
        auto *panel = w->findChild<QWidget *>(name); // not made yet, or hidden
        QVERIFY(!panel || panel->isHidden());
    }
    // The print system is asked once the panel opens, not at start-up.
    QCOMPARE(m_printers.namesAsked, 0);
    QTest::mouseClick(child<QWidget>(*w, u"CommandOption(4)"_s), Qt::LeftButton);
    QWidget *printPanel = child<QWidget>(*w, u"PicturePrt"_s);
    QWidget *positionPanel = child<QWidget>(*w, u"PictureIchi"_s);
    QVERIFY(printPanel->isVisible() && positionPanel->isHidden());
    // Opening the print panel gives focus to the note kind combo and queries the printer names
    // just once.
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(*w, u"Combo1"_s));
    QCOMPARE(m_printers.namesAsked, 1);

    QTest::mouseClick(child<QWidget>(*w, u"CommandIchi"_s), Qt::LeftButton);
    QVERIFY(positionPanel->isVisible());
    // The position panel gives focus to the first vertical offset field.
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(*w, u"TextT(0)"_s));
    QVERIFY(child<QLabel>(*w, u"LabelIchi"_s)->text().startsWith(u"システム手帳などで印刷ズレが発生する場合"_s));

    // The position panel is closed first, while the print panel that holds its button is still
    // shown.
    for (const auto &[image, mask, panel] : {std::tuple{u"CommandOption(8)"_s, u"ShapeCMask(2)"_s, positionPanel},
                                             std::tuple{u"CommandOption(6)"_s, u"ShapeCMask(1)"_s, printPanel}}) {
        auto *close = child<QLabel>(*w, image);
        QVERIFY(!close->pixmap().isNull());
        hover(close, QPoint(10, 10));
        // QTRY_VERIFY retries until the mask shows or its timeout ends, so the hover can take
        // effect after later event handling.
        QTRY_VERIFY(child<QWidget>(*w, mask)->isVisible());
        // The mask covers the close image exactly.
        QCOMPARE(child<QWidget>(*w, mask)->geometry(), close->geometry());
        QTest::mouseClick(close, Qt::LeftButton);
        QVERIFY(panel->isHidden());
        // Clicking the image hides both its panel and its mask.
        QVERIFY(child<QWidget>(*w, mask)->isHidden());
    }
}

QTEST_MAIN(PrintPanelTest)
#include "PrintPanelTest.moc"
