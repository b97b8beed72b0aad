// The calendar window's layout: where the panes, panels and palette go, opening and closing panes, focus.
#include "calendar/shell/MainWindow.h"

#include "calendar/core/MonthGridWidget.h"
#include "calendar/core/MonthView.h"
#include "calendar/core/NoteEdit.h"
#include "calendar/core/NotePane.h"
#include "calendar/print/PositionPanel.h"
#include "calendar/print/PrintPanel.h"
#include "calendar/shell/MainLayout.h"
#include "calendar/shell/WordPalette.h"

#include <QLabel>
#include <QListWidget>
#include <QTextDocument>

using namespace Qt::StringLiterals;

// The base class handles the event first; the panes are then placed again for the new client size.
void Form1::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    LayoutMainWindow();
}

void Form1::LayoutMainWindow()
{
    // The layout is skipped while the window is minimized or when MainLayout::applies rejects the
    // frame size, so the panes keep the geometry they had before.
    if (!MainLayout::applies(frameGeometry().size()) || isMinimized())
        return;
    const QSize client = size();
    placePanels();
    m_band->setGeometry(0, 0, client.width(), 65);
    // The strip starts at y 64, one row above the band's end at 65, so it covers the band's bottom
    // row.
    m_strip->setGeometry(0, 64, client.width(), 17);
    const QRect palette = MainLayout::palette(client);
    m_palette->setGeometry(palette);
    m_palette->layOutWords(MainLayout::paletteWordWidth(palette.width()));
    // Each note pane is first given its open geometry and then collapsed again if it was closed,
    // because CloseNotePane derives the header's place from the pane's current rectangle. The open
    // state is read before setGeometry changes anything.
    for (int i = 0; i < 2; ++i) {
        const bool open = m_pane[i]->isOpen();
        m_pane[i]->setGeometry(MainLayout::notePane(i, client, true));
        if (!open)
            CloseNotePane(i);
    }
    m_pane[2]->setGeometry(MainLayout::subPagePane(client, m_pane[2]->isOpen()));
    // Both calls also set the close image and, when the window is visible, the focus: a resize
    // leaves the focus on the sub-page list or on the schedule pane.
    if (m_pane[2]->isOpen())
        OpenSubPageList();
    else
        CloseSubPageList();
    update();
}

void Form1::OpenNotePane(int pane)
{
    m_pane[pane]->setCloseImageShown(true);
    m_pane[pane]->setGeometry(MainLayout::notePane(pane, size(), true));
    m_palette->show();
    m_palette->raise();
    m_text[pane]->setFocus(Qt::OtherFocusReason);
    update();
}

// A closed pane shrinks to its header and keeps its bottom edge. Example: an open rect with top
// 100 and height 300 has bottom() 399, so the header's top becomes 400 minus kHeaderHeight.
void Form1::CloseNotePane(int pane)
{
    const QRect open = m_pane[pane]->geometry();
    m_pane[pane]->setCloseImageShown(false);
    m_pane[pane]->setGeometry(open.left(), open.bottom() + 1 - NotePane::kHeaderHeight, open.width(),
                              NotePane::kHeaderHeight);
    // Closing the schedule hands the focus to the diary, and closing the diary hands it to the
    // grid. While the window is hidden, as during LoadSettings at start-up, no focus is set.
    if (isVisible()) {
        if (pane == 0)
            m_text[1]->setFocus(Qt::OtherFocusReason);
        else
            m_monthView->grid()->setFocus(Qt::OtherFocusReason);
    }
    update();
}

void Form1::OpenSubPageList()
{
    QRect pane = m_pane[2]->geometry();
    // The top edge stays where it is; only the height grows by the list's height.
    pane.setHeight(NotePane::kHeaderHeight + MainLayout::kSubListHeight);
    m_pane[2]->setGeometry(pane);
    m_pane[2]->setCloseImageShown(true);
    m_fileSub->setFocus(Qt::OtherFocusReason);
    update();
}

void Form1::CloseSubPageList()
{
    QRect pane = m_pane[2]->geometry();
    pane.setHeight(NotePane::kHeaderHeight);
    m_pane[2]->setGeometry(pane);
    m_pane[2]->setCloseImageShown(false);
    if (isVisible())
        m_text[0]->setFocus(Qt::OtherFocusReason);
    update();
}

void Form1::placePanels()
{
    // m_positionPanel is moved under the same check, so it must exist whenever m_printPanel does.
    if (!m_printPanel)
        return;
    m_printPanel->move(MainLayout::centred(m_printPanel->size(), size()).topLeft());
    m_positionPanel->move(MainLayout::centred(m_positionPanel->size(), size()).topLeft());
}

void Form1::paneGotFocus(int pane)
{
    ActivePane = pane;
    m_pane[pane]->setLit(true);
    m_monthView->setLit(false);
    // A pane collapsed to its header gets the focus without the palette.
    if (m_pane[pane]->isOpen()) {
        m_palette->show();
        m_palette->raise();
    }
}

void Form1::paneLostFocus(int pane)
{
    m_pane[pane]->setLit(false);
    // Every focus loss writes the typed notes, through saveTyped's guards.
    m_palette->hide();
    saveTyped();
}

void Form1::updateTypingMarks()
{
    // The grid marks each pane on its own, by whether that pane's document holds any text.
    m_monthView->grid()->setTypingMarks(!m_text[0]->document()->isEmpty(), !m_text[1]->document()->isEmpty());
}
