/*
 * Drives the sub-page editor's print dialog through a real SubPageWindow whose prompts, URL
 * launcher and printers are recording doubles, which init() resets before each test. Each test
 * opens the window on a page saved under a temporary folder tree and clicks the print control.
 * Through print(), it runs checks inside the modal dialog from a zero-delay timer that fires while
 * the dialog is open. Afterwards it reads the results back: the recorded jobs and their drawing
 * ops, the prompts shown, and the printer-name file the dialog writes under the config folder.
 */
#include "subpage/SubPagePrintDialog.h"
#include "common/TextFile.h"
#include "subpage/SubPageFile.h"
#include "subpage/SubPageWindow.h"
#include "support/ChildLookup.h"
#include "support/FakePrinters.h"
#include "support/PrinterFailures.h"
#include "support/TestDoubles.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

using Op = RecordingCanvas::Op;

namespace {

// The name the page is saved and opened under; each job carries it as its document name, and it is
// the first text drawn on page one.
const QString kName = u"2026年12月13日_--時--分_テスト"_s;
// The PDF printer's entry as the dialog lists it, after the system's printers.
const QString kPdf = u"PDFファイル"_s;
using PrinterFailures::kNoPrinter;

// Sends the press and release a user's click makes, at (5, 5) inside the widget; print() opens the
// dialog this way.
void release(QWidget *widget)
{
    QTest::mousePress(widget, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(widget, Qt::LeftButton, {}, QPoint(5, 5));
}

// Picks an entry with the keyboard, as the user does.
void choose(QComboBox *combo, const QString &text)
{
    // Focus first so the key clicks reach the combo; Home starts from the first entry, so the walk
    // does not depend on what was selected before.
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Home);
    // Stops on a match or at the last entry, so a text that is not listed leaves the last entry
    // selected rather than failing here.
    while (combo->currentText() != text && combo->currentIndex() < combo->count() - 1)
        QTest::keyClick(combo, Qt::Key_Down);
}

} // namespace

// The sub-page editor's print dialog and print, driven through the editor's window.
class SubPagePrintDialogTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void controlsAtTheirPlaces_data();
    void controlsAtTheirPlaces();
    void printerListAtFirstShowing_data();
    void printerListAtFirstShowing();
    void noPrinterAtAll();
    void copiesField_data();
    void copiesField();
    void printsTheChosenPrinterAndCopies();
    void cancelPrintsNothingYetSelectsThePrinter();
    void dialogKeepsItsStateForTheRun();
    void properties_data();
    void properties();
    void failedPrintIsReported_data();
    void failedPrintIsReported();

private:
    // Returns null when startUp on kName fails; the page is written first only when it differs
    // from a default SubPage.
    std::unique_ptr<SubPageWindow> open(const SubPage &page = {});
    // Clicks the print button; `inside` runs while the dialog is shown and must end it.
    void print(SubPageWindow &w, const std::function<void(SubPagePrintDialog &)> &inside);
    static void click(SubPagePrintDialog &dialog, const QString &name) { child<QPushButton>(dialog, name)->click(); }
    // The editor's own printer-name file, under the config folder passed to the window.
    QString printerFile() const { return m_dir->path() + u"/config/Mirelo/omprttavopage"_s; }
    void writePrinterFile(const QByteArray &bytes);

    // Made anew in each init(), so every test starts from an empty folder tree.
    std::unique_ptr<QTemporaryDir> m_dir;
    ScriptedPrompt m_prompt;
    RecordingLauncher m_launcher;
    // Holds both the fake system (names, default, answers and failures to inject) and what the
    // dialog did with it (jobs, settings shown).
    FakePrinters m_printers;
    // Where PDF files go; noPrinterAtAll clears it before open() so the PDF printer has nowhere to
    // write.
    QString m_desktop;
};

void SubPagePrintDialogTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // The window is given "/Mirelo" as a folder, and SubPageFile saves pages into the Sub folder,
    // so both must exist before open().
    for (const QString &folder : {u"/Mirelo"_s, u"/home/Mirelo_Data/Sub"_s})
        QDir().mkpath(m_dir->path() + folder);
    m_desktop = m_dir->path() + u"/desktop"_s;
    // Reset by assignment so prompts, launched URLs and jobs from the previous test are gone.
    m_prompt = ScriptedPrompt();
    m_launcher = RecordingLauncher();
    m_printers = FakePrinters();
    // A name with a comma and a space checks that the printer-name file and the list keep the
    // whole line as one name.
    m_printers.names = {u"Office"_s, u"Label, 2"_s};
    m_printers.defaultName = u"Office"_s;
}

