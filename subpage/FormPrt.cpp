/*
 * Builds a fixed-size modal print dialog with a printer combo, a properties button, a copies field
 * with up and down arrows, and print and cancel buttons. On construction, Load picks the printer
 * to show from the remembered name file or PrinterChoice's current one. The choice is written back
 * to that file whenever the user picks a printer or leaves the properties dialog on another one.
 * Accepting or rejecting runs ClosePrintDialog, which records "0" or "1" in a hidden label for
 * result(), tidies the copies text and makes the shown printer PrinterChoice's current one.
 */
#include "subpage/FormPrt.h"

#include "calendar/print/PdfPrinter.h"
#include "calendar/print/PrinterChoice.h"
#include "common/PrinterNameFile.h"
#include "platform/Fonts.h"
#include "platform/Prompt.h"
#include "platform/SingleLine.h"
#include "platform/Twips.h"
#include "subpage/PrintCopies.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

using namespace Qt::StringLiterals;
using Twips::px;

namespace {

const QString kCaption = u"印刷"_s;
const QString kNoPrinter = u"プリンタが接続されていないか、プリンタドライバがインストールされていません"_s;

QFont pGothic(double points)
{
    QFont font(QString::fromLatin1(Fonts::kPGothic));
    font.setPointSizeF(points);
    return font;
}

} // namespace

