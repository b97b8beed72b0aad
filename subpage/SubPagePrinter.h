#pragma once

#include "printing/PrinterChoice.h"

#include <QString>
#include <QStringList>

#include <memory>

class SubPagePrintDialog;
class Launcher;
class PrinterSystem;
class Prompt;
class QWidget;
struct SubPage;

// Printing a sub-page: the print dialog, the printer the editor remembers, and the job.
class SubPagePrinter
{
public:
    struct Setup
    {
        Prompt &prompt;
        Launcher &launcher;
        PrinterSystem *printers; // the system's printers when null
        QString desktopFolder;   // where the PDF printer writes
        QString appDataFolder;   // home of the printer-name file
    };

    SubPagePrinter(const Setup &setup, QWidget *window);
    ~SubPagePrinter();

    // The print button: the dialog, and unless it was cancelled, the page.
    void run(const QString &title, const SubPage &page);
    // Prints the page on the current printer as often as the copies field says; a failure is reported.
    void printPage(const QString &title, const SubPage &page);

    SubPagePrintDialog *dialog() const { return m_dialog; }

private:
    Prompt &m_prompt;
    std::unique_ptr<PrinterSystem> m_systemPrinters;
    PrinterChoice m_choice;
    QString m_printerNameFile;
    QWidget *m_window;
    SubPagePrintDialog *m_dialog = nullptr;
};
