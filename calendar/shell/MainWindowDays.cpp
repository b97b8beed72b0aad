// The calendar window and the selected day: moving the date, the panes' notes, the day's sub-pages, links and
// the word palette.
#include "calendar/shell/MainWindow.h"

#include "calendar/core/DaySettingDialog.h"
#include "calendar/core/MonthGridWidget.h"
#include "calendar/core/MonthView.h"
#include "calendar/core/NoteEdit.h"
#include "calendar/core/NotePane.h"
#include "calendar/shell/NoteLinks.h"
#include "calendar/shell/WordPalette.h"
#include "common/DateText.h"
#include "common/FullWidth.h"
#include "common/TextFile.h"
#include "messaging/AddressBook.h"
#include "platform/Clock.h"
#include "platform/Launcher.h"
#include "platform/Prompt.h"
#include "platform/WindowFinder.h"

#include <QFileInfo>
#include <QListWidget>
#include <QTextCursor>
#include <QUrl>

using namespace Qt::StringLiterals;

void Form1::OpenSubPage(const QString &name)
{
    if (WindowFinder::FindWindow(name, 1000)) {
        if (WindowFinder::SetForegroundWindow(name))
            return;
        // An editor that is ending held the title a moment ago: a new one opens the page once it has let it go.
        if (!WindowFinder::waitUntil([&name] { return !WindowFinder::FindWindow(name, 200); }, 3000))
            return;
    }
    const QString program = m_locations.programFolder + u"/tavopage"_s;
    // The name is the editor's whole command line, handed over as one argument: never through a shell.
    if (!QFileInfo(program).isExecutable() || !m_services.launcher.startProgram(program, {name}))
        m_services.prompt.tell(kCaption, u"サブページエディタを起動できませんでした\n"_s + program, BoxIcon::Error);
}

QString Form1::FindSubPage(const QString &dayPattern, const QString &title) const
{
    if (m_fileSub->count() == 0)
        return QString();
    return m_subPages.find(dayPattern, title);
}

void Form1::AddSubPage()
{
    if (!m_services.prompt.confirm(LinkKind::SubPage, u"サブページを追加しますか？"_s))
        return;
    OpenSubPage(SubPageFolder::newPageName(DayPattern, m_subPages.freeTitle(DayPattern)));
}

void Form1::ActOnLink(int pane, int caret)
{
    const NoteLinks::Link link = NoteLinks::FindLinkAtCaret(m_text[pane]->noteText(), caret);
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
        m_addressBook->OpenPersonInAddressBook(link.text);
        break;
    case LinkKind::SubPage: {
        const QString title = FullWidth::title(link.text);
        const QString found = FindSubPage(DayPattern, title);
        if (!found.isEmpty())
            OpenSubPage(found);
        else if (m_services.prompt.confirm(link.kind, title + u"\r\nのサブページを追加しますか？"_s))
            OpenSubPage(SubPageFolder::newPageName(DayPattern, title));
        break;
    }
    }
}

void Form1::insertAtCaret(const QString &text)
{
    // A selection is not replaced: it follows the inserted text.
    NoteEdit *pane = m_text[ActivePane];
    if (pane->isReadOnly())
        return;
    QTextCursor cursor = pane->textCursor();
    const int p = cursor.selectionStart();
    cursor.clearSelection();
    cursor.setPosition(p);
    pane->insertNoteText(cursor, text);
    pane->setTextCursor(cursor);
}

void Form1::InsertPaletteWord(int index)
{
    insertAtCaret(m_palette->word(index));
}

void Form1::EditPaletteWord(int index)
{
    // Cancel empties the slot as well.
    const auto answer = m_services.prompt.input(u"登録"_s, kCaption, m_palette->word(index));
    // A word is one line of the palette file.
    m_palette->setWord(index, TextFile::firstLine(answer.value_or(QString())));
}

void Form1::moveDate(const QDate &date)
{
    CurrentDate = date.isValid() ? date : CurrentDate;
    DrawMonth();
}

void Form1::SelectDay()
{
    if (!m_store)
        return;
    // The step's boxes open once the panes show the new day: what they let through sees a finished step.
    MonthStore::NoticeHold hold(*m_store);
    // A month that cannot be written is not left: its notes exist nowhere else.
    if (!m_store->selectDay(CurrentDate, m_text[0]->noteText(), m_text[1]->noteText()))
        CurrentDate = m_store->shownDate();
    const QString texts[2] = {m_store->schedulePane(), m_store->diaryPane()};
    for (int i = 0; i < 2; ++i) {
        // Refilling an unchanged pane would only throw away its caret and undo history.
        if (m_text[i]->noteText() != texts[i])
            m_text[i]->setNoteText(texts[i]);
        // A month whose file could not be read takes nothing: it would be written over the unread notes.
        m_text[i]->setReadOnly(!m_store->isEditable());
        if (!m_store->isEditable())
            m_text[i]->setTextInteractionFlags(Qt::NoTextInteraction);
        m_text[i]->setPlaceholderText(m_store->isEditable() ? QString()
                                                            : u"この月のデータファイルを読み込めませんでした"_s);
    }
    const QString date =
        u"%1月%2日(%3)"_s.arg(CurrentDate.month()).arg(CurrentDate.day()).arg(DateText::weekdayChar(CurrentDate));
    m_pane[0]->caption()->setText(u"予　定　"_s + date);
    m_pane[1]->caption()->setText(u"日　記　"_s + date);
    m_pane[2]->caption()->setText(u"サブページ　"_s + date);
    DayPattern = DateText::dayPattern(CurrentDate);
    refreshSubPageList();
}

void Form1::DrawMonth()
{
    if (!m_store)
        return;
    CurrentDate = MonthGrid::bounded(CurrentDate);
    // SelectDay has just read the sub-page folder; the marks use that reading.
    SelectDay();
    const QDate today = m_services.clock.today();
    const MonthPicture picture = MonthPicture::compose(CurrentDate, today, WeekStart, m_store->tables,
                                                       [this](const QDate &d) { return m_subPages.hasPageOn(d); });
    m_monthView->show(picture, CurrentDate, today, WeekStart);
    if (m_monthView->grid()->isVisible())
        m_monthView->grid()->setFocus(Qt::OtherFocusReason);
}

void Form1::refreshSubPageList()
{
    m_subPages.reread();
    m_fileSub->clear();
    m_fileSub->addItems(m_subPages.namesOfDay(DayPattern));
}

void Form1::selectByPointer(int x, int y, Qt::MouseButton button)
{
    moveDate(MonthGrid::dateAt(m_monthView->grid()->picture().gridStart, x, y));
    if (button == Qt::RightButton)
        editDaySetting();
}

void Form1::askWeekStart(int index)
{
    MessageBoxText box;
    box.title = kCaption;
    box.text = DateText::weekdayCharOf(index + 1) + u"曜日を週の1日目に設定しますか?"_s;
    box.buttons = BoxButtons::YesNo;
    box.defaultAnswer = BoxAnswer::No;
    if (m_services.prompt.ask(box) == BoxAnswer::Yes) {
        WeekStart = index + 1;
        DrawMonth();
    }
}

void Form1::editDaySetting()
{
    if (!m_store->isEditable())
        return;
    if (!m_form2)
        m_form2 = new DaySettingDialog(this);
    QString &entry = m_store->tables.DayMarkText[CurrentDate.day()];
    entry = m_form2->edit(entry, CurrentDate);
    DrawMonth();
}
