#pragma once

#include "printing/PdfPrinter.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class Launcher;
class PrintCanvas;
class PrinterSystem;
class QWidget;

// The printers a program offers, in the system's order and then the PDF printer, and the one jobs go to.
class PrinterChoice
{
public:
    PrinterChoice(PrinterSystem &printers, const QString &desktopFolder, Launcher &launcher);

    QStringList printerNames();
    // The system's default printer when it is listed, else the first one; empty without printers.
    QString defaultPrinter(const QStringList &names);

    // Makes the printer shown in the list current for this and later jobs. False when it is not installed (any
    // more): a job then must not go to another printer than the one the user sees.
    bool selectPrinter(const QString &shown);
    QString current() const { return m_current; }
    void setCurrent(const QString &printer) { m_current = printer; }

    // The system's settings dialog for a listed printer; see PrinterSystem. The PDF printer has none.
    std::optional<QString> showProperties(const QString &printer, QWidget *parent);

    // A job on the current printer; null, with the reason, when it cannot start.
    std::unique_ptr<PrintCanvas> startJob(const QString &documentName, QString *error);

private:
    PrinterSystem &m_printers;
    PdfPrinter m_pdf;
    QString m_current;
};
