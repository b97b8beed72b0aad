/*
 * Builds and runs the selected day's side of the window. Two note editors sit each in a NotePane,
 * index 0 for the schedule and 1 for the diary. Pane 2 holds the sub-page list, a separate pane
 * holds the earlier-years list, and the word palette lies below. The panes are filled from a
 * MonthStore through showDay or showStored. They report typing to the controller, which also
 * supplies the sub-page names and the data folder. Opening and closing a pane changes its
 * geometry, collapsing it to its header, and moves the focus; layOut recomputes everything from
 * the client size. The event filter and controlKey turn focus and keys into lit captions, palette
 * focus and link requests. addPalette must run before layOut, the focus handlers or fillSettings,
 * which all use m_palette.
 */
#include "calendar/shell/DayPanes.h"

#include "calendar/control/CalendarController.h"
#include "calendar/shell/MainLayout.h"
#include "calendar/shell/SettingsBinding.h"
#include "calendar/shell/WordPalette.h"
#include "calendar/widgets/EarlierYearsList.h"
#include "calendar/widgets/MonthGridWidget.h"
#include "calendar/widgets/MonthView.h"
#include "calendar/widgets/NoteEdit.h"
#include "calendar/widgets/NotePane.h"
#include "common/DateText.h"
#include "common/LineEnds.h"
#include "platform/AccessibleNames.h"
#include "platform/Colours.h"
#include "platform/Fonts.h"
#include "platform/Pictures.h"
#include "platform/Prompt.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QTextCursor>

using namespace Qt::StringLiterals;

// The palette is not made here; addPalette makes it later.
DayPanes::DayPanes(const Setup &setup) : m_setup(setup)
{
    buildNotePanes();
    buildEarlierYears();
    for (NotePane *pane : m_pane)
        pane->setImages(Pictures::paneImage(Pictures::kPaneOpen), Pictures::paneImage(Pictures::kPaneClose));
}

DayPanes::~DayPanes() = default;

void DayPanes::buildNotePanes()
{
    // One font is shared by both note editors and the sub-page list.
    const QFont noteFont = Fonts::pGothic(11.25);
    const QColor paneColours[2] = {Colours::kSchedule, Colours::kDiary};
    for (int i = 0; i < 2; ++i) {
        m_notes[i] = new NoteEdit;
        m_notes[i]->setObjectName(u"Text1(%1)"_s.arg(i));
        AccessibleNames::name(m_notes[i],
                              i == 0 ? AccessibleNames::Control::Schedule : AccessibleNames::Control::Diary);
        m_notes[i]->setFont(noteFont);
        m_notes[i]->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        m_notes[i]->setTabChangesFocus(true);
        m_pane[i] = new NotePane(i, paneColours[i], m_notes[i], i, i + 2, &m_setup.window);
        connect(m_pane[i], &NotePane::openRequested, this, [this, i] { openNotePane(i); });
        connect(m_pane[i], &NotePane::closeRequested, this, [this, i] { closeNotePane(i); });
        connect(m_notes[i], &NoteEdit::gotFocus, this, [this, i] { paneGotFocus(i); });
        connect(m_notes[i], &NoteEdit::lostFocus, this, [this, i] { paneLostFocus(i); });
        connect(m_notes[i], &NoteEdit::doubleClicked, this, [this, i](int caret) { Q_EMIT linkAsked(i, caret); });
        // Two slots share this signal: the grid's marks follow every change, while the controller
        // hears only of changes the document counts as modified.
        connect(m_notes[i], &QPlainTextEdit::textChanged, this, &DayPanes::updateTypingMarks);
        // Typing only: a pane filled for another day is not an edit.
        connect(m_notes[i], &QPlainTextEdit::textChanged, &m_setup.control, [this, i] {
            if (m_notes[i]->document()->isModified())
                m_setup.control.typed();
        });
        connect(m_pane[i], &NotePane::captionClicked, this, [this, i] { m_notes[i]->setFocus(Qt::MouseFocusReason); });
    }

    m_subPageList = new QListWidget;
    m_subPageList->setObjectName(u"FileSub"_s);
    AccessibleNames::name(m_subPageList, AccessibleNames::Control::SubPageList);
    m_subPageList->setFont(noteFont);
    // An empty row opens nothing.
    connect(m_subPageList, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        if (item && !item->text().isEmpty())
            m_setup.control.openListedSubPage(item->text());
    });
    // The list is filtered for its focus and keys, and its viewport for pointer moves.
    m_subPageList->installEventFilter(this);
    m_subPageList->viewport()->setMouseTracking(true);
    m_subPageList->viewport()->installEventFilter(this);
    m_pane[2] = new NotePane(2, Colours::kSubPage, m_subPageList, 4, 5, &m_setup.window);
    connect(m_pane[2], &NotePane::captionClicked, this, [this] { m_subPageList->setFocus(Qt::MouseFocusReason); });
    connect(m_pane[2], &NotePane::openRequested, this, &DayPanes::openSubPageList);
    connect(m_pane[2], &NotePane::closeRequested, this, &DayPanes::closeSubPageList);
}

