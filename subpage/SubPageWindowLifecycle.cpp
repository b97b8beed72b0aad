// The sub-page editor's life: starting on its page, loading and saving it, telling the calendar, and ending.
#include "subpage/SubPageWindow.h"

#include "common/RescueFile.h"
#include "common/TextMerge.h"
#include "messaging/RemoteKeyReceiver.h"
#include "platform/Prompt.h"
#include "platform/RuntimeFolder.h"
#include "platform/TypingSaver.h"
#include "platform/WindowFinder.h"
#include "subpage/PageSync.h"
#include "subpage/PageTitle.h"
#include "subpage/RelatedPersons.h"
#include "subpage/SubPageStore.h"
#include "subpagefiles/SubPageName.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

const QString kConflictMarked =
    u"このページは別の場所でも変更されていました。同じ箇所が両方で書き換えられていたため、両方の内容を残しました。"
    u"\n「%1」の行の後が別の場所で書かれた内容です。"_s;

} // namespace

QString SubPageWindow::pageFile() const
{
    return m_locations.subFolder() + u'/' + m_name;
}

bool SubPageWindow::startUp(const QString &commandLine)
{
    const Busy busy(m_shutdown);
    if (commandLine.isEmpty()) {
        m_services.prompt.tell(u"Mirelo"_s, u"ファイル指定がありません"_s, BoxIcon::Error);
        return false;
    }
    QString reason;
    // The name becomes a file name, a window title and album paths: only a plain file name will do.
    if (!SubPageName::isSafe(commandLine, &reason)) {
        m_services.prompt.tell(u"Mirelo"_s, u"サブページ名が正しくありません\n"_s + reason, BoxIcon::Error);
        return false;
    }
    m_name = commandLine;
    setWindowTitle(m_name);
    // Two editors of one file would lose each other's changes: the one that has the page is brought forward.
    switch (PageTitle::claim(*m_receiver, m_name, &reason)) {
    case PageTitle::Start::Registered:
        break;
    case PageTitle::Start::OtherEditorBroughtForward:
        m_ended = true;
        return true;
    case PageTitle::Start::Refused:
        m_services.prompt.tell(m_name, reason, BoxIcon::Warning);
        return false;
    }
    m_locations =
        DataLocations::resolve(m_services.folders.programFolder, m_services.folders.home, m_services.folders.config);
    m_locations.createAppDataFolder();
    // Started alone in a fresh home, the editor still has somewhere to save its page.
    QDir().mkpath(m_locations.subFolder());
    RescueFile::prepare(m_locations.appDataFolder, m_locations.dataFolder, RuntimeFolder::path());
    m_pageDeleted = false;
    m_title->setText(m_name);
    clearPage();
    if (!loadPage()) {
        finish();
        return false;
    }
    m_seenPages.clear();
    rememberSaved(page());
    m_started = true;
    m_sync->watch(pageFile());
    offerConflictCopies();
    // A page is opened to be written in: the keyboard starts in the text, not on the first tool.
    m_text->setFocus(Qt::OtherFocusReason);
    return true;
}

void SubPageWindow::clearPage()
{
    m_persons->clear();
    m_text->clear();
    m_reserved.fill(QString());
}

void SubPageWindow::fill(const SubPage &page)
{
    m_persons->addItems(page.persons);
    m_text->setPlainText(page.text);
    m_reserved = page.reserved;
    m_text->document()->setModified(false);
}

SubPage SubPageWindow::page() const
{
    SubPage page;
    for (int i = 0; i < m_persons->count(); ++i)
        page.persons << m_persons->item(i)->text();
    page.text = m_text->toPlainText();
    page.reserved = m_reserved;
    return page;
}

bool SubPageWindow::loadPage()
{
    QString error;
    SubPageFile::LoadStatus status = SubPageFile::LoadStatus::Loaded;
    const auto loaded = SubPageFile::load(pageFile(), &error, &status, m_services.readFile);
    switch (status) {
    case SubPageFile::LoadStatus::Loaded:
        fill(*loaded);
        break;
    case SubPageFile::LoadStatus::Missing:
        savePage();
        notifyCalendar();
        break;
    case SubPageFile::LoadStatus::TooShort:
    case SubPageFile::LoadStatus::TooLarge:
        m_keepUnreadFile = true;
        m_services.prompt.tell(m_name, u"サブページファイルを読み込めませんでした\n"_s + error, BoxIcon::Warning);
        break;
    case SubPageFile::LoadStatus::Unreadable:
        // Whatever it holds stays as it is: an editor that showed it empty would write over it.
        m_services.prompt.tell(
            m_name, u"サブページファイルを読み込めませんでした\n%1\nファイルを変更せずに終了します"_s.arg(error),
            BoxIcon::Error);
        return false;
    }
    return true;
}

