// The calendar window's layout: where the panes, panels and palette go, opening and closing panes, focus.
#include "calendar/shell/CalendarWindow.h"

#include "calendar/print/PositionPanel.h"
#include "calendar/print/PrintPanel.h"
#include "calendar/shell/MainLayout.h"
#include "calendar/shell/WordPalette.h"
#include "calendar/widgets/MonthGridWidget.h"
#include "calendar/widgets/MonthView.h"
#include "calendar/widgets/NoteEdit.h"
#include "calendar/widgets/NotePane.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QTextDocument>

using namespace Qt::StringLiterals;

void CalendarWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOutWindow();
}

void CalendarWindow::layOutWindow()
{
    // A frame size MainLayout does not accept, or a minimised window, keeps the last layout.
    if (!MainLayout::applies(frameGeometry().size()) || isMinimized())
        return;
    const QSize client = size();
    placePanels();
    // The strip overlaps the band's last pixel row: the band is 65 high and the strip starts at
    // 64.
    m_band->setGeometry(0, 0, client.width(), 65);
    m_strip->setGeometry(0, 64, client.width(), 17);
    const QRect palette = MainLayout::palette(client);
    m_palette->setGeometry(palette);
    m_palette->layOutWords(MainLayout::paletteWordWidth(palette.width()));
    const QSize panes = panesArea();
    // Each note pane is placed fully open, then closed again if it was closed, so a closed pane
    // keeps only its header at the bottom of its new place.
    for (int i = 0; i < 2; ++i) {
        const bool open = m_pane[i]->isOpen();
        m_pane[i]->setGeometry(MainLayout::notePane(i, panes, true));
        if (!open)
            closeNotePane(i);
    }
    m_pane[2]->setGeometry(MainLayout::subPagePane(panes, m_pane[2]->isOpen()));
    m_earlierPane->setGeometry(MainLayout::earlierYearsPane(client));
    // The sub-page pane's height follows its open state, which the list calls below set.
    if (m_pane[2]->isOpen())
        openSubPageList();
    else
        closeSubPageList();
    update();
}

void CalendarWindow::openNotePane(int pane)
{
    m_pane[pane]->setCloseImageShown(true);
    // The pane gets its full open rectangle back and the palette comes up above it.
    m_pane[pane]->setGeometry(MainLayout::notePane(pane, panesArea(), true));
    m_palette->show();
    m_palette->raise();
    m_notes[pane]->setFocus(Qt::OtherFocusReason);
    update();
}

void CalendarWindow::closeNotePane(int pane)
{
    const QRect open = m_pane[pane]->geometry();
    m_pane[pane]->setCloseImageShown(false);
    // An open rectangle from 100 to 399 leaves a header strip of kHeaderHeight whose bottom stays
    // at 399.
    m_pane[pane]->setGeometry(open.left(), open.bottom() + 1 - NotePane::kHeaderHeight, open.width(),
                              NotePane::kHeaderHeight);
    // Focus moves only while the window is visible: closing the schedule gives it to the diary,
    // closing the diary to the grid.
    if (isVisible()) {
        if (pane == 0)
            m_notes[1]->setFocus(Qt::OtherFocusReason);
        else
            m_monthView->grid()->setFocus(Qt::OtherFocusReason);
    }
    update();
}

void CalendarWindow::openSubPageList()
{
    QRect pane = m_pane[2]->geometry();
    // Open, the pane holds its header plus the list's height.
    pane.setHeight(NotePane::kHeaderHeight + MainLayout::kSubListHeight);
    m_pane[2]->setGeometry(pane);
    m_pane[2]->setCloseImageShown(true);
    m_subPageList->setFocus(Qt::OtherFocusReason);
    update();
}

void CalendarWindow::closeSubPageList()
{
    QRect pane = m_pane[2]->geometry();
    pane.setHeight(NotePane::kHeaderHeight);
    m_pane[2]->setGeometry(pane);
    m_pane[2]->setCloseImageShown(false);
    // Closing the list gives focus to the schedule pane while the window is visible.
    if (isVisible())
        m_notes[0]->setFocus(Qt::OtherFocusReason);
    update();
}

void CalendarWindow::placePanels()
{
    // Until the print panel exists, there is nothing to centre.
    if (!m_printPanel)
        return;
    m_printPanel->move(MainLayout::centred(m_printPanel->size(), size()).topLeft());
    m_positionPanel->move(MainLayout::centred(m_positionPanel->size(), size()).topLeft());
}

void CalendarWindow::paneGotFocus(int pane)
{
    // The active pane is where insertAtCaret puts palette words.
    m_activePane = pane;
    m_pane[pane]->setLit(true);
    m_monthView->setLit(false);
    // The palette comes up only for an open pane.
    if (m_pane[pane]->isOpen()) {
        m_palette->show();
        m_palette->raise();
    }
}

void CalendarWindow::paneLostFocus(int pane)
{
    m_pane[pane]->setLit(false);
    // The keyboard's way into the palette keeps it up.
    if (QApplication::focusWidget() != m_palette)
        m_palette->hide();
    // Losing focus writes what was typed.
    saveTyped();
}

void CalendarWindow::updateTypingMarks()
{
    // Each pane's mark on the grid shows whether its document holds any text.
    m_monthView->grid()->setTypingMarks(!m_notes[0]->document()->isEmpty(), !m_notes[1]->document()->isEmpty());
}
