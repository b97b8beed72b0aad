#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>

class PrintCanvas;
class QPrinter;
class QPrinterInfo;
class QWidget;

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
    // The system's settings dialog for an installed printer, modal over the parent. What the user sets there
    // applies to this run's later jobs on the printer the dialog was left with, whose name comes back; nothing
    // when the user cancelled or the printer is not there.
    virtual std::optional<QString> showProperties(const QString &printer, QWidget *parent) = 0;
};

// The system's (CUPS) printers.
class SystemPrinters : public PrinterSystem
{
public:
    SystemPrinters();
    ~SystemPrinters() override;

    QStringList printerNames() override;
    QString defaultPrinterName() override;
    std::unique_ptr<PrintCanvas> startJob(const QString &printer, const QString &documentName, QString *error) override;
    std::optional<QString> showProperties(const QString &printer, QWidget *parent) override;

private:
    // The device the user has set up in this run for that printer, or a fresh one.
    std::shared_ptr<QPrinter> deviceFor(const QPrinterInfo &info);

    // The printers the user has set up in this run, by name.
    std::map<QString, std::shared_ptr<QPrinter>> m_setUp;
};
