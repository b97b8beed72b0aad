#include "calendar/control/CalendarController.h"

#include "calendar/control/DayView.h"
#include "calendar/control/MonthNewsText.h"
#include "calendar/model/FieldEscape.h"
#include "calendar/model/MonthGrid.h"
#include "common/DateText.h"
#include "common/FileWatch.h"
#include "platform/Launcher.h"
#include "platform/Prompt.h"
#include "platform/TypingSaver.h"
#include "platform/WindowFinder.h"
#include "subpagefiles/SubPageName.h"

#include <QFileInfo>
#include <QTimer>

using namespace Qt::StringLiterals;

CalendarController::CalendarController(Services services, DayView &view, QObject *parent)
    : QObject(parent), m_services(std::move(services)), m_view(view)
{
    m_typingSaver = new TypingSaver([this] { saveTyped(); }, TypingSaver::kQuietMs, this);
}

CalendarController::~CalendarController() = default;

void CalendarController::start(const DataLocations &locations)
{
    m_locations = locations;
    m_store = std::make_unique<MonthStore>(m_locations.dataFolder);
    m_subPages = SubPageFolder(m_locations.subFolder());
    m_conflictCopies =
        std::make_unique<MonthConflictCopies>(*m_store, m_services.prompt, m_services.title, m_locations.dataFolder);
    m_diskWatch = new FileWatch(this);
    m_diskWatch->addFolder(m_locations.dataFolder);
    m_diskWatch->addFolder(m_locations.subFolder());
    connect(m_diskWatch, &FileWatch::changed, this, &CalendarController::followDisk);
}

void CalendarController::tell(const QList<MonthNews> &news)
{
    MonthNewsText::tell(m_services.prompt, m_services.title, news);
}

QDate CalendarController::currentDate() const
{
    return m_store ? m_store->shownDate() : QDate();
}

void CalendarController::selectDay(const QDate &date)
{
    if (!m_store)
        return;
    const QString monthBefore = m_store->monthKey();
    const MonthOutcome step = m_store->selectDay(MonthGrid::bounded(date), m_view.schedulePane(), m_view.diaryPane());
    // Leaving a month writes it.
    if (m_store->monthKey() != monthBefore)
        requestFeed();
    // The panes are filled from the tables, whatever the step merged into them.
    m_store->takeNotesChanged();
    m_dayPattern = DateText::dayPattern(currentDate());
    m_view.showSelectedDay();
    // A newly shown month is looked at soon: its conflict copies are offered.
    const QString monthFile = m_store->monthFile(m_store->monthKey());
    if (m_diskWatch->file() != monthFile) {
        m_diskWatch->watchFile(monthFile);
        m_diskWatch->later();
    }
    // The step's boxes open once the panes show the new day: what they let through sees a finished step.
    tell(step.news);
}

void CalendarController::typed()
{
    m_typingSaver->edited();
}

void CalendarController::saveTyped()
{
    if (!m_store || !m_services.takesTyping())
        return;
    m_typingSaver->cancel();
    m_store->storePanes(m_view.schedulePane(), m_view.diaryPane());
    const MonthOutcome saved = m_store->save();
    requestFeed();
    // The write met another computer's notes on disk and took or merged them. A box of the write opens once the
    // panes show them: it takes the focus from a pane, and that saves the panes again over the tables.
    if (m_store->takeNotesChanged())
        m_view.showStoredNotes();
    tell(saved.news);
}

void CalendarController::followDisk()
{
    if (!m_store || !m_services.takesTyping())
        return;
    // Months written here or arriving from another computer.
    requestFeed();
    // An open box may step the month or end the program when answered; look once it is closed.
    if (m_view.boxOpen()) {
        m_diskWatch->later();
        return;
    }
    m_store->storePanes(m_view.schedulePane(), m_view.diaryPane());
    const MonthOutcome taken = m_store->takeChangesFromDisk();
    m_store->takeNotesChanged();
    m_view.showStoredNotes();
    tell(taken.news);
    if (m_store->takeLookAgain())
        m_diskWatch->later();
    Q_EMIT diskFollowed();
    m_conflictCopies->offer([this] {
        m_store->takeNotesChanged();
        m_view.showStoredNotes();
    });
}

StoredDay::Notes CalendarController::notesOf(const QDate &date) const
{
    if (!m_store || m_store->monthKey() != DateText::monthKey(date) || !m_store->isEditable())
        return StoredDay::read(m_locations.dataFolder, date);
    StoredDay::Notes notes;
    notes.date = date;
    notes.kind = StoredDay::Notes::Kind::Read;
    // The panes hold the current day as typed, maybe not yet saved.
    if (date == currentDate()) {
        notes.schedule = m_view.schedulePane();
        notes.diary = m_view.diaryPane();
    } else {
        notes.schedule = FieldEscape::storedToPane(m_store->tables().scheduleText[date.day()]);
        notes.diary = FieldEscape::storedToPane(m_store->tables().diaryText[date.day()]);
    }
    return notes;
}

void CalendarController::openSubPage(const QString &name)
{
    WindowFinder::existsLater(name, 1000, this, [this, name](bool open) {
        if (!open)
            return startEditor(name);
        WindowFinder::bringToFrontLater(name, 2000, this, [this, name](bool came) {
            if (came)
                return Q_EMIT subPageHandled();
            // An editor that is ending held the title a moment ago: a new one opens the page once it has let it go.
            openWhenLetGo(name, QDeadlineTimer(3000));
        });
    });
}

void CalendarController::openWhenLetGo(const QString &name, const QDeadlineTimer &deadline)
{
    WindowFinder::existsLater(name, 200, this, [this, name, deadline](bool open) {
        if (!open)
            return startEditor(name);
        if (deadline.hasExpired())
            return Q_EMIT subPageHandled();
        QTimer::singleShot(20, this, [this, name, deadline] { openWhenLetGo(name, deadline); });
    });
}

void CalendarController::startEditor(const QString &name)
{
    const QString program = m_locations.programFolder + u"/tavopage"_s;
    // The name is the editor's whole command line, handed over as one argument: never through a shell.
    if (!QFileInfo(program).isExecutable() || !m_services.launcher.startProgram(program, {name}))
        m_services.prompt.tell(m_services.title, u"サブページエディタを起動できませんでした\n"_s + program,
                               BoxIcon::Error);
    Q_EMIT subPageHandled();
}

void CalendarController::openListedSubPage(const QString &name)
{
    const QFileInfo file(m_locations.subFolder() + u'/' + name);
    if (file.exists() || file.isSymLink())
        return openSubPage(name);
    // An editor still open on it keeps the page and is brought forward.
    WindowFinder::existsLater(name, 1000, this, [this, name](bool open) {
        if (open)
            return openSubPage(name);
        // The list and the grid's marks as the folder is now.
        m_view.redraw();
        m_services.prompt.tell(
            m_services.title,
            u"サブページ「%1」は見つかりません。\n別の場所で名前が変わったか、削除された可能性があります。"_s.arg(name),
            BoxIcon::Warning);
        Q_EMIT subPageHandled();
    });
}

QString CalendarController::findSubPage(const QString &dayPattern, const QString &title) const
{
    // Only the shown day's pages are found, as its list holds them.
    if (m_subPages.namesOfDay(m_dayPattern).isEmpty())
        return QString();
    return m_subPages.find(dayPattern, title);
}

void CalendarController::addSubPage()
{
    if (!m_services.prompt.confirm(LinkKind::SubPage, u"サブページを追加しますか？"_s))
        return;
    openSubPage(SubPageName::forNewPage(m_dayPattern, m_subPages.freeTitle(m_dayPattern)));
}
