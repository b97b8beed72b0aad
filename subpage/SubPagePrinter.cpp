/*
 * Owns the print dialog, which is made on the first run with the window as parent, and a
 * PrinterChoice built over the given printer system or over a SystemPrinters it owns. run shows
 * the dialog modally and prints the page when the dialog ended with the print button. printPage
 * checks the shown printer against the current one, fills a SubPagePrintout and draws it on the
 * canvas from startJob, and reports each failure through Prompt.
 */
#include "subpage/SubPagePrinter.h"

#include "platform/Prompt.h"
#include "printing/PrintCanvas.h"
#include "printing/PrintFailure.h"
#include "printing/PrinterNameFile.h"
#include "printing/PrinterSystem.h"
#include "subpage/PersonText.h"
#include "subpage/PrintCopies.h"
#include "subpage/SubPageFile.h"
#include "subpage/SubPagePrintDialog.h"
#include "subpage/SubPageSheet.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace {

PrinterSystem &printersOf(PrinterSystem *given, std::unique_ptr<PrinterSystem> &own)
{
    if (given)
        return *given;
    // The system printers are owned here only when Setup brings none.
    own = std::make_unique<SystemPrinters>();
    return *own;
}

} // namespace

// m_systemPrinters is declared before m_choice, so it is already constructed when printersOf fills
// it; in the other order its own construction would run later and reset it to null.
SubPagePrinter::SubPagePrinter(const Setup &setup, QWidget *window)
    : m_prompt(setup.prompt),
      m_choice(printersOf(setup.printers, m_systemPrinters), setup.desktopFolder, setup.launcher),
      m_printerNameFile(PrinterNameFile::path(setup.appDataFolder, u"tavopage"_s)), m_window(window)
{}

SubPagePrinter::~SubPagePrinter() = default;

void SubPagePrinter::run(const QString &title, const SubPage &page)
{
    if (!m_dialog)
        m_dialog = new SubPagePrintDialog(m_choice, m_prompt, m_printerNameFile, m_window);
    // The box is enabled before each showing, since the dialog's showEvent sets the arrows from
    // its state.
    m_dialog->copiesBox()->setEnabled(true);
    m_dialog->exec();
    if (m_dialog->printChosen())
        printPage(title, page);
}

void SubPagePrinter::printPage(const QString &title, const SubPage &page)
{
    // When printPage is called without a dialog, the page goes to the current printer with one
    // copy.
    const QString shown = m_dialog ? m_dialog->shownPrinter() : m_choice.current();
    if (shown.isEmpty()) {
        PrintFailure::reportNoPrinter(m_prompt, SubPagePrintDialog::kCaption);
        return;
    }
    // Never on another printer than the one the dialog showed.
    if (m_choice.current() != shown) {
        // A current printer that differs here means finish could not select the shown one.
        PrintFailure::reportJobFailed(m_prompt, SubPagePrintDialog::kCaption, shown, PrintFailure::printerGoneText());
        return;
    }
    SubPagePrintout printout;
    printout.title = title;
    printout.text = page.text;
    for (const QString &person : page.persons)
        printout.persons << PersonText::displayName(person);
    // The count comes from the text of the copies box.
    printout.copies = m_dialog ? PrintCopies::count(m_dialog->copiesBox()->text()) : 1;

    QString error;
    std::unique_ptr<PrintCanvas> canvas = m_choice.startJob(title, &error);
    if (!canvas) {
        PrintFailure::reportJobFailed(m_prompt, SubPagePrintDialog::kCaption, shown, error);
        return;
    }
    SubPageSheet::print(*canvas, printout);
    // Ending the job can still fail after everything is drawn, and that failure is reported the
    // same way.
    if (!canvas->endJob(&error))
        PrintFailure::reportJobFailed(m_prompt, SubPagePrintDialog::kCaption, shown, error);
}
