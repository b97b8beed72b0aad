/*
 * Lists the system's printers and starts print jobs on them through Qt's printer info. startJob
 * looks up the named printer, sets up a high-resolution QPrinter for native output on A4 portrait,
 * wraps it in a PainterCanvas and returns that canvas only after begin succeeds.
 */
#include "calendar/print/PrinterSystem.h"

#include "calendar/print/PainterCanvas.h"

#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

using namespace Qt::StringLiterals;

QStringList SystemPrinters::printerNames()
{
    return QPrinterInfo::availablePrinterNames();
}

QString SystemPrinters::defaultPrinterName()
{
    return QPrinterInfo::defaultPrinterName();
}

std::unique_ptr<PrintCanvas> SystemPrinters::startJob(const QString &printer, const QString &documentName,
                                                      QString *error)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(printer);
    // A name the system does not know gives a null info; the caller then gets null, plus a fixed
    // message when it passed an error pointer.
    if (info.isNull()) {
        if (error)
            *error = u"プリンタが見つかりません。"_s;
        return nullptr;
    }
    auto device = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    device->setOutputFormat(QPrinter::NativeFormat);
    device->setDocName(documentName);
    device->setPageSize(QPageSize(QPageSize::A4));
    device->setPageOrientation(QPageLayout::Portrait);
    auto canvas = std::make_unique<PainterCanvas>(std::move(device));
    // The error pointer goes on to begin, which reports its own reason; on failure the canvas is
    // dropped here and the caller sees null.
    if (!canvas->begin(error))
        return nullptr;
    return canvas;
}