void SubPagePrintDialogTest::cleanup()
{
    // A dialog left open by a failed check must not block the next test.
    if (QWidget *modal = QApplication::activeModalWidget())
        modal->hide();
}

std::unique_ptr<SubPageWindow> SubPagePrintDialogTest::open(const SubPage &page)
{
    // A default page is not saved, so the window starts up without a file under kName.
    if (page != SubPage())
        SubPageFile::save(m_dir->path() + u"/home/Mirelo_Data/Sub/"_s + kName, page);
    auto window = std::make_unique<SubPageWindow>(SubPageServices{
        m_prompt,
        m_launcher,
        {m_dir->path() + u"/Mirelo"_s, m_dir->path() + u"/home"_s, m_dir->path() + u"/config"_s, m_desktop},
        &m_printers});
    if (!window->startUp(kName))
        return nullptr;
    window->show();
    return window;
}

void SubPagePrintDialogTest::print(SubPageWindow &w, const std::function<void(SubPagePrintDialog &)> &inside)
{
    // Records whether the timer found a modal dialog; if the click opened none, inside never runs
    // and the check after release() fails.
    bool ran = false;
    // The check of ran after release() relies on this timer having fired by then, that is, on the
    // dialog being shown modally from the click.
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<SubPagePrintDialog *>(QApplication::activeModalWidget());
        ran = dialog != nullptr;
        if (!dialog)
            return;
        inside(*dialog);
        // A failed QVERIFY inside returns from the lambda early and can leave the dialog open;
        // rejecting it ends the dialog so release() returns and the failure is reported.
        if (dialog->isVisible()) {
            qWarning("the dialog was left open");
            dialog->reject();
        }
    });
    // "CommandOption(4)" is the window's print control.
    release(child<QWidget>(w, u"CommandOption(4)"_s));
    QVERIFY(ran);
}

void SubPagePrintDialogTest::writePrinterFile(const QByteArray &bytes)
{
    // init() makes only /Mirelo and the Sub folder, and QFile does not create folders.
    QDir().mkpath(m_dir->path() + u"/config/Mirelo"_s);
    QFile file(printerFile());
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Written as raw bytes, so rows can give CRLF lines and bytes in any encoding exactly as the
    // dialog will find them.
    file.write(bytes);
}

void SubPagePrintDialogTest::controlsAtTheirPlaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place"); // an empty size: the label sizes itself
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("points");
    QTest::newRow("LabelPrt(0)") << u"LabelPrt(0)"_s << QRect(64, 32, 0, 0) << u"プリンタ名"_s << 9.0;
    // "Office" is shown because init() makes it the default and no printer-name file exists.
    QTest::newRow("ComboPrt") << u"ComboPrt"_s << QRect(64, 48, 233, 27) << u"Office"_s << 14.25;
    QTest::newRow("LabelF(1)")
        << u"LabelF(1)"_s << QRect(24, 80, 230, 28)
        << u"フチなし印刷機能・フィットページ印刷機能はOFFにしておいて下さい（標準印刷にする）→"_s << 7.0;
    QTest::newRow("Command2") << u"Command2"_s << QRect(256, 80, 81, 25) << u"プロパティ"_s << 9.0;
    QTest::newRow("LabelPrt(1)") << u"LabelPrt(1)"_s << QRect(64, 128, 0, 0) << u"印刷部数"_s << 9.0;
    QTest::newRow("TextPrt") << u"TextPrt"_s << QRect(120, 128, 41, 28) << u"1"_s << 14.25;
    QTest::newRow("CommandC(0)") << u"CommandC(0)"_s << QRect(160, 128, 33, 14) << u"▲"_s << 6.0;
    QTest::newRow("CommandC(1)") << u"CommandC(1)"_s << QRect(160, 142, 33, 14) << u"▼"_s << 6.0;
    QTest::newRow("CommandPrt(0)") << u"CommandPrt(0)"_s << QRect(176, 168, 81, 33) << u"印刷開始"_s << 9.0;
    QTest::newRow("CommandPrt(1)") << u"CommandPrt(1)"_s << QRect(264, 168, 81, 33) << u"キャンセル"_s << 9.0;
}

