#include "calendar/shell/MainWindow.h"

#include "calendar/core/ClosingSave.h"
#include "calendar/core/Colours.h"
#include "calendar/core/DaySettingDialog.h"
#include "calendar/core/MonthGridWidget.h"
#include "calendar/core/MonthView.h"
#include "calendar/core/NotePane.h"
#include "calendar/print/PositionPanel.h"
#include "calendar/print/PrintPanel.h"
#include "calendar/print/PrinterSystem.h"
#include "calendar/search/SearchWindow.h"
#include "calendar/shell/MainLayout.h"
#include "calendar/shell/NoteLinks.h"
#include "calendar/shell/StartupShortcut.h"
#include "calendar/shell/WordPalette.h"
#include "common/DateText.h"
#include "common/FullWidth.h"
#include "common/PrinterNameFile.h"
#include "common/RescueFile.h"
#include "common/TextFile.h"
#include "messaging/AddressBook.h"
#include "messaging/RemoteKeyReceiver.h"
#include "platform/AccessibleNames.h"
#include "platform/Clock.h"
#include "platform/Launcher.h"
#include "platform/Look.h"
#include "platform/Pictures.h"
#include "platform/Prompt.h"
#include "platform/RuntimeFolder.h"
#include "platform/ShutdownState.h"
#include "platform/ToolBar.h"
#include "platform/TypingSaver.h"
#include "platform/WindowFinder.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

using namespace Qt::StringLiterals;

const QString Form1::kCaption = u"Mirelo[Ombrelアプリ]"_s;

namespace {

constexpr int kDesignWidth = 737;
constexpr int kDesignHeight = 595;

QString versionCaption()
{
    return u"Ver. %1.%2     "_s.arg(MIRELO_VERSION_MAJOR).arg(MIRELO_VERSION_MINOR, 2, 10, QLatin1Char('0'));
}

} // namespace

Form1::Form1(const TavoServices &services, QWidget *parent) : QWidget(parent), m_services(services)
{
    setObjectName(u"Form1"_s);
    setWindowTitle(kCaption);
    m_typingSaver = new TypingSaver([this] { saveTyped(); }, TypingSaver::kQuietMs, this);
    buildWindow();
    AccessibleNames::apply(AccessibleNames::Window::Calendar, this);
    resize(kDesignWidth, kDesignHeight);

    // Fires once after start-up and refills the panes from the tables.
    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(u"Timer1"_s);
    m_timer1->setSingleShot(true);
    m_timer1->setInterval(100);
    connect(m_timer1, &QTimer::timeout, this, &Form1::SelectDay);

    m_receiver = new RemoteKeyReceiver(this, [this](int keyCode, int shiftMask) { handleKey(keyCode, shiftMask); });
    // The window sees every key of its controls first.
    qApp->installEventFilter(this);
}

Form1::~Form1()
{
    qApp->removeEventFilter(this);
    // Children still lose their focus while the window is torn down; nothing may reach it then.
    for (NoteEdit *text : m_text)
        text->disconnect(this);
}

