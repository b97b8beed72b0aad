#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class PrintCanvas;

// The installed printers and jobs on them; tests hand in their own.
class PrinterSystem
{
public:
    virtual ~PrinterSystem() = default;
    // Device names in the system's order.
    virtual QStringList printerNames() = 0;
    // Empty when the system names none.
    virtual QString defaultPrinterName() = 0;
    // An open job on A4 paper; null, with the reason, when the printer is not there or refuses.
    virtual std::unique_ptr<PrintCanvas> startJob(const QString &printer, const QString &documentName,
                                                  QString *error) = 0;
};

// The system's (CUPS) printers.
class SystemPrinters : public PrinterSystem
{
public:
    QStringList printerNames() override;
    QString defaultPrinterName() override;
    std::unique_ptr<PrintCanvas> startJob(const QString &printer, const QString &documentName, QString *error) override;
};
