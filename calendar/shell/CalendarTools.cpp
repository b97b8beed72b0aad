/*
 * Carries out what the tool bar and a note's links ask: run dispatches each CalendarTool, and
 * actOnLink reads the link at a pane's caret and acts by its kind. The print and position panels
 * are made together on the first printPanel call, wired to the tool bar's highlights and to
 * Escape's focus steps, and placePanels centres them. Print and search first push the panes' typed
 * notes through the controller, so they work on current data. Printers come from the Setup, or
 * when it gives none, from a SystemPrinters owned here.
 */
#include "calendar/shell/CalendarTools.h"

#include "calendar/control/CalendarController.h"
#include "calendar/print/PositionPanel.h"
#include "calendar/print/PrintPanel.h"
#include "calendar/search/SearchWindow.h"
#include "calendar/shell/DayPanes.h"
#include "calendar/shell/MainLayout.h"
#include "calendar/shell/MonthArea.h"
#include "calendar/shell/NoteLinks.h"
#include "calendar/shell/SettingsBinding.h"
#include "calendar/widgets/MonthGridWidget.h"
#include "calendar/widgets/MonthView.h"
#include "calendar/widgets/NoteEdit.h"
#include "common/DataLocations.h"
#include "common/FullWidth.h"
#include "messaging/AddressBook.h"
#include "platform/Launcher.h"
#include "platform/Prompt.h"
#include "printing/PrinterNameFile.h"
#include "printing/PrinterSystem.h"
#include "subpagefiles/SubPageName.h"

#include <QUrl>
#include <QWidget>

using namespace Qt::StringLiterals;

CalendarTools::CalendarTools(const Setup &setup) : m_setup(setup)
{}

CalendarTools::~CalendarTools() = default;

PrintPanel *CalendarTools::printPanel()
{
    // Later calls return the same panel; the position panel is made in the same call, so both
    // exist or neither.
    if (m_printPanel)
        return m_printPanel;
    // Made when first opened: the first paint needs neither panel, and the two are a good part of the window.
    if (!m_setup.printers)
        m_systemPrinters = std::make_unique<SystemPrinters>();
    m_positionPanel = new PositionPanel(&m_setup.window);
    CalendarController &control = m_setup.control;
    // The lambdas read the controller when called, so the panel sees the current date, tables and
    // editability, not those of its creation; the controller must outlive the panel.
    m_printPanel =
        new PrintPanel({m_setup.prompt, m_setup.launcher, m_setup.printers ? *m_setup.printers : *m_systemPrinters,
                        m_setup.desktop, m_setup.title, [&control] { return control.currentDate(); },
                        [&control]() -> const MonthTables & { return control.store().tables(); },
                        [this](const QDate &date) { m_setup.month.moveDate(date); },
                        [&control] { return control.store().isEditable(); }},
                       m_positionPanel, &m_setup.window);
    // Any pointer move over either panel takes the tool bar's highlight away.
    connect(m_printPanel, &PrintPanel::pointerMoved, &m_setup.toolBar, &CalendarToolBar::hideHoverMask);
    connect(m_positionPanel, &PositionPanel::pointerMoved, &m_setup.toolBar, &CalendarToolBar::hideHoverMask);
    // Escape goes back one step: from the position panel to the print panel, from there to the grid.
    connect(m_printPanel, &PrintPanel::closedByKey, this, [this] { m_setup.monthView.grid()->setFocus(); });
    connect(m_positionPanel, &PositionPanel::closedByKey, this, [this] {
        if (m_printPanel->isVisible())
            m_printPanel->setFocus(Qt::OtherFocusReason);
        else
            m_setup.monthView.grid()->setFocus();
    });
    // The print panel's close must be added first: it then gets highlight 1 and the position
    // panel's gets 2, as showHoverMask expects.
    m_setup.toolBar.addPanelClose(m_printPanel->closeImage(), m_printPanel);
    m_setup.toolBar.addPanelClose(m_positionPanel->closeImage(), m_positionPanel);
    // Raised in this order, the print panel ends on top when both are shown.
    m_positionPanel->raise();
    m_printPanel->raise();
    // Yellow and the schedule are the choices of every start; the settings file may name another colour.
    m_printPanel->selectColour(3);
    m_printPanel->applySettings(m_setup.settings.settings());
    // Coming after applySettings, this note kind holds whatever the settings say.
    m_printPanel->selectNoteKind(0);
    // Uses the window's size at this moment; later resizes need another placePanels call.
    placePanels();
    // Asked when the panel is first made, not at start-up: asking the print system loads its client libraries,
    // which most runs of the calendar never need.
    m_printPanel->fillPrinterList(PrinterNameFile::path(control.locations().appDataFolder, u"tavo"_s));
    return m_printPanel;
}

