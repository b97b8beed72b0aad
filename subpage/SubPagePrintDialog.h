#pragma once

#include <QDialog>

class PrinterChoice;
class Prompt;
class QComboBox;
class QLineEdit;
class QPushButton;

// The sub-page's print dialog: printer, the printer's own settings and the number of copies. It is made at its
// first showing and then only hidden, so printer and copies stay for the next print of the run.
class SubPagePrintDialog : public QDialog
{
    Q_OBJECT
public:
    // The dialog's title, and the caption of every box about printing.
    static const QString kCaption;

    SubPagePrintDialog(PrinterChoice &choice, Prompt &prompt, const QString &printerNameFile,
                       QWidget *parent = nullptr);

    // Ends a showing, to print or cancelled. Makes the printer shown current, also when cancelled.
    void finish(bool print);
    // Whether the last showing ended with the print button.
    bool printChosen() const { return m_printChosen; }
    QLineEdit *copiesBox() const { return m_copiesBox; }
    QString shownPrinter() const;

    void accept() override { finish(true); }
    void reject() override { finish(false); }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void build();
    void fillPrinterList();
    void savePrinterChoice();
    void showProperties();
    void stepCopies(int delta);

    PrinterChoice &m_choice;
    Prompt &m_prompt;
    QString m_printerNameFile;

    bool m_printChosen = false;

    QComboBox *m_printerList = nullptr;
    QLineEdit *m_copiesBox = nullptr;
    QPushButton *m_copiesSteps[2] = {}; // up, down
};
