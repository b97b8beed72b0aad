#include "subpage/SubPagePrinter.h"

#include "calendar/print/PrintCanvas.h"
#include "calendar/print/PrinterSystem.h"
#include "calendar/print/SubPageSheet.h"
#include "common/PrinterNameFile.h"
#include "platform/Prompt.h"
#include "subpage/FormPrt.h"
#include "subpage/PersonText.h"
#include "subpage/PrintCopies.h"
#include "subpage/SubPageFile.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace {

const QString kCaption = u"印刷"_s;

PrinterSystem &printersOf(PrinterSystem *given, std::unique_ptr<PrinterSystem> &own)
{
    if (given)
        return *given;
    own = std::make_unique<SystemPrinters>();
    return *own;
}

} // namespace

SubPagePrinter::SubPagePrinter(const Setup &setup, QWidget *window)
    : m_prompt(setup.prompt),
      m_choice(printersOf(setup.printers, m_systemPrinters), setup.desktopFolder, setup.launcher),
      m_printerNameFile(PrinterNameFile::path(setup.appDataFolder, u"tavopage"_s)), m_window(window)
{}

SubPagePrinter::~SubPagePrinter() = default;

void SubPagePrinter::run(const QString &title, const SubPage &page)
{
    if (!m_dialog)
        m_dialog = new FormPrt(m_choice, m_prompt, m_printerNameFile, m_window);
    m_dialog->TextPrt()->setEnabled(true);
    m_dialog->exec();
    if (m_dialog->result() != u"1"_s)
        PrintSubPage(title, page);
}

void SubPagePrinter::PrintSubPage(const QString &title, const SubPage &page)
{
    const QString shown = m_dialog ? m_dialog->shownPrinter() : m_choice.current();
    if (shown.isEmpty()) {
        m_prompt.tell(kCaption, u"プリンタが接続されていないか、プリンタドライバがインストールされていません"_s,
                      BoxIcon::Error);
        return;
    }
    // Never on another printer than the one the dialog showed.
    if (m_choice.current() != shown) {
        report(shown, u"プリンタが見つかりません。"_s);
        return;
    }
    SubPagePrintout printout;
    printout.title = title;
    printout.text = page.text;
    for (const QString &person : page.persons)
        printout.persons << PersonText::DisplayName(person);
    printout.copies = m_dialog ? PrintCopies::Count(m_dialog->TextPrt()->text()) : 1;

    QString error;
    std::unique_ptr<PrintCanvas> canvas = m_choice.startJob(title, &error);
    if (!canvas) {
        report(shown, error);
        return;
    }
    SubPageSheet::PrintSubPage(*canvas, printout);
    if (!canvas->endJob(&error))
        report(shown, error);
}

void SubPagePrinter::report(const QString &printer, const QString &reason)
{
    m_prompt.tell(kCaption, u"プリンタ「%1」で印刷できませんでした。\n%2"_s.arg(printer, reason), BoxIcon::Error);
}
