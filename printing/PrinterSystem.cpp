/*
 * Lists the installed printers and starts jobs on them through PainterCanvas. m_setUp maps a
 * printer name to the QPrinter its properties dialog configured, and later jobs on that printer
 * reuse it. Any other printer gets a new device for each job. startJob still forces native output
 * and portrait A4 over whatever was configured.
 */
#include "printing/PrinterSystem.h"

#include "printing/PainterCanvas.h"
#include "printing/PrintFailure.h"

#include <QDialogButtonBox>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>

using namespace Qt::StringLiterals;

SystemPrinters::SystemPrinters() = default;
SystemPrinters::~SystemPrinters() = default;

QStringList SystemPrinters::printerNames()
{
    return QPrinterInfo::availablePrinterNames();
}

QString SystemPrinters::defaultPrinterName()
{
    return QPrinterInfo::defaultPrinterName();
}

std::shared_ptr<QPrinter> SystemPrinters::deviceFor(const QPrinterInfo &info)
{
    // A configured device carries the settings the user accepted in showProperties.
    if (const auto setUp = m_setUp.find(info.printerName()); setUp != m_setUp.end())
        return setUp->second;
    // HighResolution makes the device use the printer's own resolution, which sets the dots per mm
    // of the canvas.
    return std::make_shared<QPrinter>(info, QPrinter::HighResolution);
}

std::unique_ptr<PrintCanvas> SystemPrinters::startJob(const QString &printer, const QString &documentName,
                                                      QString *error)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(printer);
    if (info.isNull()) {
        if (error)
            *error = PrintFailure::printerGoneText();
        return nullptr;
    }
    std::shared_ptr<QPrinter> device = deviceFor(info);
    // The output format is forced back to native on a reused device as well.
    device->setOutputFormat(QPrinter::NativeFormat);
    device->setDocName(documentName);
    // Every sheet is laid out on portrait A4, whatever paper was set up.
    device->setPageSize(QPageSize(QPageSize::A4));
    device->setPageOrientation(QPageLayout::Portrait);
    auto canvas = std::make_unique<PainterCanvas>(std::move(device));
    if (!canvas->begin(error))
        return nullptr;
    return canvas;
}

std::optional<QString> SystemPrinters::showProperties(const QString &printer, QWidget *parent)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(printer);
    if (info.isNull())
        return std::nullopt;
    std::shared_ptr<QPrinter> device = deviceFor(info);

    // Only the printer's own settings: the pages and the output are the program's.
    QPrintDialog dialog(device.get(), parent);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
    dialog.setOption(QAbstractPrintDialog::PrintShowPageSize, true);
    dialog.setWindowTitle(u"プロパティ"_s);
    // Accepting sets the printer up; it prints nothing.
    if (auto *buttons = dialog.findChild<QDialogButtonBox *>()) {
        if (QPushButton *ok = buttons->button(QDialogButtonBox::Ok))
            ok->setText(u"OK"_s);
    }
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QString chosen = device->printerName();
    // The dialog can switch to file output or to a printer that is not installed; the
    // configuration for the asked printer is then dropped and nothing is reported as chosen.
    if (device->outputFormat() != QPrinter::NativeFormat || QPrinterInfo::printerInfo(chosen).isNull()) {
        m_setUp.erase(printer);
        return std::nullopt;
    }
    // When the user picks another printer, the configured device moves to that name, and the
    // returned name tells the caller which printer is now configured.
    if (chosen != printer)
        m_setUp.erase(printer);
    m_setUp[chosen] = device;
    return chosen;
}
