#pragma once

#include <QDialog>

class PrinterChoice;
class Prompt;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The sub-page's print dialog: printer, the printer's own settings and the number of copies. It is made at its
// first showing and then only hidden, so printer and copies stay for the next print of the run.
class FormPrt : public QDialog
{
    Q_OBJECT
public:
    FormPrt(PrinterChoice &choice, Prompt &prompt, const QString &printerNameFile, QWidget *parent = nullptr);

    // Ends a showing: 0 print, 1 cancelled. Makes the printer shown current, also when cancelled.
    void ClosePrintDialog(int result);
    // The last showing's result as its hidden label holds it: "0" print, "1" cancelled.
    QString result() const;
    QLineEdit *TextPrt() const { return m_textPrt; }
    QString shownPrinter() const;

    void accept() override { ClosePrintDialog(0); }
    void reject() override { ClosePrintDialog(1); }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void build();
    void Load();
    void SavePrinterChoice();
    void showProperties();
    void stepCopies(int delta);

    PrinterChoice &m_choice;
    Prompt &m_prompt;
    QString m_printerNameFile;

    QComboBox *m_comboPrt = nullptr;
    QLineEdit *m_textPrt = nullptr;
    QPushButton *m_commandC[2] = {};
    QLabel *m_labelBool = nullptr;
};
