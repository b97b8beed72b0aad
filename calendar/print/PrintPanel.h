#pragma once

#include "calendar/print/PrintFrame.h"
#include "printing/PrinterChoice.h"

#include <QFrame>

#include <functional>

class Launcher;
class PositionPanel;
class PrinterSystem;
class Prompt;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class ToolImage;
struct MonthTables;
struct TavoSettings;

// What the print panel needs from its program.
struct PrintServices
{
    Prompt &prompt;
    Launcher &launcher;
    PrinterSystem &printers;
    QString desktopFolder; // where the PDF printer writes
    QString messageTitle;
    // The selected date and the month in memory, which always holds that date's month.
    std::function<QDate()> currentDate;
    std::function<const MonthTables &()> tables;
    // Selects a date as a move in the calendar does, loading and showing its month; the year sheet walks the year.
    std::function<void(const QDate &)> selectDate;
    // False while the month in memory is not the month on disk (its file could not be read): such a month cannot
    // be printed as part of a year. Unset: always true.
    std::function<bool()> monthReadable = {};
};

// The offsets the last job printed with, in mm as typed, decimal commas made points; the settings keep them.
struct PrintOffsets
{
    QString vertical = QStringLiteral("0");
    QString horizontal = QStringLiteral("0");
};

// The print panel: note kind, the four sheet buttons with their paper menu, colour, holiday flag and printer.
// A chosen paper prints at once on the chosen printer.
class PrintPanel : public QFrame
{
    Q_OBJECT
public:
    PrintPanel(const PrintServices &services, PositionPanel *positions, QWidget *parent = nullptr);
    ~PrintPanel() override;

    // Fills the printer list with the system's printers and the PDF printer, selects the default one, then the one
    // the printer-name file remembers.
    void fillPrinterList(const QString &printerNameFile);
    void selectColour(int index);
    void selectNoteKind(int index);

    void applySettings(const TavoSettings &settings);
    void storeSettings(TavoSettings &settings) const;

    // A sheet button: remembers the sheet and pops up the paper menu.
    // The menu opens below the button, where the keyboard is, not at the pointer.
    void chooseSheet(Sheet sheet, QWidget *button = nullptr);
    // A paper chosen: prints the chosen sheet on it.
    void printOnPaper(int paper);
    // Makes the printer shown in the list current; false (and reported) when it is not there.
    bool selectShownPrinter();
    void savePrinterChoice();

    const PrintOffsets &printOffsets() const { return m_printOffsets; }
    QMenu *paperMenu() const { return m_paperMenu; }
    ToolImage *closeImage() const { return m_close; }

Q_SIGNALS:
    void pointerMoved();
    void closedByKey();

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void build();
    void reportJobFailed(const QString &reason);

    PrintServices m_services;
    PositionPanel *m_positions;
    PrinterChoice m_choice;
    QString m_printerNameFile;
    Sheet m_sheet = Sheet::Month;
    int m_colourIndex = 3;
    PrintOffsets m_printOffsets;

    QLabel *m_band = nullptr;
    ToolImage *m_close = nullptr;
    QComboBox *m_noteKind = nullptr;
    QButtonGroup *m_colours = nullptr;
    QCheckBox *m_withDayHeads = nullptr; // the holiday flag
    QComboBox *m_printerList = nullptr;
    QMenu *m_paperMenu = nullptr;
    QAction *m_paperActions[4] = {};
};
