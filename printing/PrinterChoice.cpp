/*
 * Combines the system's printers with the PDF printer, which is appended only when it has a folder
 * to write to. It routes each job by the current name: the PDF printer's name goes to PdfPrinter,
 * and any other name goes to PrinterSystem, an empty one included.
 */
#include "printing/PrinterChoice.h"

#include "printing/PrintCanvas.h"
#include "printing/PrinterSystem.h"

PrinterChoice::PrinterChoice(PrinterSystem &printers, const QString &desktopFolder, Launcher &launcher)
    : m_printers(printers), m_pdf(desktopFolder, launcher)
{}

QStringList PrinterChoice::printerNames()
{
    QStringList names = m_printers.printerNames();
    if (m_pdf.usable())
        names.append(PdfPrinter::kName);
    return names;
}

QString PrinterChoice::defaultPrinter(const QStringList &names)
{
    QString systemDefault = m_printers.defaultPrinterName();
    if (names.contains(systemDefault))
        return systemDefault;
    return names.isEmpty() ? QString() : names.first();
}

bool PrinterChoice::selectPrinter(const QString &shown)
{
    // The current printer is kept without listing again, even when the system no longer lists it.
    if (m_current == shown)
        return true;
    if (!printerNames().contains(shown))
        return false;
    m_current = shown;
    return true;
}

std::optional<QString> PrinterChoice::showProperties(const QString &printer, QWidget *parent)
{
    // An empty name never reaches the system's dialog.
    if (printer == PdfPrinter::kName || printer.isEmpty())
        return std::nullopt;
    return m_printers.showProperties(printer, parent);
}

std::unique_ptr<PrintCanvas> PrinterChoice::startJob(const QString &documentName, QString *error)
{
    if (m_current == PdfPrinter::kName)
        return m_pdf.startJob(documentName, error);
    return m_printers.startJob(m_current, documentName, error);
}