// Twips divided by 15; the dialog itself is 361 × 214, captioned "印刷", of fixed size.
void SubPagePrintDialogTest::controlsAtTheirPlaces()
{
    QFETCH(QString, name);
    QFETCH(QRect, place);
    QFETCH(QString, text);
    QFETCH(double, points);
    auto w = open();
    print(*w, [&](SubPagePrintDialog &dialog) {
        QCOMPARE(dialog.windowTitle(), u"印刷"_s);
        QCOMPARE(dialog.size(), QSize(361, 214));
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        QVERIFY(!(dialog.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QWidget *control = child<QWidget>(dialog, name);
        QVERIFY(control);
        QCOMPARE(control->pos(), place.topLeft());
        // Rows with an empty size are labels, so only their position is checked.
        if (!place.size().isEmpty())
            QCOMPARE(control->size(), place.size());
        // Compared exactly, so sizes such as 14.25 and 7.0 must be set as given, not rounded.
        QCOMPARE(control->font().pointSizeF(), points);
        QString shown;
        if (auto *label = qobject_cast<QLabel *>(control))
            shown = label->text();
        else if (auto *button = qobject_cast<QPushButton *>(control))
            shown = button->text();
        else if (auto *combo = qobject_cast<QComboBox *>(control))
            shown = combo->currentText();
        else if (auto *edit = qobject_cast<QLineEdit *>(control))
            shown = edit->text();
        QCOMPARE(shown, text);
        // Being the default button, it is pressed by Return in the copies field; copiesField ends
        // each row that way.
        QVERIFY(child<QPushButton>(dialog, u"CommandPrt(0)"_s)->isDefault());
        // Nothing of the dialog's state is kept in hidden controls.
        for (const QWidget *each : dialog.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            QVERIFY2(!each->isHidden() || each->objectName().isEmpty(), qPrintable(each->objectName()));
        if (name == u"LabelF(1)"_s)
            QCOMPARE(control->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        // Each row rejects, so no job is printed.
        dialog.reject();
    });
}

void SubPagePrintDialogTest::printerListAtFirstShowing_data()
{
    // An empty value means no file at all, not an empty file.
    QTest::addColumn<QByteArray>("file"); // empty: no file
    QTest::addColumn<QString>("selected");
    const QStringList all = {u"Office"_s, u"Label, 2"_s, kPdf};
    QTest::newRow("no file: the default printer") << QByteArray() << u"Office"_s;
    // Five CRLF lines, of which only the first names a printer; the dialog writes the same
    // five-line shape back.
    QTest::newRow("remembered printer") << QByteArray("Label, 2\r\n\r\n\r\n\r\n\r\n") << u"Label, 2"_s;
    QTest::newRow("remembered PDF printer") << QByteArray("PDF\x83\x74\x83\x40\x83\x43\x83\x8b\r\n") << kPdf;
    // A remembered name that is no longer listed falls back to the system's default, and the
    // default is what is written back.
    QTest::newRow("remembered printer has gone") << QByteArray("Old\r\n\r\n\r\n\r\n\r\n") << u"Office"_s;
}

// The list holds the system's printers and the PDF printer; the remembered one, else the current one, is selected
// and written back to the editor's own printer-name file.
void SubPagePrintDialogTest::printerListAtFirstShowing()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, selected);
    if (!file.isEmpty())
        writePrinterFile(file);
    auto w = open();
    print(*w, [&](SubPagePrintDialog &dialog) {
        auto *combo = child<QComboBox>(dialog, u"ComboPrt"_s);
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        QCOMPARE(items, (QStringList{u"Office"_s, u"Label, 2"_s, kPdf}));
        QCOMPARE(combo->currentText(), selected);
        dialog.reject();
    });
    // Read after a reject, so the file is written by the time the dialog is dismissed, without
    // waiting for a print.
    const auto lines = TextFile::readLines(printerFile());
    QVERIFY(lines);
    QCOMPARE(*lines, (QStringList{selected, QString(), QString(), QString(), QString()}));
    // tavo's file is not the editor's.
    QVERIFY(!QFileInfo::exists(m_dir->path() + u"/config/Mirelo/omprttavo"_s));
    QVERIFY(m_prompt.shown.isEmpty());
}

void SubPagePrintDialogTest::noPrinterAtAll()
{
    m_printers.names.clear();
    m_printers.defaultName.clear();
    m_desktop.clear(); // nowhere for PDF files either
    auto w = open();
    print(*w, [](SubPagePrintDialog &dialog) {
        // With no system printer and no desktop folder, the list is empty, without even the PDF
        // entry.
        QCOMPARE(child<QComboBox>(dialog, u"ComboPrt"_s)->count(), 0);
        click(dialog, u"CommandPrt(0)"_s);
    });
    // Once when the dialog is made, once for the print that cannot go anywhere.
    QCOMPARE(m_prompt.shown.size(), 2);
    for (const MessageBoxText &box : std::as_const(m_prompt.shown)) {
        QCOMPARE(box.title, u"印刷"_s);
        QCOMPARE(box.text, kNoPrinter);
        QCOMPARE(box.icon, BoxIcon::Error);
    }
    QVERIFY(m_printers.jobs.isEmpty());
    // The second showing adds no prompt: the no-printer box came when the dialog was made, and a
    // cancel adds nothing.
    print(*w, [](SubPagePrintDialog &dialog) { dialog.reject(); });
    QCOMPARE(m_prompt.shown.size(), 2);
}

void SubPagePrintDialogTest::copiesField_data()
{
    QTest::addColumn<QString>("typed");
    // Each character is one click, in order, after any typing.
    QTest::addColumn<QString>("clicks"); // + for ▲, - for ▼
    QTest::addColumn<QString>("shown");  // when the dialog has closed
    QTest::addColumn<int>("pages");
    QTest::newRow("as it starts") << QString() << QString() << u"1"_s << 1;
    QTest::newRow("▲ twice") << QString() << u"++"_s << u"3"_s << 3;
    QTest::newRow("▼ lowers by one") << u"5"_s << u"-"_s << u"4"_s << 4;
    QTest::newRow("▼ stops at 1") << u"2"_s << u"---"_s << u"1"_s << 1;
    QTest::newRow("▲ stops at 999") << u"998"_s << u"++"_s << u"999"_s << 999;
    QTest::newRow("full-width digits") << u"３"_s << QString() << u"3"_s << 3;
    QTest::newRow("▲ on full-width digits") << u"１２"_s << u"+"_s << u"13"_s << 13;
    // Zero, negatives and text that does not start with a digit all show as 1 once the dialog
    // closes.
    QTest::newRow("zero") << u"0"_s << QString() << u"1"_s << 1;
    QTest::newRow("negative") << u"-4"_s << QString() << u"1"_s << 1;
    QTest::newRow("not a number") << u"abc"_s << QString() << u"1"_s << 1;
    // "\b" marks a row that clears the field instead of typing into it.
    QTest::newRow("empty") << u"\b"_s << QString() << u"1"_s << 1;
    // Text after the leading digits is left as typed, while the digits alone set the count: 2
    // copies.
    QTest::newRow("number and more") << u"2枚"_s << QString() << u"2枚"_s << 2;
    // The field keeps at most three characters, so "12345" becomes "123", and ▲ from "998" stops
    // at "999".
    QTest::newRow("at most three characters") << u"12345"_s << QString() << u"123"_s << 123;
    // Only the part before the line break is kept.
    QTest::newRow("a pasted line break") << u"4\n5"_s << QString() << u"4"_s << 4;
}

// The copies field as typed and clicked; what it shows when the dialog closes is what prints.
void SubPagePrintDialogTest::copiesField()
{
    QFETCH(QString, typed);
    QFETCH(QString, clicks);
    QFETCH(QString, shown);
    QFETCH(int, pages);
    auto w = open();
    print(*w, [&](SubPagePrintDialog &dialog) {
        QLineEdit *field = dialog.copiesBox();
        QVERIFY(field->isEnabled());
        QVERIFY(child<QPushButton>(dialog, u"CommandC(0)"_s)->isEnabled());
        if (typed == u"\b"_s) {
            field->clear();
        } else if (!typed.isEmpty()) {
            // Selecting all first replaces the starting "1", and insert() goes through the field's
            // own length limit as a paste would.
            field->selectAll();
            field->insert(typed);
        }
        for (QChar c : clicks) {
            click(dialog, c == u'+' ? u"CommandC(0)"_s : u"CommandC(1)"_s);
            // After each arrow click, the focus is back in the field.
            QCOMPARE(dialog.focusWidget(), field);
        }
        // Return presses the default 印刷開始 button, so the dialog closes by printing and one job is
        // recorded.
        QTest::keyClick(field, Qt::Key_Return);
    });
    // TextPrt is looked up from the window, since the dialog is made as its child.
    QCOMPARE(child<QLineEdit>(*w, u"TextPrt"_s)->text(), shown);
    QCOMPARE(m_printers.jobs.size(), 1);
    int breaks = 0;
    for (const Op &op : std::as_const(m_printers.jobs[0].ops))
        breaks += op.kind == Op::NewPage ? 1 : 0;
    // Copies are one job with a NewPage op between pages, so 3 copies give 2 breaks.
    QCOMPARE(breaks + 1, pages);
}

// The page on the printer shown, as often as asked, with the persons by their display names.
void SubPagePrintDialogTest::printsTheChosenPrinterAndCopies()
{
    SubPage page;
    // Only the part before the bracket is drawn, here "山田太郎 " with one trailing space, and a name
    // with no bracket is drawn whole.
    page.persons = {u"山田太郎   [会社:営業部]"_s, u"佐藤花子   [友人:]"_s, u"名前だけの人"_s};
    page.text = u"一行目\n二行目"_s;
    auto w = open(page);
    print(*w, [](SubPagePrintDialog &dialog) {
        auto *combo = child<QComboBox>(dialog, u"ComboPrt"_s);
        choose(combo, u"Label, 2"_s);
        QCOMPARE(combo->currentText(), u"Label, 2"_s);
        dialog.copiesBox()->setText(u"3"_s);
        click(dialog, u"CommandPrt(0)"_s);
    });

    QVERIFY(m_prompt.shown.isEmpty());
    QCOMPARE(m_printers.jobs.size(), 1);
    const FakePrinters::Job &job = m_printers.jobs[0];
    QCOMPARE(job.printer, u"Label, 2"_s);
    QCOMPARE(job.document, kName);
    QCOMPARE(job.ops.last().kind, Op::EndJob);
    QStringList pageOne;
    int breaks = 0;
    for (const Op &op : job.ops) {
        breaks += op.kind == Op::NewPage ? 1 : 0;
        // Only page 0's texts are gathered, so the copies' repeats are not counted.
        if (op.kind == Op::Text && op.page == 0)
            pageOne << op.text;
    }
    QCOMPARE(breaks, 2);
    // " , " is drawn as its own text between the names of a row.
    QCOMPARE(pageOne, (QStringList{kName, u"一行目"_s, u"二行目"_s, u"<関係者リスト>"_s, u"山田太郎 "_s, u" , "_s,
                                   u"佐藤花子 "_s, u" , "_s, u"名前だけの人"_s}));
    const auto lines = TextFile::readLines(printerFile());
    QVERIFY(lines);
    QCOMPARE(lines->first(), u"Label, 2"_s);
}

void SubPagePrintDialogTest::cancelPrintsNothingYetSelectsThePrinter()
{
    auto w = open();
    // Esc and the close box cancel like the button.
    for (const QString &how : {u"button"_s, u"escape"_s, u"close box"_s}) {
        print(*w, [&](SubPagePrintDialog &dialog) {
            auto *combo = child<QComboBox>(dialog, u"ComboPrt"_s);
            // Flips the selection every round: Office to "Label, 2", back, then to "Label, 2"
            // again.
            combo->setCurrentIndex(combo->currentIndex() == 0 ? 1 : 0);
            if (how == u"button"_s)
                click(dialog, u"CommandPrt(1)"_s);
            else if (how == u"escape"_s)
                QTest::keyClick(&dialog, Qt::Key_Escape);
            else
                dialog.close();
        });
        // After each kind of cancel, the dialog reports that no print was chosen.
        QVERIFY(!child<SubPagePrintDialog>(*w, u"FormPrt"_s)->printChosen());
    }
    QVERIFY(m_printers.jobs.isEmpty());
    // The third cancel left "Label, 2" shown; it became the current printer even so.
    auto *made = child<SubPagePrintDialog>(*w, u"FormPrt"_s);
    QCOMPARE(made->shownPrinter(), u"Label, 2"_s);
    child<QLineEdit>(*w, u"TextPrt"_s)->setText(u"1"_s);
    // Accepting without changes prints on the printer the last cancel left shown.
    print(*w, [](SubPagePrintDialog &dialog) { dialog.accept(); });
    QCOMPARE(m_printers.jobs.size(), 1);
    QCOMPARE(m_printers.jobs[0].printer, u"Label, 2"_s);
    QVERIFY(made->printChosen());
}

// Made once: printer and copies stay for the next print, and the printer-name file is read only the first time.
void SubPagePrintDialogTest::dialogKeepsItsStateForTheRun()
{
    auto w = open();
    print(*w, [](SubPagePrintDialog &dialog) {
        // Index 2 is the PDF entry, after the two system printers.
        child<QComboBox>(dialog, u"ComboPrt"_s)->setCurrentIndex(2);
        dialog.copiesBox()->setText(u"2"_s);
        dialog.accept();
    });
    // Written between the prints: a dialog that read the file again would show Office on the
    // second showing instead of the PDF printer.
    writePrinterFile("Office\r\n\r\n\r\n\r\n\r\n");
    print(*w, [&](SubPagePrintDialog &dialog) {
        QCOMPARE(child<QComboBox>(dialog, u"ComboPrt"_s)->currentText(), kPdf);
        QCOMPARE(dialog.copiesBox()->text(), u"2"_s);
        dialog.reject();
    });
    QCOMPARE(w->findChildren<SubPagePrintDialog *>().size(), 1);
}

void SubPagePrintDialogTest::properties_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("answer"); // the printer the user leaves the settings with; empty: cancelled
    QTest::addColumn<QString>("printedOn");
    QTest::newRow("set up and kept") << u"Office"_s << u"Office"_s << u"Office"_s;
    // No propertiesAnswer is set here, so the settings come back cancelled and the shown printer
    // stays.
    QTest::newRow("cancelled") << u"Label, 2"_s << QString() << u"Label, 2"_s;
    // The user leaves the settings on another printer; the combo follows, and so do the job and
    // the printer-name file.
    QTest::newRow("left with another printer") << u"Office"_s << u"Label, 2"_s << u"Label, 2"_s;
}

// "プロパティ" opens the system's settings of the printer shown; the job goes where the user left them.
void SubPagePrintDialogTest::properties()
{
    QFETCH(QString, shown);
    QFETCH(QString, answer);
    QFETCH(QString, printedOn);
    if (!answer.isEmpty())
        m_printers.propertiesAnswer = answer;
    auto w = open();
    print(*w, [&](SubPagePrintDialog &dialog) {
        auto *combo = child<QComboBox>(dialog, u"ComboPrt"_s);
        choose(combo, shown);
        click(dialog, u"Command2"_s);
        QCOMPARE(combo->currentText(), printedOn);
        dialog.accept();
    });
    // The settings open once, for the printer shown when the button was clicked.
    QCOMPARE(m_printers.propertiesShown, QStringList{shown});
    QCOMPARE(m_printers.jobs.size(), 1);
    QCOMPARE(m_printers.jobs[0].printer, printedOn);
    QCOMPARE(TextFile::readLines(printerFile())->first(), printedOn);
    QVERIFY(m_prompt.shown.isEmpty());
}

void SubPagePrintDialogTest::failedPrintIsReported_data()
{
    // Each row gives refuseStart, failAtEnd, printerGone and reason, fetched below.
    PrinterFailures::addRows();
}

// A print that does not get through says so, naming the printer, and never goes to another printer.
void SubPagePrintDialogTest::failedPrintIsReported()
{
    QFETCH(QString, refuseStart);
    QFETCH(QString, failAtEnd);
    QFETCH(bool, printerGone);
    QFETCH(QString, reason);
    m_printers.refuseStart = refuseStart;
    m_printers.failAtEnd = failAtEnd;
    auto w = open();
    print(*w, [&](SubPagePrintDialog &dialog) {
        choose(child<QComboBox>(dialog, u"ComboPrt"_s), u"Label, 2"_s);
        // Removed after it was chosen but before accept, so the printer vanishes between choosing
        // and printing.
        if (printerGone)
            m_printers.names.removeAll(u"Label, 2"_s);
        dialog.accept();
    });
    QCOMPARE(m_prompt.shown.size(), 1);
    QCOMPARE(m_prompt.shown[0].title, u"印刷"_s);
    QCOMPARE(m_prompt.shown[0].text, PrinterFailures::message(u"Label, 2"_s, reason));
    QCOMPARE(m_prompt.shown[0].icon, BoxIcon::Error);
    // Any job that was recorded went to the chosen printer; none fell back to Office or the PDF
    // printer.
    for (const FakePrinters::Job &job : std::as_const(m_printers.jobs))
        QCOMPARE(job.printer, u"Label, 2"_s);
}

// QTEST_MAIN, not the appless form, since the window and dialog need a QApplication.
QTEST_MAIN(SubPagePrintDialogTest)
#include "SubPagePrintDialogTest.moc"