void DayPanes::buildEarlierYears()
{
    m_earlierList = new EarlierYearsList;
    m_earlierList->setFont(Fonts::pGothic(10));
    m_earlierPane = new NotePane(3, Colours::kEarlierYears, m_earlierList, 6, 7, &m_setup.window);
    // Shown or not from the date label's menu, never opened or closed in place.
    m_earlierPane->openImage()->hide();
    m_earlierPane->closeImage()->hide();
    m_earlierPane->hide();
    connect(m_earlierList, &EarlierYearsList::daySelected, this, &DayPanes::daySelected);
    connect(m_earlierPane, &NotePane::captionClicked, this, [this] { m_earlierList->setFocus(Qt::MouseFocusReason); });
    // Filtered so that its caption lights with its focus.
    m_earlierList->installEventFilter(this);
}

void DayPanes::addPalette()
{
    m_palette = new WordPalette(&m_setup.window);
    m_palette->hide();
    // A left press inserts the word and a right press edits it; other buttons change no word.
    connect(m_palette, &WordPalette::wordPressed, this, [this](int index, Qt::MouseButton button) {
        if (button == Qt::LeftButton)
            insertPaletteWord(index);
        else if (button == Qt::RightButton)
            editPaletteWord(index);
        // Chosen by keyboard: the typing goes on in the pane.
        if (m_palette->hasFocus())
            m_notes[m_activePane]->setFocus(Qt::OtherFocusReason);
    });
    // Leaving the palette hands the keyboard back to the pane typed in last.
    connect(m_palette, &WordPalette::left, this, [this] { m_notes[m_activePane]->setFocus(Qt::OtherFocusReason); });
}

void DayPanes::showDay(const MonthStore &shown, const QDate &day)
{
    const QString texts[2] = {shown.schedulePane(), shown.diaryPane()};
    for (int i = 0; i < 2; ++i) {
        // Refilling an unchanged pane would only throw away its caret and undo history.
        if (m_notes[i]->noteText() != texts[i])
            m_notes[i]->setNoteText(texts[i]);
        // A month whose file could not be read takes nothing: it would be written over the unread notes.
        m_notes[i]->setReadOnly(!shown.isEditable());
        // Only an unreadable month takes away the text interaction here; nothing in this method
        // gives it back for a readable one.
        if (!shown.isEditable())
            m_notes[i]->setTextInteractionFlags(Qt::NoTextInteraction);
        m_notes[i]->setPlaceholderText(shown.isEditable() ? QString()
                                                          : u"この月のデータファイルを読み込めませんでした"_s);
    }
    // For example, the first of a month gives "1月1日" followed by the weekday mark in brackets.
    const QString date = u"%1月%2日(%3)"_s.arg(day.month()).arg(day.day()).arg(DateText::weekdayChar(day));
    m_pane[0]->caption()->setText(u"予　定　"_s + date);
    m_pane[1]->caption()->setText(u"日　記　"_s + date);
    m_pane[2]->caption()->setText(u"サブページ　"_s + date);
    refreshSubPageList();
    showEarlierYears(day);
}

// Unlike showDay, this leaves the read-only state, the captions and the earlier years as they are.
void DayPanes::showStored(const MonthStore &shown)
{
    const QString texts[2] = {shown.schedulePane(), shown.diaryPane()};
    for (int i = 0; i < 2; ++i) {
        if (m_notes[i]->noteText() != texts[i])
            m_notes[i]->setNoteText(texts[i]);
    }
    refreshSubPageList();
}