void Form1::buildWindow()
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    Look::setGround(palette, Colours::kBackground);
    setPalette(palette);

    m_band = new QLabel(this);
    m_band->setObjectName(u"LabelVVer(0)"_s);
    m_band->setAutoFillBackground(true);
    m_band->setAlignment(Qt::AlignRight | Qt::AlignTop);
    QPalette bandPalette = m_band->palette();
    bandPalette.setColor(QPalette::Window, Colours::kBand);
    bandPalette.setColor(QPalette::WindowText, Colours::kBandText);
    m_band->setPalette(bandPalette);
    QFont bandFont(QString::fromLatin1(Fonts::kPGothic));
    bandFont.setPointSizeF(9);
    m_band->setFont(bandFont);

    m_strip = new QLabel(this);
    m_strip->setObjectName(u"Label3"_s);
    m_strip->setAutoFillBackground(true);
    QPalette stripPalette = m_strip->palette();
    Look::setGround(stripPalette, Colours::kFocus);
    m_strip->setPalette(stripPalette);

    m_monthView = new MonthView(this);
    m_monthView->move(8, 8);

    QFont noteFont(QString::fromLatin1(Fonts::kPGothic));
    noteFont.setPointSizeF(11.25);
    const QColor paneColours[2] = {Colours::kSchedule, Colours::kDiary};
    for (int i = 0; i < 2; ++i) {
        m_text[i] = new NoteEdit;
        m_text[i]->setObjectName(u"Text1(%1)"_s.arg(i));
        m_text[i]->setFont(noteFont);
        m_text[i]->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        m_text[i]->setTabChangesFocus(true);
        m_pane[i] = new NotePane(i, paneColours[i], m_text[i], i, i + 2, this);
        connect(m_pane[i], &NotePane::openRequested, this, [this, i] { OpenNotePane(i); });
        connect(m_pane[i], &NotePane::closeRequested, this, [this, i] { CloseNotePane(i); });
        connect(m_text[i], &NoteEdit::gotFocus, this, [this, i] { paneGotFocus(i); });
        connect(m_text[i], &NoteEdit::lostFocus, this, [this, i] { paneLostFocus(i); });
        connect(m_text[i], &NoteEdit::doubleClicked, this, [this, i](int caret) { ActOnLink(i, caret); });
        connect(m_text[i], &QPlainTextEdit::textChanged, this, &Form1::updateTypingMarks);
        // Typing only: a pane filled for another day is not an edit.
        connect(m_text[i], &QPlainTextEdit::textChanged, m_typingSaver, [this, i] {
            if (m_text[i]->document()->isModified())
                m_typingSaver->edited();
        });
        connect(m_pane[i], &NotePane::captionClicked, this, [this, i] { m_text[i]->setFocus(Qt::MouseFocusReason); });
    }

    m_fileSub = new QListWidget;
    m_fileSub->setObjectName(u"FileSub"_s);
    m_fileSub->setFont(noteFont);
    connect(m_fileSub, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        if (item && !item->text().isEmpty())
            OpenSubPage(item->text());
    });
    m_fileSub->installEventFilter(this);
    m_fileSub->viewport()->setMouseTracking(true);
    m_fileSub->viewport()->installEventFilter(this);
    m_pane[2] = new NotePane(2, Colours::kSubPage, m_fileSub, 4, 5, this);
    connect(m_pane[2], &NotePane::captionClicked, this, [this] { m_fileSub->setFocus(Qt::MouseFocusReason); });
    connect(m_pane[2], &NotePane::openRequested, this, &Form1::OpenSubPageList);
    connect(m_pane[2], &NotePane::closeRequested, this, &Form1::CloseSubPageList);

    // Pressed by the search window to show a hit.
    auto *command1 = new QPushButton(u"カレンダー表示更新"_s, this);
    command1->setObjectName(u"Command1"_s);
    command1->hide();
    connect(command1, &QPushButton::clicked, this, &Form1::DrawMonth);

    m_check1 = new QCheckBox(u"ログイン時にMireloを起動する"_s, this);
    m_check1->setObjectName(u"Check1"_s);
    m_check1->setGeometry(424, 66, 233, 12);
    m_check1->setChecked(true);
    m_check1->setFocusPolicy(Qt::ClickFocus);
    QFont smallFont = m_check1->font();
    smallFont.setPointSizeF(8);
    m_check1->setFont(smallFont);

    m_palette = new WordPalette(this);
    m_palette->hide();
    connect(m_palette, &WordPalette::wordPressed, this, [this](int index, Qt::MouseButton button) {
        if (button == Qt::LeftButton)
            InsertPaletteWord(index);
        else if (button == Qt::RightButton)
            EditPaletteWord(index);
    });

    buildToolBar();
    m_monthView->raise();
    setMouseTracking(true);
    m_band->setMouseTracking(true);
    m_band->installEventFilter(this);

    connect(m_monthView, &MonthView::yearStep, this, [this](int years) {
        moveDate(CurrentDate.addYears(years));
        m_monthView->grid()->setFocus();
    });
    connect(m_monthView, &MonthView::monthStep, this, [this](int months) { moveDate(CurrentDate.addMonths(months)); });
    connect(m_monthView, &MonthView::todayClicked, this, [this] {
        moveDate(m_services.clock.today());
        m_monthView->grid()->setFocus();
    });
    connect(m_monthView, &MonthView::weekStartAsked, this, &Form1::askWeekStart);
    connect(m_monthView, &MonthView::redrawRequested, this, &Form1::DrawMonth);
    connect(m_monthView->grid(), &MonthGridWidget::keyDown, this, [this](int key) {
        const int step = key == Qt::Key_Left    ? -1
                         : key == Qt::Key_Right ? 1
                         : key == Qt::Key_Up    ? -7
                         : key == Qt::Key_Down  ? 7
                                                : 0;
        moveDate(CurrentDate.addDays(step));
    });
    connect(m_monthView->grid(), &MonthGridWidget::released, this, &Form1::selectByPointer);
}