void CalendarTools::placePanels()
{
    // Before the first print click there is nothing to move.
    if (!m_printPanel)
        return;
    const QSize client = m_setup.window.size();
    m_printPanel->move(MainLayout::centred(m_printPanel->size(), client).topLeft());
    m_positionPanel->move(MainLayout::centred(m_positionPanel->size(), client).topLeft());
}

void CalendarTools::run(CalendarTool tool)
{
    switch (tool) {
    case CalendarTool::Print:
        togglePrintPanel();
        break;
    case CalendarTool::Search:
        openSearch();
        break;
    case CalendarTool::HomePage:
        // The home page's address is fixed when the program is built.
        openAddress(QUrl(QString::fromUtf8(MIRELO_HOME_PAGE)));
        break;
    case CalendarTool::Manual:
        // The manual is a local file in the program's folder.
        openAddress(QUrl::fromLocalFile(m_setup.control.locations().programFolder + u"/tavo.htm"_s));
        break;
    case CalendarTool::AddressBook:
        m_setup.addressBook().pasteAddress();
        break;
    case CalendarTool::AddSubPage:
        m_setup.control.addSubPage();
        break;
    case CalendarTool::ClosePrintPanel:
    case CalendarTool::ClosePositionPanel:
        // The panels close themselves.
        break;
    }
}

void CalendarTools::togglePrintPanel()
{
    // The sheets print what the panes hold now.
    m_setup.control.selectDay(m_setup.control.currentDate());
    // The first click makes the panel, which stays hidden until shown, so that click opens it.
    if (printPanel()->isHidden()) {
        m_printPanel->show();
        m_printPanel->raise();
        // The focus moves to the panel so its Escape handling sees the key.
        m_printPanel->setFocus(Qt::OtherFocusReason);
    } else {
        m_printPanel->hide();
    }
}

void CalendarTools::openSearch()
{
    // The search reads the month files: what the panes hold goes there first, merged as any save is.
    CalendarController &control = m_setup.control;
    control.saveTyped();
    // An open search window is only brought forward; the callback saves typed notes again when the
    // search reads the folder afresh.
    SearchWindow::open({m_setup.prompt, control.locations().dataFolder, m_setup.title,
                        [&control] { control.saveTyped(); },
                        [this](const QDate &date) { m_setup.month.showDay(date); }},
                       &m_setup.window);
}

void CalendarTools::openAddress(const QUrl &url)
{
    // The failure message shows the address, a local file as its path.
    if (!m_setup.launcher.openUrl(url))
        m_setup.prompt.tell(m_setup.title, Launcher::openFailed(url.toDisplayString(QUrl::PreferLocalFile)),
                            BoxIcon::Error);
}

void CalendarTools::actOnLink(int pane, int caret)
{
    const NoteLinks::Link link = NoteLinks::linkAtCaret(m_setup.panes.notes(pane)->noteText(), caret);
    // Empty text means the caret is on no link, and the click does nothing.
    if (link.text.isEmpty())
        return;
    CalendarController &control = m_setup.control;
    switch (link.kind) {
    case LinkKind::NetAddress:
        if (m_setup.prompt.confirm(link.kind, link.text + u"\r\n へアクセスしますか？"_s))
            openAddress(QUrl(link.text));
        break;
    case LinkKind::MailAddress:
        if (m_setup.prompt.confirm(link.kind, link.text + u"\r\n へメール送信しますか？"_s))
            openAddress(QUrl(u"mailto:"_s + link.text));
        break;
    case LinkKind::Person:
        m_setup.addressBook().openPerson(link.text);
        break;
    case LinkKind::SubPage: {
        // The title is put through FullWidth::title before both the lookup and the new page's
        // name, so both use the same form.
        const QString title = FullWidth::title(link.text);
        // A sub-page of this day with that title opens at once; without one, the user is asked,
        // and a new name is built from the day's pattern and the title.
        const QString found = control.findSubPage(control.dayPattern(), title);
        if (!found.isEmpty())
            control.openSubPage(found);
        else if (m_setup.prompt.confirm(link.kind, title + u"\r\nのサブページを追加しますか？"_s))
            control.openSubPage(SubPageName::forNewPage(control.dayPattern(), title));
        break;
    }
    }
}