void DayPanes::refreshSubPageList()
{
    // The sub-pages are read again from disk before the day's names are taken.
    m_setup.control.rereadSubPages();
    const QStringList names = m_setup.control.subPages().namesOfDay(m_setup.control.dayPattern());
    // Filled again only when it changed: refilling draws the list again and loses its selection.
    QStringList shown;
    for (int i = 0; i < m_subPageList->count(); ++i)
        shown.append(m_subPageList->item(i)->text());
    if (shown == names)
        return;
    m_subPageList->clear();
    m_subPageList->addItems(names);
}

void DayPanes::setEarlierYearsShown(bool shown)
{
    m_earlierPane->setVisible(shown);
}

void DayPanes::showEarlierYears(const QDate &day)
{
    // A hidden column is not filled, so showing it later needs a call with the day.
    if (m_earlierPane->isHidden())
        return;
    m_earlierPane->caption()->setText(u"連用日記　"_s + u"%1月%2日"_s.arg(day.month()).arg(day.day()));
    m_earlierList->showDay(m_setup.control.locations().dataFolder, day);
}

void DayPanes::rereadEarlierYears()
{
    if (!m_earlierPane->isHidden())
        m_earlierList->reread();
}

QSize DayPanes::panesArea(const QSize &client) const
{
    // The panes get less of the client area when the earlier years' column is shown.
    return MainLayout::panesArea(client, !m_earlierPane->isHidden());
}

void DayPanes::layOut(const QSize &client)
{
    const QSize panes = panesArea(client);
    const QRect palette = MainLayout::palette(client);
    m_palette->setGeometry(palette);
    m_palette->layOutWords(MainLayout::paletteWordWidth(palette.width()));
    for (int i = 0; i < 2; ++i) {
        // Each note pane is first given its open geometry and then collapsed if it was closed,
        // because closeNotePane derives the header's place from that geometry.
        const bool open = m_pane[i]->isOpen();
        m_pane[i]->setGeometry(MainLayout::notePane(i, panes, true));
        if (!open)
            closeNotePane(i);
    }
    m_pane[2]->setGeometry(MainLayout::subPagePane(panes, m_pane[2]->isOpen()));
    m_earlierPane->setGeometry(MainLayout::earlierYearsPane(client));
    // Opening or closing the sub-page list again reapplies its height; this also moves the focus.
    if (m_pane[2]->isOpen())
        openSubPageList();
    else
        closeSubPageList();
}

void DayPanes::openNotePane(int pane)
{
    m_pane[pane]->setCloseImageShown(true);
    m_pane[pane]->setGeometry(MainLayout::notePane(pane, panesArea(m_setup.window.size()), true));
    m_palette->show();
    m_palette->raise();
    m_notes[pane]->setFocus(Qt::OtherFocusReason);
    m_setup.window.update();
}

void DayPanes::closeNotePane(int pane)
{
    const QRect open = m_pane[pane]->geometry();
    m_pane[pane]->setCloseImageShown(false);
    // The header keeps the open pane's bottom edge. An open pane with top 100 and height 300 has
    // bottom() 399, so the header's top is 400 minus the header height. Calling this on a closed
    // pane leaves it in place.
    m_pane[pane]->setGeometry(open.left(), open.bottom() + 1 - NotePane::kHeaderHeight, open.width(),
                              NotePane::kHeaderHeight);
    // Focus moves only in a shown window, so closing panes from the settings before the window is
    // shown moves none. A closed schedule hands the focus to the diary, and a closed diary to the
    // month grid.
    if (m_setup.window.isVisible()) {
        if (pane == 0)
            m_notes[1]->setFocus(Qt::OtherFocusReason);
        else
            m_setup.monthView.grid()->setFocus(Qt::OtherFocusReason);
    }
    m_setup.window.update();
}

void DayPanes::openSubPageList()
{
    QRect pane = m_pane[2]->geometry();
    // The top edge stays put; only the height grows, by the list's height.
    pane.setHeight(NotePane::kHeaderHeight + MainLayout::kSubListHeight);
    m_pane[2]->setGeometry(pane);
    m_pane[2]->setCloseImageShown(true);
    m_subPageList->setFocus(Qt::OtherFocusReason);
    m_setup.window.update();
}