void Form1::startUp()
{
    m_inStartUp = true;
    AttachRemoteKeyReceiver();
    m_locations =
        DataLocations::resolve(m_services.folders.programFolder, m_services.folders.home, m_services.folders.config);
    WeekStart = 1;
    m_locations.createAppDataFolder();
    m_locations.createDataFolders();
    RescueFile::prepare(m_locations.AppDataFolder, m_locations.DataFolder, RuntimeFolder::path());
    m_locations.removeSaveLeftovers();
    m_band->setText(versionCaption());
    m_store = std::make_unique<MonthStore>(m_locations.DataFolder, m_services.prompt, kCaption);
    m_addressBook = std::make_unique<AddressBook>(
        AddressBook::Setup{m_services.prompt, m_services.launcher, m_locations.programFolder, m_locations.AppDataFolder,
                           QString::fromUtf8(MIRELO_HOME_PAGE), MIRELO_VERSION_MAJOR, kCaption});
    LoadSettings();
    CurrentDate = m_services.clock.today();
    m_started = true;
    DrawMonth();
    m_timer1->start();
    const QStringList rescued = RescueFile::takeUntold(m_locations.AppDataFolder);
    if (!rescued.isEmpty())
        m_services.prompt.tell(kCaption, RescueFile::notice(rescued), BoxIcon::Warning);
    m_inStartUp = false;
}

void Form1::requestShutdown()
{
    ShutdownState::setPending();
    // During start-up the caller ends the program once the start-up is through.
    if (!m_inStartUp)
        QTimer::singleShot(0, this, &QWidget::close);
}

bool Form1::shutDown(CloseCause cause)
{
    if (m_shutDown || !m_started)
        return true;
    m_closing = true;
    m_timer1->stop();
    SaveSettings();
    SelectDay();
    const bool saved = cause == CloseCause::User ? ClosingSave::saveForUserClose(*m_store, m_services.prompt, kCaption,
                                                                                 m_locations.AppDataFolder)
                                                 : m_store->WriteMonth();
    if (!saved) {
        if (cause == CloseCause::User) {
            // The user can still copy the notes or free some room and close again.
            m_closing = false;
            m_timer1->start();
            return false;
        }
        RescueFile::saveOrLog(m_locations.AppDataFolder, m_store->MonthKey, MonthFile::toLines(m_store->tables));
    }
    m_shutDown = true;
    DetachRemoteKeyReceiver();
    UpdateStartupShortcut();
    return true;
}

void Form1::closeEvent(QCloseEvent *event)
{
    if (!shutDown(ShutdownState::pending() ? CloseCause::System : CloseCause::User)) {
        event->ignore();
        return;
    }
    event->accept();
    // Every window of the program ends with the main window.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

void Form1::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    LayoutMainWindow();
}

