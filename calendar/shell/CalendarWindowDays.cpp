// The calendar window and the selected day: moving the date, the panes' notes, the day's sub-pages, links and
// the word palette.
#include "calendar/shell/CalendarWindow.h"

#include "calendar/model/MonthConflictCopies.h"

#include "calendar/shell/NoteLinks.h"
#include "calendar/shell/WordPalette.h"
#include "calendar/widgets/DaySettingDialog.h"
#include "calendar/widgets/EarlierYearsList.h"
#include "calendar/widgets/MonthGridWidget.h"
#include "calendar/widgets/MonthView.h"
#include "calendar/widgets/NoteEdit.h"
#include "calendar/widgets/NotePane.h"
#include "common/DateText.h"
#include "common/FileWatch.h"
#include "common/FullWidth.h"
#include "common/LineEnds.h"
#include "messaging/AddressBook.h"
#include "platform/Clock.h"
#include "platform/Launcher.h"
#include "platform/Prompt.h"
#include "platform/WindowFinder.h"
#include "subpagefiles/SubPageName.h"

#include <QApplication>
#include <QFileInfo>
#include <QListWidget>
#include <QTextCursor>
#include <QUrl>

using namespace Qt::StringLiterals;

void CalendarWindow::openSubPage(const QString &name)
{
    if (WindowFinder::exists(name, 1000)) {
        if (WindowFinder::bringToFront(name))
            return;
        // An editor that is ending held the title a moment ago: a new one opens the page once it has let it go.
        if (!WindowFinder::waitUntil([&name] { return !WindowFinder::exists(name, 200); }, 3000))
            return;
    }
    const QString program = m_locations.programFolder + u"/tavopage"_s;
    // The name is the editor's whole command line, handed over as one argument: never through a shell.
    if (!QFileInfo(program).isExecutable() || !m_services.launcher.startProgram(program, {name}))
        m_services.prompt.tell(kCaption, u"サブページエディタを起動できませんでした\n"_s + program, BoxIcon::Error);
}

void CalendarWindow::openListedSubPage(const QString &name)
{
    const QFileInfo file(m_locations.subFolder() + u'/' + name);
    // An editor still open on it keeps the page and is brought forward.
    if (!file.exists() && !file.isSymLink() && !WindowFinder::exists(name, 1000)) {
        // The list and the grid's marks as the folder is now.
        drawMonth();
        m_services.prompt.tell(
            kCaption,
            u"サブページ「%1」は見つかりません。\n別の場所で名前が変わったか、削除された可能性があります。"_s.arg(name),
            BoxIcon::Warning);
        return;
    }
    openSubPage(name);
}

QString CalendarWindow::findSubPage(const QString &dayPattern, const QString &title) const
{
    if (m_subPageList->count() == 0)
        return QString();
    return m_subPages.find(dayPattern, title);
}

void CalendarWindow::addSubPage()
{
    if (!m_services.prompt.confirm(LinkKind::SubPage, u"サブページを追加しますか？"_s))
        return;
    openSubPage(SubPageName::forNewPage(m_dayPattern, m_subPages.freeTitle(m_dayPattern)));
}

void CalendarWindow::actOnLink(int pane, int caret)
{
    const NoteLinks::Link link = NoteLinks::linkAtCaret(m_notes[pane]->noteText(), caret);
    if (link.text.isEmpty())
        return;
    switch (link.kind) {
    case LinkKind::NetAddress:
        if (m_services.prompt.confirm(link.kind, link.text + u"\r\n へアクセスしますか？"_s))
            openAddress(QUrl(link.text));
        break;
    case LinkKind::MailAddress:
        if (m_services.prompt.confirm(link.kind, link.text + u"\r\n へメール送信しますか？"_s))
            openAddress(QUrl(u"mailto:"_s + link.text));
        break;
    case LinkKind::Person:
        m_addressBook->openPerson(link.text);
        break;
    case LinkKind::SubPage: {
        const QString title = FullWidth::title(link.text);
        const QString found = findSubPage(m_dayPattern, title);
        if (!found.isEmpty())
            openSubPage(found);
        else if (m_services.prompt.confirm(link.kind, title + u"\r\nのサブページを追加しますか？"_s))
            openSubPage(SubPageName::forNewPage(m_dayPattern, title));
        break;
    }
    }
}

