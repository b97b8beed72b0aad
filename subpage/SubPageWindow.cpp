/*
 * Builds the sub-page editor's window and runs what its tool bar and rename button start: album,
 * delete, print, rename, related persons and CSV export. The constructor lays out the widgets
 * first. It then connects three helpers: a RemoteKeyReceiver that passes keys to handleKey, a
 * PageSync whose change signal takes the file from disk, and RelatedPersons, which builds a new
 * address book for each request. Each tool picture reports its index when clicked, and runTool
 * turns that index back into an action. Actions that can open a box or wait for another window
 * hold a Busy scope on m_shutdown, so a shutdown requested meanwhile runs only after they return.
 */
#include "subpage/SubPageWindow.h"

#include "messaging/AddressBook.h"
#include "messaging/RemoteKeyReceiver.h"
#include "platform/AccessibleNames.h"
#include "platform/Fonts.h"
#include "platform/FramedView.h"
#include "platform/Launcher.h"
#include "platform/Look.h"
#include "platform/Pictures.h"
#include "platform/Prompt.h"
#include "platform/ToolBar.h"
#include "platform/TypingSaver.h"
#include "platform/WindowFinder.h"
#include "subpage/CsvExport.h"
#include "subpage/PageSync.h"
#include "subpage/PageTitle.h"
#include "subpage/RelatedPersons.h"
#include "subpage/SubPageLayout.h"
#include "subpage/SubPagePrinter.h"
#include "subpage/SubPageStore.h"
#include "subpage/TitleDialog.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

using namespace Qt::StringLiterals;

// The page name plus this suffix is the album window's title; openAlbum and renamePage look for
// windows by that title.
const QString SubPageWindow::kAlbumTitleSuffix = u" - Ferrow[Ombrelアプリ]"_s;

namespace {

// The editor's own tool-bar glyphs (files in resources/icons).
const QString kCsvGlyph = u"file-type-csv"_s;
const QString kAlbumGlyph = u"photo"_s;
const QString kDeleteGlyph = u"trash"_s;

} // namespace

SubPageWindow::SubPageWindow(const SubPageServices &services, QWidget *parent) : QWidget(parent), m_services(services)
{
    setObjectName(u"Form1"_s);
    buildWindow();
    resize(SubPageLayout::kOpeningClient);
    // Keys sent by other programs come in here and take the same path as a Shift+F12 typed in the
    // window (see eventFilter).
    m_receiver =
        new RemoteKeyReceiver(this, [this](int keyCode, int shiftMask) { return handleKey(keyCode, shiftMask); });
    m_sync = new PageSync(m_services.readFile, this);
    // Any change on disk is first taken into the window; only the question about conflict copies
    // waits for a moment with no box open.
    connect(m_sync, &PageSync::changed, this, [this] {
        takeChangesFromDisk();
        // A question never opens over another box or dialog; the next change or the next start asks it.
        if (!QApplication::activeModalWidget())
            offerConflictCopies();
    });
    // Built for each request: the window's title, which the address book answers, changes with a rename.
    m_related = new RelatedPersons(m_persons, m_services.prompt, [this] {
        // Built inside the lambda so that it reads m_name at request time; a page renamed since
        // start is then asked for under its new name.
        return AddressBook({m_services.prompt, m_services.launcher, m_locations.programFolder,
                            m_locations.appDataFolder, QString::fromUtf8(MIRELO_HOME_PAGE), MIRELO_VERSION_MAJOR,
                            m_name});
    });
    // Every related-persons action runs inside a Busy scope, so a requested shutdown cannot end
    // the editor in the middle of one.
    m_related->setGuard([this](const std::function<void()> &action) {
        const Busy busy(m_shutdown);
        action();
    });
    // A box opened because of a remote key is held until the receiver has answered the sender. A
    // box that was held while the editor ended is dropped, because m_ended is checked when it
    // finally runs.
    m_related->setReceiveBoxes([this](const std::function<void()> &box) {
        m_receiver->afterAnswer([this, box] {
            if (m_ended)
                return;
            const Busy busy(m_shutdown);
            box();
        });
    });
}

SubPageWindow::~SubPageWindow() = default;

