// The calendar window and the selected day: moving the date, the panes' notes, the day's sub-pages, links and
// the word palette.
#include "calendar/shell/CalendarWindow.h"

#include "calendar/shell/NoteLinks.h"
#include "calendar/shell/WordPalette.h"
#include "calendar/widgets/DaySettingDialog.h"
#include "calendar/widgets/EarlierYearsList.h"
#include "calendar/widgets/MonthGridWidget.h"
#include "calendar/widgets/MonthView.h"
#include "calendar/widgets/NoteEdit.h"
#include "calendar/widgets/NotePane.h"
#include "common/DateText.h"
#include "common/FullWidth.h"
#include "common/LineEnds.h"
#include "messaging/AddressBook.h"
#include "platform/Clock.h"
#include "platform/Prompt.h"
#include "subpagefiles/SubPageName.h"

#include <QApplication>
#include <QListWidget>
#include <QTextCursor>
#include <QUrl>

using namespace Qt::StringLiterals;

// The link is the one under the caret in that pane's note text; no link text means no action.
void CalendarWindow::actOnLink(int pane, int caret)
{
    const NoteLinks::Link link = NoteLinks::linkAtCaret(m_notes[pane]->noteText(), caret);
    if (link.text.isEmpty())
        return;
    switch (link.kind) {
    case LinkKind::NetAddress:
        // A web address opens only after the user confirms it.
        if (m_services.prompt.confirm(link.kind, link.text + u"\r\n へアクセスしますか？"_s))
            openAddress(QUrl(link.text));
        break;
    case LinkKind::MailAddress:
        // A mail address is opened with the mailto: scheme after confirmation.
        if (m_services.prompt.confirm(link.kind, link.text + u"\r\n へメール送信しますか？"_s))
            openAddress(QUrl(u"mailto:"_s + link.text));
        break;
    case LinkKind::Person:
        m_addressBook->openPerson(link.text);
        break;
    case LinkKind::SubPage: {
        // The sub-page's title is FullWidth's form of the link text; it is searched among the
        // day's pages.
        const QString title = FullWidth::title(link.text);
        const QString found = findSubPage(dayPattern(), title);
        if (!found.isEmpty())
            openSubPage(found);
        else if (m_services.prompt.confirm(link.kind, title + u"\r\nのサブページを追加しますか？"_s))
            openSubPage(SubPageName::forNewPage(dayPattern(), title));
        break;
    }
    }
}

void CalendarWindow::insertAtCaret(const QString &text)
{
    // A selection is not replaced: it follows the inserted text.
    NoteEdit *pane = m_notes[m_activePane];
    // A read-only pane, as for a month that could not be read, takes no insertion.
    if (pane->isReadOnly())
        return;
    QTextCursor cursor = pane->textCursor();
    // The text goes in at the selection's start: with 5 to 9 selected, two inserted characters
    // leave the old selection at 7 to 11, unselected.
    const int p = cursor.selectionStart();
    cursor.clearSelection();
    cursor.setPosition(p);
    pane->insertNoteText(cursor, text);
    pane->setTextCursor(cursor);
}

void CalendarWindow::insertPaletteWord(int index)
{
    insertAtCaret(m_palette->word(index));
}

void CalendarWindow::editPaletteWord(int index)
{
    // Cancel empties the slot as well.
    const auto answer = m_services.prompt.input(u"登録"_s, kCaption, m_palette->word(index));
    // A word is one line of the palette file.
    m_palette->setWord(index, LineEnds::firstLine(answer.value_or(QString()), LineEnds::Rule::Any).toString());
}

// An invalid date keeps the current one, so the month is still redrawn.
void CalendarWindow::moveDate(const QDate &date)
{
    showDay(date.isValid() ? date : currentDate());
}

void CalendarWindow::showDay(const QDate &date)
{
    // Before the controller has started, nothing is selected or painted.
    if (!m_control.isStarted())
        return;
    m_control.selectDay(date);
    paintMonth();
    // Focus goes to the grid only when it is visible.
    if (m_monthView->grid()->isVisible())
        m_monthView->grid()->setFocus(Qt::OtherFocusReason);
}

void CalendarWindow::drawMonth()
{
    showDay(currentDate());
}

QString CalendarWindow::schedulePane() const
{
    return m_notes[0]->noteText();
}

QString CalendarWindow::diaryPane() const
{
    return m_notes[1]->noteText();
}

bool CalendarWindow::boxOpen() const
{
    return QApplication::activeModalWidget() != nullptr;
}