void DayPanes::closeSubPageList()
{
    QRect pane = m_pane[2]->geometry();
    pane.setHeight(NotePane::kHeaderHeight);
    m_pane[2]->setGeometry(pane);
    m_pane[2]->setCloseImageShown(false);
    // Focus goes to the schedule only while the window is shown.
    if (m_setup.window.isVisible())
        m_notes[0]->setFocus(Qt::OtherFocusReason);
    m_setup.window.update();
}

void DayPanes::paneGotFocus(int pane)
{
    // The last note pane to get the focus is where palette words and keyboard returns go.
    m_activePane = pane;
    m_pane[pane]->setLit(true);
    m_setup.monthView.setLit(false);
    if (m_pane[pane]->isOpen()) {
        m_palette->show();
        m_palette->raise();
    }
}

void DayPanes::paneLostFocus(int pane)
{
    m_pane[pane]->setLit(false);
    // The keyboard's way into the palette keeps it up.
    if (QApplication::focusWidget() != m_palette)
        m_palette->hide();
    // Each time a note pane loses the focus, the typed notes are saved.
    m_setup.control.saveTyped();
}

void DayPanes::updateTypingMarks()
{
    // Each mark shows whether that pane holds any text, whether or not it was typed.
    m_setup.monthView.grid()->setTypingMarks(!m_notes[0]->document()->isEmpty(), !m_notes[1]->document()->isEmpty());
}

void DayPanes::insertAtCaret(const QString &text)
{
    NoteEdit *pane = m_notes[m_activePane];
    // A read-only pane takes nothing.
    if (pane->isReadOnly())
        return;
    QTextCursor cursor = pane->textCursor();
    // The caret goes to the start of the selection. The inserted text lands before the selected
    // text, which stays.
    const int p = cursor.selectionStart();
    cursor.clearSelection();
    cursor.setPosition(p);
    pane->insertNoteText(cursor, text);
    pane->setTextCursor(cursor);
}

void DayPanes::insertPaletteWord(int index)
{
    insertAtCaret(m_palette->word(index));
}

void DayPanes::editPaletteWord(int index)
{
    // Cancel empties the slot as well.
    const auto answer = m_setup.prompt.input(u"登録"_s, m_setup.title, m_palette->word(index));
    // A word is one line of the palette file.
    m_palette->setWord(index, LineEnds::firstLine(answer.value_or(QString()), LineEnds::Rule::Any).toString());
}

bool DayPanes::controlKey(QObject *watched, QKeyEvent *key)
{
    // The keypad flag is masked, so keypad Enter counts as Enter.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (watched == m_subPageList && mods == Qt::NoModifier && (enter || key->key() == Qt::Key_Space)) {
        if (QListWidgetItem *item = m_subPageList->currentItem(); item && !item->text().isEmpty())
            m_setup.control.openListedSubPage(item->text());
        // The key is used even when no row is current or the row is empty.
        return true;
    }
    for (int i = 0; i < 2; ++i) {
        if (watched != m_notes[i])
            continue;
        // The double click's link, at the caret.
        if (enter && mods == Qt::ControlModifier) {
            // The cursor's position is converted with notePosition, so the signal gets the same
            // kind of caret as a double click.
            Q_EMIT linkAsked(i, m_notes[i]->notePosition(m_notes[i]->textCursor().position()));
            return true;
        }
        // The palette lies below the panes, as a list opens below a box.
        if (key->key() == Qt::Key_Down && mods == Qt::AltModifier && m_palette->isVisible()) {
            m_palette->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return false;
}

void DayPanes::fillSettings(ShownSettings &shown) const
{
    shown.schedulePaneOpen = m_pane[0]->isOpen();
    shown.diaryPaneOpen = m_pane[1]->isOpen();
    shown.subPaneOpen = m_pane[2]->isOpen();
    shown.words = m_palette->words();
}

bool DayPanes::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove && watched == m_subPageList->viewport())
        Q_EMIT pointerMoved();
    const bool focusIn = event->type() == QEvent::FocusIn;
    if (focusIn || event->type() == QEvent::FocusOut) {
        NotePane *lit = watched == m_subPageList ? m_pane[2] : watched == m_earlierList ? m_earlierPane : nullptr;
        if (lit) {
            lit->setLit(focusIn);
            if (focusIn)
                m_setup.monthView.setLit(false);
        }
    }
    // Events are only watched, never consumed; each one goes on to its target.
    return QObject::eventFilter(watched, event);
}
