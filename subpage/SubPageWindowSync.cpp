// The editor's page file shared with another computer through a file-sync engine: changes that arrive while the
// editor is open, and the conflict copies the engine leaves beside the page.
#include "subpage/SubPageWindow.h"

#include "common/ConflictCopy.h"
#include "platform/Prompt.h"
#include "subpage/PageMerge.h"
#include "subpage/PageSync.h"

#include <QFileInfo>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>

using namespace Qt::StringLiterals;

void SubPageWindow::showPage(const SubPage &page)
{
    const int caret = m_text->textCursor().position();
    const int scrolled = m_text->verticalScrollBar()->value();
    clearPage();
    fill(page);
    QTextCursor cursor = m_text->textCursor();
    cursor.setPosition(std::min(caret, int(m_text->document()->characterCount()) - 1));
    m_text->setTextCursor(cursor);
    m_text->verticalScrollBar()->setValue(scrolled);
}

void SubPageWindow::takeChangesFromDisk()
{
    if (!m_started || m_ended || m_pageDeleted)
        return;
    // Typed here since: the next save merges, nothing changes under the user's hands now.
    if (page() != m_lastSaved)
        return;
    const auto onDisk = m_sync->onDisk();
    // Our own write, a file gone or one that is no page (yet): nothing to take.
    if (!onDisk || *onDisk == m_lastSaved)
        return;
    showPage(*onDisk);
    rememberSaved(*onDisk);
    m_keepUnreadFile = false;
}

void SubPageWindow::offerConflictCopies()
{
    if (!m_started || m_ended || m_pageDeleted)
        return;
    const Busy busy(m_shutdown);
    const QStringList copies = ConflictCopy::copiesOf(m_locations.subFolder(), m_name);
    for (const QString &copy : copies) {
        if (m_shutdown.requested() || m_ended)
            return;
        // Asked once in a run: a copy the user kept stays where it is without asking again.
        if (m_offeredCopies.contains(copy))
            continue;
        m_offeredCopies.insert(copy);
        const QString copyName = QFileInfo(copy).fileName();
        MessageBoxText box;
        box.title = m_name;
        box.text = u"別の場所で保存されたこのページのコピー「%1」があります。\n"
                   u"このページに取り込みますか？\n（取り込んだコピーは Bak フォルダに移します）"_s.arg(copyName);
        box.icon = BoxIcon::Question;
        box.buttons = BoxButtons::YesNo;
        box.defaultAnswer = BoxAnswer::No;
        if (m_services.prompt.ask(box) != BoxAnswer::Yes || m_shutdown.requested())
            continue;
        // Another editor on the folder may have taken the copy in while the box was open.
        if (!QFileInfo::exists(copy)) {
            m_services.prompt.tell(
                m_name,
                u"コピー「%1」はもうありません。\n別の場所で取り込まれたか、削除されたためです。"_s.arg(copyName),
                BoxIcon::Information);
            continue;
        }
        QString error;
        const auto theirs = SubPageFile::load(copy, &error, nullptr, m_services.readFile);
        if (!theirs) {
            m_services.prompt.tell(m_name, u"コピー「%1」を読み込めませんでした\n"_s.arg(copyName) + error,
                                   BoxIcon::Warning);
            continue;
        }
        showPage(PageMerge::mergeCopy(m_seenPages, page(), *theirs).page);
        // The copy stays where it is until its content is on the disk.
        if (!savePage())
            return;
        if (!ConflictCopy::putAside(copy, m_locations.bakFolder(), SubPageFile::kMaxBytes, &error)) {
            m_services.prompt.tell(m_name, u"コピー「%1」を Bak フォルダに移せませんでした\n"_s.arg(copyName) + error,
                                   BoxIcon::Warning);
        }
    }
}