FormPrt::FormPrt(PrinterChoice &choice, Prompt &prompt, const QString &printerNameFile, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_choice(choice), m_prompt(prompt), m_printerNameFile(printerNameFile)
{
    setObjectName(u"FormPrt"_s);
    setWindowTitle(kCaption);
    setModal(true);
    setFont(pGothic(9));
    setFixedSize(px(5415), px(3210));
    build();
    // The dialog is centred on the parent's screen, or on the primary screen when there is no
    // parent; with neither screen it stays where Qt places it.
    if (const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Load runs after build because it fills m_comboPrt.
    Load();
}

void FormPrt::build()
{
    const auto label = [this](const QString &name, const QString &text, int left, int top) {
        auto *made = new QLabel(text, this);
        made->setObjectName(name);
        made->move(px(left), px(top));
        made->adjustSize();
        return made;
    };
    label(u"LabelPrt(0)"_s, u"プリンタ名"_s, 960, 480);

    m_comboPrt = new QComboBox(this);
    m_comboPrt->setObjectName(u"ComboPrt"_s);
    m_comboPrt->setGeometry(px(960), px(720), px(3495), px(405));
    m_comboPrt->setFont(pGothic(14.25));
    // activated fires only on the user's pick, so Load and showProperties call SavePrinterChoice
    // themselves after changing the index.
    connect(m_comboPrt, &QComboBox::activated, this, &FormPrt::SavePrinterChoice);

    auto *notice =
        new QLabel(u"フチなし印刷機能・フィットページ印刷機能はOFFにしておいて下さい（標準印刷にする）→"_s, this);
    notice->setObjectName(u"LabelF(1)"_s);
    notice->setGeometry(px(360), px(1200), px(3450), px(420));
    notice->setWordWrap(true);
    notice->setFont(pGothic(7));
    QPalette red = notice->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    notice->setPalette(red);
    notice->setAutoFillBackground(false);

    auto *properties = new QPushButton(u"プロパティ"_s, this);
    properties->setObjectName(u"Command2"_s);
    properties->setGeometry(px(3840), px(1200), px(1215), px(375));
    properties->setAutoDefault(false);
    connect(properties, &QPushButton::clicked, this, &FormPrt::showProperties);

    label(u"LabelPrt(1)"_s, u"印刷部数"_s, 960, 1920);
    m_textPrt = new QLineEdit(u"1"_s, this);
    m_textPrt->setObjectName(u"TextPrt"_s);
    m_textPrt->setGeometry(px(1800), px(1920), px(615), px(420));
    m_textPrt->setFont(pGothic(14.25));
    // Three characters are enough for PrintCopies::kMost, 999.
    m_textPrt->setMaxLength(3);
    SingleLine::keepFirstLine(m_textPrt);

    const QString arrows[2] = {u"▲"_s, u"▼"_s};
    for (int i = 0; i < 2; ++i) {
        m_commandC[i] = new QPushButton(arrows[i], this);
        m_commandC[i]->setObjectName(u"CommandC(%1)"_s.arg(i));
        m_commandC[i]->setGeometry(px(2400), px(1920 + 210 * i), px(495), px(210));
        m_commandC[i]->setFont(pGothic(6));
        m_commandC[i]->setAutoDefault(false);
        // Without focus, a click leaves the caret in the copies field, and stepCopies also hands
        // focus back there.
        m_commandC[i]->setFocusPolicy(Qt::NoFocus);
        connect(m_commandC[i], &QPushButton::clicked, this, [this, i] { stepCopies(i == 0 ? 1 : -1); });
    }

    const QString captions[2] = {u"印刷開始"_s, u"キャンセル"_s};
    for (int i = 0; i < 2; ++i) {
        auto *button = new QPushButton(captions[i], this);
        button->setObjectName(u"CommandPrt(%1)"_s.arg(i));
        button->setGeometry(px(2640 + 1320 * i), px(2520), px(1215), px(495));
        button->setAutoDefault(false);
        // Print start is the default button, so Enter in the dialog accepts.
        button->setDefault(i == 0);
        connect(button, &QPushButton::clicked, this, i == 0 ? &FormPrt::accept : &FormPrt::reject);
    }

    m_labelBool = new QLabel(this);
    m_labelBool->setObjectName(u"LabelBool"_s);
    m_labelBool->hide();
}

void FormPrt::Load()
{
    const QStringList names = m_choice.printerNames();
    // PrinterChoice gets the default among the listed names only while it has no current printer.
    if (m_choice.current().isEmpty())
        m_choice.setCurrent(m_choice.defaultPrinter(names));
    QString name = m_choice.current();
    // A remembered name wins over the current one, but only while it is still in the list.
    if (const std::optional<QString> remembered = PrinterNameFile::read(m_printerNameFile))
        name = *remembered;
    m_comboPrt->addItems(names);
    if (!names.contains(name))
        name = m_choice.current();
    // With no printers the combo stays empty and the name file is not written.
    if (names.isEmpty()) {
        m_prompt.tell(kCaption, kNoPrinter, BoxIcon::Error);
        return;
    }
    m_comboPrt->setCurrentIndex(int(names.indexOf(name)));
    // The name file is written back so it matches the combo, even when the remembered name was
    // dropped.
    SavePrinterChoice();
}

void FormPrt::SavePrinterChoice()
{
    QString error;
    if (!PrinterNameFile::write(m_printerNameFile, m_comboPrt->currentText(), &error))
        m_prompt.tell(kCaption, error, BoxIcon::Error);
}

void FormPrt::showEvent(QShowEvent *event)
{
    // The arrows follow the copies field's enabled state, which can be changed from outside
    // through TextPrt().
    for (QPushButton *button : m_commandC)
        button->setEnabled(m_textPrt->isEnabled());
    QDialog::showEvent(event);
}

void FormPrt::showProperties()
{
    const QString shown = m_comboPrt->currentText();
    if (shown.isEmpty())
        return;
    // The PDF entry has no system settings dialog.
    if (shown == PdfPrinter::kName) {
        m_prompt.tell(kCaption, u"PDFファイルには設定する項目がありません"_s, BoxIcon::Information);
        return;
    }
    // The user may leave the settings with another printer; the job then goes there.
    const std::optional<QString> chosen = m_choice.showProperties(shown, this);
    if (!chosen || *chosen == shown)
        return;
    // When the printer the user left with is not in the combo, the one shown stays.
    if (const int index = m_comboPrt->findText(*chosen, Qt::MatchExactly); index >= 0) {
        m_comboPrt->setCurrentIndex(index);
        SavePrinterChoice();
    }
}

void FormPrt::stepCopies(int delta)
{
    m_textPrt->setText(PrintCopies::Step(m_textPrt->text(), delta));
    m_textPrt->setFocus();
}

void FormPrt::ClosePrintDialog(int result)
{
    m_labelBool->setText(QString::number(result));
    m_textPrt->setText(PrintCopies::Normalised(m_textPrt->text()));
    const QString shown = m_comboPrt->currentText();
    // An empty combo leaves PrinterChoice's current printer as it is.
    if (m_choice.current() != shown && !shown.isEmpty())
        m_choice.SelectPrinter(shown);
    // Any result other than 0 counts as rejected.
    done(result == 0 ? QDialog::Accepted : QDialog::Rejected);
}

QString FormPrt::result() const
{
    return m_labelBool->text();
}

QString FormPrt::shownPrinter() const
{
    return m_comboPrt->currentText();
}
