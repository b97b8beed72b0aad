/*
 * Builds the fixed-size modal print dialog, fills its printer list through PrinterChoice and
 * writes each printer shown back to the printer-name file. The list opens on the name that
 * PrinterNameFile::readListed returns, or else on the current printer, which is first set to the
 * default when it is empty. The properties button may switch to another printer, and the arrow
 * buttons step the copies count. finish records the outcome, normalises the copies and makes the
 * shown printer current before it closes the dialog. The caller then reads printChosen,
 * shownPrinter and copiesBox.
 */
#include "subpage/SubPagePrintDialog.h"

#include "platform/Fonts.h"
#include "platform/Prompt.h"
#include "platform/SingleLine.h"
#include "platform/Twips.h"
#include "printing/PdfPrinter.h"
#include "printing/PrintFailure.h"
#include "printing/PrinterChoice.h"
#include "printing/PrinterNameFile.h"
#include "subpage/PrintCopies.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

using namespace Qt::StringLiterals;
using Twips::px;

const QString SubPagePrintDialog::kCaption = u"印刷"_s;

SubPagePrintDialog::SubPagePrintDialog(PrinterChoice &choice, Prompt &prompt, const QString &printerNameFile,
                                       QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_choice(choice), m_prompt(prompt), m_printerNameFile(printerNameFile)
{
    setObjectName(u"FormPrt"_s);
    setWindowTitle(kCaption);
    setModal(true);
    setFont(Fonts::pGothic(9));
    // All positions and sizes in this file are written in the units that px turns into pixels, and
    // the fixed size keeps build's absolute geometry in place.
    setFixedSize(px(5415), px(3210));
    build();
    // The dialog is centred on its parent's screen, or on the primary screen when it has no
    // parent, and stays where it is when no screen is found.
    if (const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // This runs last because it needs the combo box from build, and it may already show a box
    // about there being no printer.
    fillPrinterList();
}

void SubPagePrintDialog::build()
{
    // Places a named label at the given position and sizes it to its text.
    const auto label = [this](const QString &name, const QString &text, int left, int top) {
        auto *made = new QLabel(text, this);
        made->setObjectName(name);
        made->move(px(left), px(top));
        made->adjustSize();
        return made;
    };
    QLabel *printerCaption = label(u"LabelPrt(0)"_s, u"プリンタ名"_s, 960, 480);

    m_printerList = new QComboBox(this);
    m_printerList->setObjectName(u"ComboPrt"_s);
    m_printerList->setGeometry(px(960), px(720), px(3495), px(405));
    m_printerList->setFont(Fonts::pGothic(14.25));
    // activated is emitted only for a choice the user makes, so code that calls setCurrentIndex
    // must call savePrinterChoice itself.
    connect(m_printerList, &QComboBox::activated, this, &SubPagePrintDialog::savePrinterChoice);
    m_printerList->setAccessibleName(printerCaption->text());
    printerCaption->setBuddy(m_printerList);

    auto *notice =
        new QLabel(u"フチなし印刷機能・フィットページ印刷機能はOFFにしておいて下さい（標準印刷にする）→"_s, this);
    notice->setObjectName(u"LabelF(1)"_s);
    notice->setGeometry(px(360), px(1200), px(3450), px(420));
    notice->setWordWrap(true);
    notice->setFont(Fonts::pGothic(7));
    QPalette red = notice->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    notice->setPalette(red);
    notice->setAutoFillBackground(false);

    auto *properties = new QPushButton(u"プロパティ"_s, this);
    properties->setObjectName(u"Command2"_s);
    properties->setGeometry(px(3840), px(1200), px(1215), px(375));
    // A button that is not auto-default does not take over Enter when it has focus, so Enter keeps
    // going to the print button set as default below.
    properties->setAutoDefault(false);
    connect(properties, &QPushButton::clicked, this, &SubPagePrintDialog::showProperties);

    QLabel *copiesCaption = label(u"LabelPrt(1)"_s, u"印刷部数"_s, 960, 1920);
    m_copiesBox = new QLineEdit(u"1"_s, this);
    m_copiesBox->setObjectName(u"TextPrt"_s);
    m_copiesBox->setGeometry(px(1800), px(1920), px(615), px(420));
    m_copiesBox->setFont(Fonts::pGothic(14.25));
    // Three characters hold every count up to 999.
    m_copiesBox->setMaxLength(3);
    m_copiesBox->setAccessibleName(copiesCaption->text());
    m_copiesBox->setAccessibleDescription(u"1から999まで"_s);
    copiesCaption->setBuddy(m_copiesBox);
    SingleLine::keepFirstLine(m_copiesBox);

    const QString arrows[2] = {u"▲"_s, u"▼"_s};
    for (int step = 0; step < 2; ++step) {
        QPushButton *button = new QPushButton(arrows[step], this);
        button->setObjectName(u"CommandC(%1)"_s.arg(step));
        // The two arrows stack at 1920 and 2130, each 210 high, so together they match the copies
        // box's height of 420.
        button->setGeometry(px(2400), px(1920 + 210 * step), px(495), px(210));
        button->setFont(Fonts::pGothic(6));
        button->setAutoDefault(false);
        // Without focus, a click on an arrow leaves the typing in the copies box.
        button->setFocusPolicy(Qt::NoFocus);
        // Step 0 is ▲ and adds one, step 1 is ▼ and takes one away.
        connect(button, &QPushButton::clicked, this, [this, step] { stepCopies(step == 0 ? 1 : -1); });
        m_copiesSteps[step] = button;
    }

    const QString captions[2] = {u"印刷開始"_s, u"キャンセル"_s};
    for (int index = 0; index < 2; ++index) {
        auto *button = new QPushButton(captions[index], this);
        button->setObjectName(u"CommandPrt(%1)"_s.arg(index));
        button->setGeometry(px(2640 + 1320 * index), px(2520), px(1215), px(495));
        button->setAutoDefault(false);
        button->setDefault(index == 0);
        // accept and reject are overridden to call finish, so Esc and the close button also end
        // through finish(false).
        connect(button, &QPushButton::clicked, this,
                index == 0 ? &SubPagePrintDialog::accept : &SubPagePrintDialog::reject);
    }
}

void SubPagePrintDialog::fillPrinterList()
{
    const QStringList names = m_choice.printerNames();
    // The default printer is chosen only when nothing is current yet, as at the first showing in a
    // run.
    if (m_choice.current().isEmpty())
        m_choice.setCurrent(m_choice.defaultPrinter(names));
    const QString name = PrinterNameFile::readListed(m_printerNameFile, names).value_or(m_choice.current());
    m_printerList->addItems(names);
    // The items are added first, so an empty list stays empty, and the function returns before
    // anything is written to the name file.
    if (names.isEmpty()) {
        PrintFailure::reportNoPrinter(m_prompt, kCaption);
        return;
    }
    // indexOf gives -1 for a name that is not listed, and that index leaves no item selected.
    m_printerList->setCurrentIndex(static_cast<int>(names.indexOf(name))); // a combo box counts in int
    // The name shown is written at once, so the file matches what the dialog opens with.
    savePrinterChoice();
}

void SubPagePrintDialog::savePrinterChoice()
{
    QString error;
    // A failed write is only reported, and the list keeps the choice.
    if (!PrinterNameFile::write(m_printerNameFile, m_printerList->currentText(), &error))
        m_prompt.tell(kCaption, error, BoxIcon::Error);
}

void SubPagePrintDialog::showEvent(QShowEvent *event)
{
    // The caller may enable or disable the copies box between showings, so the arrows copy its
    // state each time the dialog shows.
    for (QPushButton *button : m_copiesSteps)
        button->setEnabled(m_copiesBox->isEnabled());
    QDialog::showEvent(event);
}

void SubPagePrintDialog::showProperties()
{
    const QString shown = m_printerList->currentText();
    // The text is empty when there are no printers.
    if (shown.isEmpty())
        return;
    // The PDF printer has no settings dialog to open.
    if (shown == PdfPrinter::kName) {
        m_prompt.tell(kCaption, u"PDFファイルには設定する項目がありません"_s, BoxIcon::Information);
        return;
    }
    // The user may leave the settings with another printer; the job then goes there.
    const std::optional<QString> chosen = m_choice.showProperties(shown, this);
    // Nothing changes when the settings return no printer or the same one.
    if (!chosen || *chosen == shown)
        return;
    // A returned printer that is not in the list is ignored.
    if (const int index = m_printerList->findText(*chosen, Qt::MatchExactly); index >= 0) {
        m_printerList->setCurrentIndex(index);
        savePrinterChoice();
    }
}

void SubPagePrintDialog::stepCopies(int delta)
{
    m_copiesBox->setText(PrintCopies::step(m_copiesBox->text(), delta));
    // Focus goes back to the box so the user can keep typing.
    m_copiesBox->setFocus();
}

void SubPagePrintDialog::finish(bool print)
{
    m_printChosen = print;
    // The copies text is normalised whichever button ended the showing, so the next showing starts
    // from a valid count.
    m_copiesBox->setText(PrintCopies::normalised(m_copiesBox->text()));
    const QString shown = m_printerList->currentText();
    // With an empty list the current printer is left as it was.
    if (m_choice.current() != shown && !shown.isEmpty())
        m_choice.selectPrinter(shown);
    // done closes the dialog without calling accept or reject again, so finish does not run twice.
    done(print ? QDialog::Accepted : QDialog::Rejected);
}

QString SubPagePrintDialog::shownPrinter() const
{
    return m_printerList->currentText();
}