void CalendarWindow::insertAtCaret(const QString &text)
{
    // A selection is not replaced: it follows the inserted text.
    NoteEdit *pane = m_notes[m_activePane];
    if (pane->isReadOnly())
        return;
    QTextCursor cursor = pane->textCursor();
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

void CalendarWindow::moveDate(const QDate &date)
{
    m_currentDate = date.isValid() ? date : m_currentDate;
    drawMonth();
}

void CalendarWindow::showDay(const QDate &date)
{
    m_currentDate = date;
    drawMonth();
}

void CalendarWindow::selectDay()
{
    if (!m_store)
        return;
    // The step's boxes open once the panes show the new day: what they let through sees a finished step.
    MonthStore::NoticeHold hold(*m_store);
    // A month that cannot be written is not left: its notes exist nowhere else.
    const QString monthBefore = m_store->monthKey;
    if (!m_store->selectDay(m_currentDate, m_notes[0]->noteText(), m_notes[1]->noteText()))
        m_currentDate = m_store->shownDate();
    // Leaving a month writes it.
    if (m_store->monthKey != monthBefore)
        feedAfterSave();
    // The panes are filled from the tables below, whatever the step merged into them.
    m_store->takeNotesChanged();
    const QString texts[2] = {m_store->schedulePane(), m_store->diaryPane()};
    for (int i = 0; i < 2; ++i) {
        // Refilling an unchanged pane would only throw away its caret and undo history.
        if (m_notes[i]->noteText() != texts[i])
            m_notes[i]->setNoteText(texts[i]);
        // A month whose file could not be read takes nothing: it would be written over the unread notes.
        m_notes[i]->setReadOnly(!m_store->isEditable());
        if (!m_store->isEditable())
            m_notes[i]->setTextInteractionFlags(Qt::NoTextInteraction);
        m_notes[i]->setPlaceholderText(m_store->isEditable() ? QString()
                                                             : u"この月のデータファイルを読み込めませんでした"_s);
    }
    const QString date =
        u"%1月%2日(%3)"_s.arg(m_currentDate.month()).arg(m_currentDate.day()).arg(DateText::weekdayChar(m_currentDate));
    m_pane[0]->caption()->setText(u"予　定　"_s + date);
    m_pane[1]->caption()->setText(u"日　記　"_s + date);
    m_pane[2]->caption()->setText(u"サブページ　"_s + date);
    m_dayPattern = DateText::dayPattern(m_currentDate);
    refreshSubPageList();
    showEarlierYears();
    // A newly shown month is looked at soon: its conflict copies are offered.
    const QString monthFile = m_store->monthFile(m_store->monthKey);
    if (m_diskWatch && m_diskWatch->file() != monthFile) {
        m_diskWatch->watchFile(monthFile);
        m_diskWatch->later();
    }
}

void CalendarWindow::drawMonth()
{
    if (!m_store)
        return;
    m_currentDate = MonthGrid::bounded(m_currentDate);
    // selectDay has just read the sub-page folder; the marks use that reading.
    selectDay();
    paintMonth();
    if (m_monthView->grid()->isVisible())
        m_monthView->grid()->setFocus(Qt::OtherFocusReason);
}

void CalendarWindow::paintMonth()
{
    const QDate today = m_services.clock.today();
    const MonthPicture picture = MonthPicture::compose(
        m_currentDate, today, m_weekStart, m_store->tables, [this](const QDate &d) { return m_subPages.hasPageOn(d); },
        m_koyomi);
    m_monthView->showMonth(picture, m_currentDate, today, m_weekStart);
}

void CalendarWindow::showKoyomi(const KoyomiShown &shown)
{
    m_koyomi = shown;
    m_monthView->setKoyomi(shown);
    if (m_store)
        paintMonth();
}

void CalendarWindow::showStoredNotes()
{
    const QString texts[2] = {m_store->schedulePane(), m_store->diaryPane()};
    for (int i = 0; i < 2; ++i) {
        if (m_notes[i]->noteText() != texts[i])
            m_notes[i]->setNoteText(texts[i]);
    }
    refreshSubPageList();
    paintMonth();
}

void CalendarWindow::followDisk()
{
    if (!m_store || !m_shutdown.takesTyping())
        return;
    // Months written here or arriving from another computer.
    feedAfterSave();
    // An open box may step the month or end the program when answered; look once it is closed.
    if (QApplication::activeModalWidget()) {
        m_diskWatch->later();
        return;
    }
    {
        MonthStore::NoticeHold hold(*m_store);
        m_store->storePanes(m_notes[0]->noteText(), m_notes[1]->noteText());
        m_store->takeChangesFromDisk();
        m_store->takeNotesChanged();
        showStoredNotes();
    }
    if (m_store->takeLookAgain())
        m_diskWatch->later();
    // An earlier year's month may be what arrived.
    if (m_extras.earlierYears)
        m_earlierList->reread();
    m_conflictCopies->offer([this] {
        m_store->takeNotesChanged();
        showStoredNotes();
    });
}

void CalendarWindow::refreshSubPageList()
{
    m_subPages.reread();
    const QStringList names = m_subPages.namesOfDay(m_dayPattern);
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
    if (button == Qt::RightButton)
        editDaySetting();
}

void CalendarWindow::askWeekStart(int index)
{
    MessageBoxText box;
    box.title = kCaption;
    box.text = DateText::weekdayCharOf(index + 1) + u"曜日を週の1日目に設定しますか?"_s;
    box.buttons = BoxButtons::YesNo;
    box.defaultAnswer = BoxAnswer::No;
    if (m_services.prompt.ask(box) == BoxAnswer::Yes) {
        m_weekStart = index + 1;
        drawMonth();
    }
}

void CalendarWindow::editDaySetting()
{
    if (!m_store->isEditable())
        return;
    if (!m_daySettingDialog)
        m_daySettingDialog = new DaySettingDialog(this);
    QString &entry = m_store->tables.dayMarkText[m_currentDate.day()];
    entry = m_daySettingDialog->edit(entry, m_currentDate);
    drawMonth();
}