void Form1::LayoutMainWindow()
{
    if (!MainLayout::applies(frameGeometry().size()) || isMinimized())
        return;
    const QSize client = size();
    placePanels();
    m_band->setGeometry(0, 0, client.width(), 65);
    m_strip->setGeometry(0, 64, client.width(), 17);
    const QRect palette = MainLayout::palette(client);
    m_palette->setGeometry(palette);
    m_palette->layOutWords(MainLayout::paletteWordWidth(palette.width()));
    for (int i = 0; i < 2; ++i) {
        const bool open = m_pane[i]->isOpen();
        m_pane[i]->setGeometry(MainLayout::notePane(i, client, true));
        if (!open)
            CloseNotePane(i);
    }
    m_pane[2]->setGeometry(MainLayout::subPagePane(client, m_pane[2]->isOpen()));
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

void Form1::CloseNotePane(int pane)
{
    const QRect open = m_pane[pane]->geometry();
    m_pane[pane]->setCloseImageShown(false);
    m_pane[pane]->setGeometry(open.left(), open.bottom() + 1 - NotePane::kHeaderHeight, open.width(),
                              NotePane::kHeaderHeight);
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

void Form1::buildToolBar()
{
    struct Tool
    {
        int index;
        QPoint place;
        QString tip;
    };
    const Tool tools[] = {
        {4, {264, 16}, u"印刷"_s},
        {0, {312, 16}, u"検索"_s},
        {7, {360, 16}, u"サブページ追加"_s},
        {5, {448, 16}, u"Pellamを起動し人物をリンクする"_s},
        {3, {632, 16}, u"Ombrelホームページへアクセスします"_s},
        {2, {680, 16}, u"説明書"_s},
    };
    for (const Tool &tool : tools) {
        auto *image = new ToolImage(tool.index, tool.tip, this);
        image->setGeometry(QRect(tool.place, tool.index == 5 ? QSize(94, 48) : QSize(48, 48)));
        connect(image, &ToolImage::hovered, this, &Form1::ShowHoverMask);
        connect(image, &ToolImage::clicked, this, [this](int index) {
            HideHoverMask();
            runTool(index);
        });
        m_tools.append(image);
    }
    applyPictures();
    m_masks[0] = new HoverMask(0, this);
}

PrintPanel *Form1::printPanel()
{
    if (m_printPanel)
        return m_printPanel;
    // Made when first opened: the first paint needs neither panel, and the two are a good part of the window.
    if (!m_services.printers)
        m_systemPrinters = std::make_unique<SystemPrinters>();
    m_positionPanel = new PositionPanel(this);
    m_printPanel = new PrintPanel(
        {m_services.prompt, m_services.launcher, m_services.printers ? *m_services.printers : *m_systemPrinters,
         m_services.folders.desktop, kCaption, [this] { return CurrentDate; },
         [this]() -> const MonthTables & { return m_store->tables; }, [this](const QDate &date) { moveDate(date); },
         [this] { return m_store->isEditable(); }},
        m_positionPanel, this);
    connect(m_printPanel, &PrintPanel::pointerMoved, this, &Form1::HideHoverMask);
    connect(m_positionPanel, &PositionPanel::pointerMoved, this, &Form1::HideHoverMask);
    for (ToolImage *image : {m_printPanel->closeImage(), m_positionPanel->closeImage()}) {
        connect(image, &ToolImage::hovered, this, &Form1::ShowHoverMask);
        connect(image, &ToolImage::clicked, this, &Form1::HideHoverMask);
        m_tools.append(image);
        applyPicture(image);
    }
    m_masks[1] = new HoverMask(1, m_printPanel);
    m_masks[2] = new HoverMask(2, m_positionPanel);
    m_positionPanel->raise();
    m_printPanel->raise();
    // Yellow and the schedule are the choices of every start; the settings file may name another colour.
    m_printPanel->selectColour(3);
    m_printPanel->applySettings(m_settings);
    m_printPanel->selectNoteKind(0);
    placePanels();
    fillPrinterList();
    return m_printPanel;
}

void Form1::placePanels()
{
    if (!m_printPanel)
        return;
    m_printPanel->move(MainLayout::centred(m_printPanel->size(), size()).topLeft());
    m_positionPanel->move(MainLayout::centred(m_positionPanel->size(), size()).topLeft());
}

void Form1::applyPicture(ToolImage *tool)
{
    const QString glyphs[] = {Pictures::kSearch, QString(), Pictures::kManual, Pictures::kHomePage,
                              Pictures::kPrint,  QString(), Pictures::kClose,  Pictures::kAddSubPage,
                              Pictures::kClose};
    if (tool->index() == 5)
        tool->setPixmap(Pictures::labelledGlyph(Pictures::kAddressBook, u"Pellam"_s, {94, 48}, Colours::kBand, 30));
    else
        tool->setPixmap(Pictures::glyph(glyphs[tool->index()], {48, 48}, Colours::kBand, 30));
}

void Form1::applyPictures()
{
    for (ToolImage *tool : std::as_const(m_tools))
        applyPicture(tool);
    for (NotePane *pane : m_pane)
        pane->setImages(Pictures::paneImage(Pictures::kPaneOpen), Pictures::paneImage(Pictures::kPaneClose));
}

void Form1::ShowHoverMask(int image)
{
    HoverMaskIndex = image == 6 ? 1 : image == 8 ? 2 : 0;
    for (ToolImage *tool : std::as_const(m_tools)) {
        if (tool->index() == image)
            m_masks[HoverMaskIndex]->cover(tool);
    }
}

void Form1::HideHoverMask()
{
    m_masks[HoverMaskIndex]->hide();
}

void Form1::runTool(int index)
{
    switch (index) {
    case 4:
        SelectDay();
        if (printPanel()->isHidden()) {
            m_printPanel->show();
            m_printPanel->raise();
            m_printPanel->setFocus(Qt::OtherFocusReason);
        } else {
            m_printPanel->hide();
        }
        break;
    case 0:
        m_store->WriteMonth();
        Form4::open({m_services.prompt, m_locations.DataFolder, kCaption, [this] { m_store->WriteMonth(); },
                     [this](const QDate &date) { CurrentDate = date; }, findChild<QPushButton *>(u"Command1"_s)},
                    this);
        break;
    case 3:
        openAddress(QUrl(QString::fromUtf8(MIRELO_HOME_PAGE)));
        break;
    case 2:
        openAddress(QUrl::fromLocalFile(m_locations.programFolder + u"/tavo.htm"_s));
        break;
    case 5:
        m_addressBook->PasteAddress();
        break;
    case 7:
        AddSubPage();
        break;
    default:
        break;
    }
}

void Form1::openAddress(const QUrl &url)
{
    if (!m_services.launcher.openUrl(url))
        m_services.prompt.tell(kCaption, Launcher::openFailed(url.toDisplayString(QUrl::PreferLocalFile)),
                               BoxIcon::Error);
}

void Form1::paintEvent(QPaintEvent *)
{
    // The pane frames: 7-pixel lines on the panes' rectangles, and on the month view's, one pixel larger.
    QPainter painter(this);
    painter.setPen(QPen(Colours::kFocus, 7));
    painter.setBrush(Qt::NoBrush);
    for (NotePane *pane : m_pane)
        painter.drawRect(pane->geometry().adjusted(0, 0, -1, -1));
    painter.drawRect(QRect(m_monthView->pos(), m_monthView->size() + QSize(1, 1)).adjusted(0, 0, -1, -1));
}

void Form1::mouseMoveEvent(QMouseEvent *event)
{
    HideHoverMask();
    QWidget::mouseMoveEvent(event);
}

bool Form1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget *>(watched)->window() == this) {
        auto *key = static_cast<QKeyEvent *>(event);
        const int code = key->key() == Qt::Key_F11 ? RemoteKey::kF11 : key->key() == Qt::Key_F12 ? RemoteKey::kF12 : 0;
        const Qt::KeyboardModifiers mods = key->modifiers();
        const int mask = (mods & Qt::ShiftModifier ? RemoteKey::kShift : 0) |
                         (mods & Qt::ControlModifier ? RemoteKey::kCtrl : 0) |
                         (mods & Qt::AltModifier ? RemoteKey::kAlt : 0);
        if (code && handleKey(code, mask))
            return true;
    }
    if (event->type() == QEvent::MouseMove && (watched == m_band || watched == m_fileSub->viewport()))
        HideHoverMask();
    if (watched == m_fileSub && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        const bool in = event->type() == QEvent::FocusIn;
        m_pane[2]->setLit(in);
        if (in)
            m_monthView->setLit(false);
    }
    return QWidget::eventFilter(watched, event);
}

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
    const QStringList names =
        QDir(m_locations.subFolder()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : names) {
        if (name.startsWith(dayPattern) && name.endsWith(title) && name.size() >= dayPattern.size() + title.size())
            return name;
    }
    return QString();
}