void SubPageWindow::buildWindow()
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    Look::setGround(palette, Look::kGround);
    setPalette(palette);
    setMouseTracking(true);

    m_band = new QLabel(this);
    m_band->setObjectName(u"LabelVVer(0)"_s);
    m_band->setAutoFillBackground(true);
    QPalette bandPalette = m_band->palette();
    bandPalette.setColor(QPalette::Window, Look::kBand);
    m_band->setPalette(bandPalette);
    // Fixed pixel places throughout, matching the opening size; resizeEvent later widens the band
    // to the window and stretches the text and the list.
    m_band->setGeometry(0, 0, 705, 65);
    m_band->setMouseTracking(true);
    m_band->installEventFilter(this);

    struct ToolPlace
    {
        Tool tool;
        QRect place;
        QString tip;
    };
    // The album entry has no tip; it gets an accessible name in the loop below instead.
    const ToolPlace tools[] = {
        {Tool::Print, {8, 16, 48, 48}, u"印刷"_s},
        {Tool::Csv, {64, 16, 48, 48}, u"CSV出力"_s},
        {Tool::AddressBook, {168, 16, 109, 48}, u"Pellamを起動し人物をリンクする"_s},
        {Tool::Album, {288, 16, 162, 48}, QString()},
        {Tool::Delete, {488, 16, 48, 48}, u"サブページ削除"_s},
    };
    // Each picture is drawn at its tool's rectangle size. The empty pixmap after the switch is
    // reached only by a value outside the enum.
    const auto toolPicture = [](Tool tool, const QSize &size) {
        switch (tool) {
        case Tool::Print:
            return Pictures::glyph(Pictures::kPrint, size, Look::kBand, 30);
        case Tool::Csv:
            return Pictures::glyph(kCsvGlyph, size, Look::kBand, 30);
        case Tool::AddressBook:
            return Pictures::labelledGlyph(Pictures::kAddressBook, u"Pellam"_s, size, Look::kBand, 30);
        case Tool::Album:
            return Pictures::labelledGlyph(kAlbumGlyph, u"Ferrow"_s, size, Look::kBand, 30);
        case Tool::Delete:
            return Pictures::glyph(kDeleteGlyph, size, Look::kBand, 30);
        }
        return QPixmap();
    };
    for (const ToolPlace &tool : tools) {
        // The enum's number is the image's index, and clicked hands it back. For example, Delete
        // is 5, and runTool(Tool(5)) calls deletePage.
        auto *image = new ToolImage(int(tool.tool), tool.tip, this);
        image->setGeometry(tool.place);
        if (tool.tool == Tool::Album) // its picture says which program, not what it does
            AccessibleNames::name(image, AccessibleNames::Control::AlbumTool);
        image->setPixmap(toolPicture(tool.tool, tool.place.size()));
        connect(image, &ToolImage::hovered, this, &SubPageWindow::showHoverMask);
        connect(image, &ToolImage::clicked, this, [this](int index) {
            m_mask->hide();
            runTool(Tool(index));
        });
        m_tools.append(image);
    }
    // A single mask is shared by all tools and moved over the one hovered. It is hidden on a
    // click, on a mouse move over the window, and on a mouse move over the band.
    m_mask = new HoverMask(0, this);

    auto addLabel = [this](const QString &name, const QString &text, const QPoint &at) {
        auto *label = new QLabel(text, this);
        label->setObjectName(name);
        label->move(at);
        label->adjustSize();
        return label;
    };
    addLabel(u"Label1(0)"_s, u"タイトル"_s, {16, 84});
    addLabel(u"Label1(1)"_s, u"関係者リスト"_s, {16, 128});
    addLabel(u"Label1(2)"_s, u"テキスト"_s, {224, 128});

    m_title = new QLabel(this);
    m_title->setObjectName(u"LabelTitle"_s);
    m_title->setGeometry(64, 80, 561, 25);
    m_title->setFrameShape(QFrame::Box);
    m_title->setAutoFillBackground(true);
    QPalette titlePalette = m_title->palette();
    Look::setGround(titlePalette, Look::kFocus);
    m_title->setPalette(titlePalette);
    m_title->setFont(Fonts::pGothic(14.25));

    m_rename = new QPushButton(u"変更"_s, this);
    m_rename->setObjectName(u"CommandReName"_s);
    AccessibleNames::name(m_rename, AccessibleNames::Control::RenamePage);
    m_rename->setGeometry(632, 80, 49, 25);
    connect(m_rename, &QPushButton::clicked, this, &SubPageWindow::renamePage);

    m_persons = new QListWidget(this);
    m_persons->setObjectName(u"List1"_s);
    AccessibleNames::name(m_persons, AccessibleNames::Control::RelatedPersons);
    m_persons->setGeometry(16, 144, 193, 214);
    m_persons->setFont(Fonts::pGothic(11.25));
    FramedView::keepFrameDrawn(m_persons);

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(u"Text1"_s);
    AccessibleNames::name(m_text, AccessibleNames::Control::PageText);
    m_text->setGeometry(224, 144, 457, 233);
    m_text->setFont(Fonts::pGothic(11.25));
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Saves through saveTyped once typing has paused for kQuietMs, so a killed editor loses at
    // most that pause's worth.
    m_typingSaver = new TypingSaver([this] { saveTyped(); }, TypingSaver::kQuietMs, this);
    connect(m_text, &QPlainTextEdit::textChanged, m_typingSaver, &TypingSaver::edited);
    // A person added or removed is a change to the page like typing: a kill must not lose it.
    const QAbstractItemModel *persons = m_persons->model();
    connect(persons, &QAbstractItemModel::rowsInserted, m_typingSaver, &TypingSaver::edited);
    connect(persons, &QAbstractItemModel::rowsRemoved, m_typingSaver, &TypingSaver::edited);
    connect(persons, &QAbstractItemModel::dataChanged, m_typingSaver, &TypingSaver::edited);

    // Installed on the whole application so that key presses sent to the child controls pass
    // through eventFilter; eventFilter keeps only the ones whose window is this one.
    qApp->installEventFilter(this);
}

void SubPageWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // When SubPageLayout::stretches rejects the size, every control keeps its current geometry.
    if (!SubPageLayout::stretches(size()))
        return;
    m_band->resize(width(), m_band->height());
    m_text->setGeometry(SubPageLayout::text(size(), m_text->pos()));
    m_persons->setGeometry(SubPageLayout::persons(size(), m_persons->geometry()));
}

void SubPageWindow::showHoverMask(int index)
{
    // Indices are unique per the tools array, so at most one tool gets covered.
    for (ToolImage *tool : std::as_const(m_tools)) {
        if (tool->index() == index)
            m_mask->cover(tool);
    }
}

void SubPageWindow::mouseMoveEvent(QMouseEvent *event)
{
    m_mask->hide();
    QWidget::mouseMoveEvent(event);
}

bool SubPageWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Every key of the window's controls reaches the key handler first.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget *>(watched)->window() == this) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Only Shift with F12, and no other modifier, stands for the person-picked key. When
        // handleKey takes it, the event is consumed and the focused control never sees it.
        if (key->key() == Qt::Key_F12 && key->modifiers() == Qt::ShiftModifier &&
            handleKey(RemoteKeys::kPersonPicked.keyCode, RemoteKeys::kPersonPicked.shiftMask))
            return true;
    }
    // The band is a child with its own mouse tracking, so its moves never reach this window's
    // mouseMoveEvent; this check hides the mask for it.
    if (event->type() == QEvent::MouseMove && watched == m_band)
        m_mask->hide();
    return QWidget::eventFilter(watched, event);
}

bool SubPageWindow::handleKey(int keyCode, int shiftMask)
{
    // Any other key returns false, so the sender or the event filter lets it go on unhandled.
    if (RemoteKey{keyCode, shiftMask} != RemoteKeys::kPersonPicked)
        return false;
    const Busy busy(m_shutdown);
    m_related->receivePerson();
    return true;
}

void SubPageWindow::runTool(Tool tool)
{
    switch (tool) {
    case Tool::Print:
        printPage();
        break;
    case Tool::Csv:
        exportCsv();
        break;
    case Tool::AddressBook:
        addRelatedPersons();
        break;
    case Tool::Album:
        openAlbum();
        break;
    case Tool::Delete:
        deletePage();
        break;
    }
}