void CalendarWindow::showSelectedDay()
{
    const MonthStore &shown = m_control.store();
    const QString texts[2] = {shown.schedulePane(), shown.diaryPane()};
    for (int i = 0; i < 2; ++i) {
        // Refilling an unchanged pane would only throw away its caret and undo history.
        if (m_notes[i]->noteText() != texts[i])
            m_notes[i]->setNoteText(texts[i]);
        // A month whose file could not be read takes nothing: it would be written over the unread notes.
        m_notes[i]->setReadOnly(!shown.isEditable());
        if (!shown.isEditable())
            m_notes[i]->setTextInteractionFlags(Qt::NoTextInteraction);
        m_notes[i]->setPlaceholderText(shown.isEditable() ? QString()
                                                          : u"この月のデータファイルを読み込めませんでした"_s);
    }
    const QDate day = currentDate();
    // For 14 March the caption reads 3月14日 followed by DateText's weekday character in brackets.
    const QString date = u"%1月%2日(%3)"_s.arg(day.month()).arg(day.day()).arg(DateText::weekdayChar(day));
    m_pane[0]->caption()->setText(u"予　定　"_s + date);
    m_pane[1]->caption()->setText(u"日　記　"_s + date);
    m_pane[2]->caption()->setText(u"サブページ　"_s + date);
    // The sub-page list and the earlier years follow the day as well.
    refreshSubPageList();
    showEarlierYears();
}

void CalendarWindow::paintMonth()
{
    // The picture is composed from today, the week start, the month's tables, whether each day has
    // a sub-page, and the chosen koyomi parts.
    const QDate today = m_services.clock.today();
    const SubPageFolder &pages = m_control.subPages();
    // The picture names the month's holidays in the tables, where the print sheets find them.
    MonthTables tables = store().tables();
    const MonthPicture picture = MonthPicture::compose(
        currentDate(), today, m_weekStart, tables, [&pages](const QDate &d) { return pages.hasPageOn(d); }, m_koyomi);
    // The tables, changed by compose, go back to the store before the view shows the picture.
    store().setTables(tables);
    m_monthView->showMonth(picture, currentDate(), today, m_weekStart);
}

void CalendarWindow::showKoyomi(const KoyomiShown &shown)
{
    m_koyomi = shown;
    m_monthView->setKoyomi(shown);
    // Before start-up the new choice is only stored and handed to the view.
    if (m_control.isStarted())
        paintMonth();
}

void CalendarWindow::showStoredNotes()
{
    // Unlike showSelectedDay, the panes' editable state and captions stay as they are.
    const QString texts[2] = {store().schedulePane(), store().diaryPane()};
    for (int i = 0; i < 2; ++i) {
        if (m_notes[i]->noteText() != texts[i])
            m_notes[i]->setNoteText(texts[i]);
    }
    refreshSubPageList();
    paintMonth();
}

void CalendarWindow::refreshSubPageList()
{
    // The folder is read again first, so pages made outside the window show up.
    m_control.rereadSubPages();
    const QStringList names = m_control.subPages().namesOfDay(dayPattern());
    // Filled again only when it changed: refilling draws the list again and loses its selection.
    QStringList shown;
    for (int i = 0; i < m_subPageList->count(); ++i)
        shown.append(m_subPageList->item(i)->text());
    if (shown == names)
        return;
    m_subPageList->clear();
    m_subPageList->addItems(names);
}

void CalendarWindow::selectByPointer(int x, int y, Qt::MouseButton button)
{
    moveDate(MonthGrid::dateAt(m_monthView->grid()->picture().gridStart, x, y));
    // A right click also opens the day setting, for the day just selected.
    if (button == Qt::RightButton)
        editDaySetting();
}

void CalendarWindow::askWeekStart(int index)
{
    MessageBoxText box;
    box.title = kCaption;
    // index counts from 0, m_weekStart from 1: index 0 stores 1, Sunday.
    box.text = DateText::weekdayCharOf(index + 1) + u"曜日を週の1日目に設定しますか?"_s;
    box.buttons = BoxButtons::YesNo;
    // No is the default, so Enter alone changes nothing.
    box.defaultAnswer = BoxAnswer::No;
    if (m_services.prompt.ask(box) == BoxAnswer::Yes) {
        m_weekStart = index + 1;
        drawMonth();
    }
}

void CalendarWindow::editDaySetting()
{
    // A month that could not be read takes no day marks.
    if (!store().isEditable())
        return;
    if (!m_daySettingDialog)
        m_daySettingDialog = new DaySettingDialog(this);
    const QDate day = currentDate();
    // The day's number, 1 to 31, picks its mark text in the tables.
    store().setDayMark(day.day(), m_daySettingDialog->edit(store().tables().dayMarkText[day.day()], day));
    drawMonth();
}