void Form1::AddSubPage()
{
    if (!m_services.prompt.confirm(LinkKind::SubPage, u"サブページを追加しますか？"_s))
        return;
    const QStringList files = QDir(m_locations.subFolder()).entryList(QDir::Files);
    auto taken = [&](const QString &title) {
        for (const QString &name : files) {
            if (name.startsWith(DayPattern) && name.endsWith(title) && name.size() >= DayPattern.size() + title.size())
                return true;
        }
        return false;
    };
    QString title = u"サブページ"_s;
    for (int n = 1; taken(title); ++n)
        title = u"サブページ(%1)"_s.arg(n);
    OpenSubPage(DayPattern + u"_--時--分_"_s + title);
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
            OpenSubPage(DayPattern + u"_--時--分_"_s + title);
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

bool Form1::handleKey(int keyCode, int shiftMask)
{
    if (keyCode == RemoteKey::kF12 && shiftMask == RemoteKey::kShift) {
        const auto person = m_addressBook->pickedPerson();
        // A flood of requests while the box is up adds no second box; a window closed meanwhile shows none.
        if (!person) {
            m_receiver->afterAnswer([this] {
                if (m_receiveFailureShown || m_shutDown)
                    return;
                m_receiveFailureShown = true;
                m_services.prompt.tell(kCaption, u"データ受け取り障害"_s, BoxIcon::None);
                m_receiveFailureShown = false;
            });
        }
        if (isMinimized())
            showNormal();
        if (person && !person->isEmpty())
            insertAtCaret(u"＜"_s + *person + u"＞"_s);
        return true;
    }
    if (keyCode == RemoteKey::kF11 && shiftMask == RemoteKey::kCtrl) {
        refreshSubPageList();
        DrawMonth();
        m_fileSub->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return false;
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
                                                       [this](const QDate &d) { return hasSubPage(d); });
    m_monthView->show(picture, CurrentDate, today, WeekStart);
    if (m_monthView->grid()->isVisible())
        m_monthView->grid()->setFocus(Qt::OtherFocusReason);
}

bool Form1::hasSubPage(const QDate &date) const
{
    const QString prefix = DateText::dayPattern(date);
    for (const QString &name : m_subPageNames) {
        if (name.startsWith(prefix))
            return true;
    }
    return false;
}

void Form1::refreshSubPageList()
{
    m_subPageNames = QDir(m_locations.subFolder()).entryList(QDir::Files, QDir::Name);
    m_fileSub->clear();
    for (const QString &name : std::as_const(m_subPageNames)) {
        if (name.startsWith(DayPattern))
            m_fileSub->addItem(name);
    }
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

void Form1::paneGotFocus(int pane)
{
    ActivePane = pane;
    m_pane[pane]->setLit(true);
    m_monthView->setLit(false);
    if (m_pane[pane]->isOpen()) {
        m_palette->show();
        m_palette->raise();
    }
}

void Form1::paneLostFocus(int pane)
{
    m_pane[pane]->setLit(false);
    m_palette->hide();
    saveTyped();
}

void Form1::saveTyped()
{
    if (!m_store || m_shutDown || m_closing)
        return;
    m_typingSaver->cancel();
    m_store->storePanes(m_text[0]->noteText(), m_text[1]->noteText());
    m_store->WriteMonth();
}

void Form1::checkpoint()
{
    SaveSettings();
    saveTyped();
}

void Form1::updateTypingMarks()
{
    m_monthView->grid()->setTypingMarks(!m_text[0]->document()->isEmpty(), !m_text[1]->document()->isEmpty());
}

void Form1::AttachRemoteKeyReceiver()
{
    QString error;
    if (!m_receiver->AttachRemoteKeyReceiver(kCaption, &error))
        m_services.prompt.tell(kCaption, error, BoxIcon::Error);
}

void Form1::DetachRemoteKeyReceiver()
{
    m_receiver->DetachRemoteKeyReceiver();
}

void Form1::fillPrinterList()
{
    // Asked when the panel is first made, not at start-up: asking the print system loads its client libraries,
    // which most runs of the calendar never need.
    m_printPanel->fillPrinterList(PrinterNameFile::path(m_locations.AppDataFolder, u"tavo"_s));
}

void Form1::LoadSettings()
{
    // A settings file that is there but cannot be read is told and kept: the next run may read it again.
    const auto told = [this](bool read, const QString &error) {
        if (!read)
            m_services.prompt.tell(kCaption, error + u"\n既定の設定を使い、このファイルには保存しません"_s,
                                   BoxIcon::Warning);
        return !read;
    };
    QString error;
    m_keepTavoIni =
        told(SettingsFiles::readTavoIni(m_locations.AppDataFolder + u"/tavo.ini"_s, m_settings, &error), error);
    // Only 1 ticks the box; any other value leaves it empty rather than greyed.
    m_check1->setChecked(m_settings.check1 == 1);
    if (!m_settings.schedulePaneOpen)
        CloseNotePane(0);
    if (!m_settings.diaryPaneOpen)
        CloseNotePane(1);
    WeekStart = m_settings.weekStart;
    if (!m_settings.subPaneOpen)
        CloseSubPageList();

    PaletteWords words = SettingsFiles::defaultPaletteWords();
    m_keepPalette =
        told(SettingsFiles::readPalette(m_locations.settingsFolder() + u"/tavoub.ini"_s, words, &error), error);
    m_palette->setWords(words);
}

void Form1::SaveSettings()
{
    TavoSettings settings = m_settings;
    settings.check1 = m_check1->isChecked() ? 1 : 0;
    settings.schedulePaneOpen = m_pane[0]->isOpen();
    settings.diaryPaneOpen = m_pane[1]->isOpen();
    // A panel never opened leaves its settings as they were read.
    if (m_printPanel)
        m_printPanel->storeSettings(settings);
    settings.weekStart = WeekStart;
    settings.subPaneOpen = m_pane[2]->isOpen();
    QString error;
    if (!m_keepTavoIni && !SettingsFiles::writeTavoIni(m_locations.AppDataFolder + u"/tavo.ini"_s, settings, &error))
        settingsNotSaved(u"tavo.ini"_s, SettingsFiles::tavoIniLines(settings), error);
    if (!m_keepPalette &&
        !SettingsFiles::writePalette(m_locations.settingsFolder() + u"/tavoub.ini"_s, m_palette->words(), &error))
        settingsNotSaved(u"tavoub.ini"_s, SettingsFiles::paletteLines(m_palette->words()), error);
}

void Form1::settingsNotSaved(const QString &name, const QStringList &lines, const QString &error)
{
    // On the way out nobody sees a box: the settings are rescued like notes, and the next start tells.
    if (ShutdownState::pending())
        RescueFile::saveOrLog(m_locations.AppDataFolder, name, lines);
    else
        m_services.prompt.tell(kCaption, error, BoxIcon::Error);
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

void Form1::UpdateStartupShortcut()
{
    QString error;
    if (!StartupShortcut::UpdateStartupShortcut(m_locations.StartupFolder, m_locations.programFolder + u"/tavo"_s,
                                                m_check1->isChecked(), MIRELO_VERSION_MAJOR, &error))
        m_services.prompt.tell(kCaption, error, BoxIcon::Error);
}
