#pragma once

#include "calendar/shell/CalendarToolBar.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class AddressBook;
class CalendarController;
class DayPanes;
class Launcher;
class MonthArea;
class MonthView;
class PositionPanel;
class PrinterSystem;
class PrintPanel;
class Prompt;
class QUrl;
class QWidget;
class SettingsBinding;

// What the tool bar's tools and a note's links start: the print panels (made when first needed), the search, the
// manual and the home page, the address book, a new sub-page; an address, a person or a sub-page at the caret.
class CalendarTools : public QObject
{
    Q_OBJECT
public:
    struct Setup
    {
        QWidget &window; // the panels' parent
        Prompt &prompt;
        Launcher &launcher;
        PrinterSystem *printers; // the system's printers when not given
        QString desktop;         // where the PDF printer writes
        QString title;           // of the boxes
        CalendarController &control;
        const SettingsBinding &settings;
        CalendarToolBar &toolBar;
        MonthView &monthView;
        DayPanes &panes;
        MonthArea &month;
        std::function<AddressBook &()> addressBook;
    };

    explicit CalendarTools(const Setup &setup);
    ~CalendarTools() override;

    void run(CalendarTool tool);
    // A double click in a note pane: opens the person, address or sub-page at the caret.
    void actOnLink(int pane, int caret);
    void openAddress(const QUrl &url);
    // The print panel made, or null while it was never opened.
    PrintPanel *madePrintPanel() const { return m_printPanel; }
    // Both panels centred in the window.
    void placePanels();

private:
    PrintPanel *printPanel();
    void togglePrintPanel();
    void openSearch();

    Setup m_setup;
    std::unique_ptr<PrinterSystem> m_systemPrinters;
    PrintPanel *m_printPanel = nullptr;
    PositionPanel *m_positionPanel = nullptr;
};