PageSync::Plan SubPageWindow::planSave() const
{
    const std::optional<SubPage> onDisk = m_sync->onDisk();
    // A file the engine put in place of our last write, which it kept as a conflict copy, did not grow out of it.
    const bool sibling = onDisk && *onDisk != m_lastSaved && m_sync->baseKeptAsCopy(m_lastSaved);
    return PageSync::plan(m_lastSaved, page(), onDisk, sibling ? TextMerge::Base::Uncertain : TextMerge::Base::Common);
}

void SubPageWindow::rememberSaved(const SubPage &page)
{
    m_lastSaved = page;
    rememberSeen(page);
}

void SubPageWindow::rememberSeen(const SubPage &page)
{
    if (m_seenPages.isEmpty() || m_seenPages.constLast() != page)
        m_seenPages.append(page);
    // A few recent versions are enough to find where a copy went apart; a long run must not hoard pages.
    constexpr qsizetype kVersionsKept = 8;
    while (m_seenPages.size() > kVersionsKept)
        m_seenPages.removeFirst();
}

bool SubPageWindow::savePage()
{
    const PageSync::Plan plan = planSave();
    if (plan.action == PageSync::Action::TakeTheirs) {
        showPage(plan.page);
        rememberSaved(plan.page);
        m_keepUnreadFile = false;
        return true;
    }
    // Shown before the write: a merge that cannot be written stays in the window to be saved again.
    if (plan.action == PageSync::Action::WriteMerged) {
        showPage(plan.page);
        rememberSeen(plan.onDisk);
    }
    QString error;
    const Busy busy(m_shutdown);
    if (!SubPageFile::save(pageFile(), plan.page, &error)) {
        m_services.prompt.tell(m_name, u"サブページファイルを保存できませんでした\n"_s + error, BoxIcon::Error);
        return false;
    }
    rememberSaved(plan.page);
    m_keepUnreadFile = false;
    // A clean merge is simply taken; only words both sides changed differently are worth a box.
    if (plan.conflicted) {
        m_services.prompt.tell(m_name, kConflictMarked.arg(TextMerge::kSeparator), BoxIcon::Information);
    }
    return true;
}

void SubPageWindow::notifyCalendar()
{
    if (!QFileInfo::exists(m_locations.programFolder + u"/tavo"_s))
        return;
    if (!WindowFinder::exists(PeerTitles::kCalendar, 1000))
        return;
    sendRemoteKey(PeerTitles::kCalendar, RemoteKeys::kSubPagesChanged.text(), 1000);
}

bool SubPageWindow::mustSave() const
{
    if (!m_started || m_pageDeleted)
        return false;
    // A file that could not be read as a page is kept unless the user changed the page.
    return !(m_keepUnreadFile && !m_text->document()->isModified() && m_persons->count() == 0);
}

void SubPageWindow::finish()
{
    m_ended = true;
    m_sync->watch(QString());
    // Only now, with the file written: until here, a calendar that opens this page finds this window, and a second
    // editor could not read the page before this one has saved it.
    m_receiver->detach();
}

void SubPageWindow::requestShutdown()
{
    if (!m_ended)
        m_shutdown.request();
}

void SubPageWindow::saveTyped()
{
    if (!m_ended && mustSave() && page() != m_lastSaved)
        savePage();
}

void SubPageWindow::saveBeforeExit()
{
    if (m_ended)
        return;
    if (mustSave()) {
        // As a save does, without a box: nobody is left to answer one.
        const PageSync::Plan plan = planSave();
        if (plan.action != PageSync::Action::TakeTheirs && !SubPageFile::save(pageFile(), plan.page) &&
            plan.page != m_lastSaved) {
            // The calendar tells the user at its next start.
            RescueFile::saveOrLog(m_locations.appDataFolder, m_name, SubPageFile::toLines(plan.page));
        }
    }
    finish();
}

void SubPageWindow::endNow()
{
    if (m_ended)
        return;
    saveBeforeExit();
    hide();
    // From the main loop once this handler has returned; before that loop runs, main sees hasEnded().
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

void SubPageWindow::closeEvent(QCloseEvent *event)
{
    if (m_ended || !m_started) {
        event->accept();
        return;
    }
    const Busy busy(m_shutdown);
    // After the message, the window stays so that the text can be saved again or copied; when the page is what was
    // loaded or last saved, nothing would be lost and it closes (a sub-page folder that is missing must not keep
    // the editor open for ever).
    if (mustSave() && !savePage() && page() != m_lastSaved) {
        event->ignore();
        return;
    }
    finish();
    event->accept();
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}