void SubPageWindow::openAlbum()
{
    const Busy busy(m_shutdown);
    // When the album program is not in the program folder, the user is offered its install and
    // nothing else happens.
    const QString program = m_locations.programFolder + u"/ferw"_s;
    if (!QFileInfo::exists(program)) {
        AddressBook::askToInstall(m_services.prompt, m_services.launcher, u"Ferrow"_s, MIRELO_VERSION_MAJOR,
                                  QString::fromUtf8(MIRELO_HOME_PAGE));
        return;
    }
    const QString albumTitle = m_name + kAlbumTitleSuffix;
    // The album is started, with the page name as its only argument, only when no window with its
    // title is found; an open album is just brought forward.
    if (!WindowFinder::exists(albumTitle, 1000)) {
        if (!m_services.launcher.startProgram(program, {m_name})) {
            m_services.prompt.tell(m_name, u"Ferrowを起動できませんでした\n"_s + program, BoxIcon::Error);
            return;
        }
    }
    // A freshly started album comes up by itself; no wait for its window.
    WindowFinder::bringToFront(albumTitle, 1000);
}

void SubPageWindow::deletePage()
{
    const Busy busy(m_shutdown);
    MessageBoxText box;
    box.title = m_name;
    box.text = u"このサブページを削除しますか?"_s;
    box.buttons = BoxButtons::YesNo;
    box.defaultAnswer = BoxAnswer::No;
    if (m_services.prompt.ask(box) != BoxAnswer::Yes)
        return;
    // Set before anything is removed, so mustSave refuses every later save, even when some removal
    // step fails.
    m_pageDeleted = true;
    SubPageStore store(m_locations.subFolder(), albumDataFolder());
    const QStringList failures = store.remove(m_name);
    if (!failures.isEmpty())
        m_services.prompt.tell(m_name, u"削除できなかったものがあります\n"_s + failures.join(u'\n'), BoxIcon::Error);
    // Unregistered first: the calendar, refreshing its list, must not reach this window any more.
    finish();
    // The calendar is told only after finish has detached the receiver, and the program quits from
    // the event loop once this handler has returned.
    notifyCalendar();
    hide();
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

void SubPageWindow::printPage()
{
    // Created on the first print and kept for the window's life.
    if (!m_printer) {
        m_printer = std::make_unique<SubPagePrinter>(
            SubPagePrinter::Setup{m_services.prompt, m_services.launcher, m_services.printers,
                                  m_services.folders.desktop, m_locations.appDataFolder},
            this);
    }
    m_printer->run(m_title->text(), page());
}

void SubPageWindow::renamePage()
{
    const Busy busy(m_shutdown);
    // The album data is renamed along with the page, so a rename is refused while an album under
    // the old name is open.
    if (WindowFinder::exists(m_name + kAlbumTitleSuffix, 1000)) {
        m_services.prompt.tell(m_name, u"Ferrowを終了してから変更ボタンをクリックして下さい"_s, BoxIcon::Warning);
        return;
    }
    TitleDialog dialog(m_name, m_locations.subFolder(), m_services.prompt, this);
    dialog.exec();
    const QString newName = dialog.newName();
    // An empty name from the dialog leaves the page, the files and the window as they were.
    if (newName.isEmpty())
        return;
    SubPageStore store(m_locations.subFolder(), albumDataFolder());
    QString error;
    if (const auto renamed = PageTitle::rename(*m_receiver, store, m_name, newName, &error);
        renamed != PageTitle::Rename::Renamed) {
        m_services.prompt.tell(m_name, error,
                               renamed == PageTitle::Rename::TitleTaken ? BoxIcon::Warning : BoxIcon::Error);
        return;
    }
    m_name = newName;
    // After the rename the old path no longer names the page, so the sync watches the new file.
    m_sync->watch(pageFile());
    setWindowTitle(m_name);
    m_title->setText(m_name);
    notifyCalendar();
    raise();
    activateWindow();
}

void SubPageWindow::addRelatedPersons()
{
    const Busy busy(m_shutdown);
    m_related->addRelatedPersons(m_name);
}

void SubPageWindow::exportCsv()
{
    const Busy busy(m_shutdown);
    // What the window shows, saved or not.
    const SubPage shown = page();
    CsvExport::writeToDesktop(m_services.prompt, m_services.launcher, m_services.folders.desktop,
                              {m_name, shown.text, shown.persons});
}
