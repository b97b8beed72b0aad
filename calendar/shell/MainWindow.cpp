/*
 * Main calendar window. It builds the month view, the two note panes, the sub-page list, the word
 * palette and the tool images. Keys from the window's own controls and from the remote receiver go
 * through the one handleKey. Tool images carry an index that picks both their picture and, through
 * runTool, their action. The hover masks are chosen by that same index. The print and position
 * panels are made only on first use, and they read the current date and month tables through
 * callbacks.
 */
#include "calendar/shell/MainWindow.h"

#include "calendar/core/Colours.h"
#include "calendar/core/MonthGridWidget.h"
#include "calendar/core/MonthView.h"
#include "calendar/core/NotePane.h"
#include "calendar/print/PositionPanel.h"
#include "calendar/print/PrintPanel.h"
#include "calendar/print/PrinterSystem.h"
#include "calendar/search/SearchWindow.h"
#include "calendar/shell/WordPalette.h"
#include "common/PrinterNameFile.h"
#include "messaging/AddressBook.h"
#include "messaging/RemoteKeyReceiver.h"
#include "platform/AccessibleNames.h"
#include "platform/Clock.h"
#include "platform/Launcher.h"
#include "platform/Look.h"
#include "platform/Pictures.h"
#include "platform/Prompt.h"
#include "platform/ToolBar.h"
#include "platform/TypingSaver.h"

#include <QApplication>
#include <QCheckBox>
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

} // namespace

Form1::Form1(const TavoServices &services, QWidget *parent)
    : QWidget(parent), m_services(services), m_settingsStore(services.prompt, kCaption)
{
    setObjectName(u"Form1"_s);
    setWindowTitle(kCaption);
    // Each edit restarts the saver's quiet period, and saveTyped runs once typing pauses for that
    // long.
    m_typingSaver = new TypingSaver([this] { saveTyped(); }, TypingSaver::kQuietMs, this);
    buildWindow();
    AccessibleNames::apply(AccessibleNames::Window::Calendar, this);
    // Starts at the design size, which the fixed positions used while building the widgets assume.
    resize(kDesignWidth, kDesignHeight);

    // Fires once after start-up and refills the panes from the tables.
    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(u"Timer1"_s);
    m_timer1->setSingleShot(true);
    m_timer1->setInterval(100);
    connect(m_timer1, &QTimer::timeout, this, &Form1::SelectDay);

    // Remote keys arrive here and take the same path as real F11/F12 presses caught by the event
    // filter.
    m_receiver = new RemoteKeyReceiver(this, [this](int keyCode, int shiftMask) { handleKey(keyCode, shiftMask); });
    // The window sees every key of its controls first.
    qApp->installEventFilter(this);
}

Form1::~Form1()
{
    // The application-wide filter goes first, so no key reaches a window whose members are being
    // torn down.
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
        // Every pane gets its own index i, captured by value in the lambdas below, so each open,
        // close, focus and link signal names its own pane.
        m_pane[i] = new NotePane(i, paneColours[i], m_text[i], i, i + 2, this);
        connect(m_pane[i], &NotePane::openRequested, this, [this, i] { OpenNotePane(i); });
        connect(m_pane[i], &NotePane::closeRequested, this, [this, i] { CloseNotePane(i); });
        connect(m_text[i], &NoteEdit::gotFocus, this, [this, i] { paneGotFocus(i); });
        connect(m_text[i], &NoteEdit::lostFocus, this, [this, i] { paneLostFocus(i); });
        connect(m_text[i], &NoteEdit::doubleClicked, this, [this, i](int caret) { ActOnLink(i, caret); });
        // Runs on every change, including a fill for another day, while the connect below counts
        // only user edits.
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
        // A double click on an empty item opens nothing.
        if (item && !item->text().isEmpty())
            OpenSubPage(item->text());
    });
    // Filtering the list and its viewport lets eventFilter light the pane caption on focus and
    // hide the hover mask on mouse moves over it.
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
    // Clicks can focus the box, but tabbing never lands on it, so the Tab key stays among the
    // notes.
    m_check1->setFocusPolicy(Qt::ClickFocus);
    QFont smallFont = m_check1->font();
    smallFont.setPointSizeF(8);
    m_check1->setFont(smallFont);

    m_palette = new WordPalette(this);
    m_palette->hide();
    // A left press inserts the word and a right press edits it; any other button is ignored.
    connect(m_palette, &WordPalette::wordPressed, this, [this](int index, Qt::MouseButton button) {
        if (button == Qt::LeftButton)
            InsertPaletteWord(index);
        else if (button == Qt::RightButton)
            EditPaletteWord(index);
    });

    buildToolBar();
    // Widgets made later stack above earlier ones, so the month view is raised to stay over the
    // tool images just created.
    m_monthView->raise();
    setMouseTracking(true);
    m_band->setMouseTracking(true);
    m_band->installEventFilter(this);

    // A year step gives the grid the keyboard focus, while a month step leaves the focus where it
    // is.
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
        // Arrows move a day or a week; for example, Up from the 10th goes to the 3rd. Any other
        // key gives a step of 0 and moves to the same date.
        const int step = key == Qt::Key_Left    ? -1
                         : key == Qt::Key_Right ? 1
                         : key == Qt::Key_Up    ? -7
                         : key == Qt::Key_Down  ? 7
                                                : 0;
        moveDate(CurrentDate.addDays(step));
    });
    connect(m_monthView->grid(), &MonthGridWidget::released, this, &Form1::selectByPointer);
}

void Form1::buildToolBar()
{
    // The index is shared by applyPicture, which draws the picture, and runTool, which runs the
    // action.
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
        // Index 5 is the only double-width image, matching the labelled picture it gets in
        // applyPicture.
        image->setGeometry(QRect(tool.place, tool.index == 5 ? QSize(94, 48) : QSize(48, 48)));
        connect(image, &ToolImage::hovered, this, &Form1::ShowHoverMask);
        connect(image, &ToolImage::clicked, this, [this](int index) {
            HideHoverMask();
            runTool(index);
        });
        m_tools.append(image);
    }
    applyPictures();
    // Mask 0 serves the window's own tools. Masks 1 and 2 follow only when the print panel is
    // made.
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
    // The callbacks read CurrentDate and m_store when called, so the panel always sees the current
    // day and tables, not those at creation.
    m_printPanel = new PrintPanel(
        {m_services.prompt, m_services.launcher, m_services.printers ? *m_services.printers : *m_systemPrinters,
         m_services.folders.desktop, kCaption, [this] { return CurrentDate; },
         [this]() -> const MonthTables & { return m_store->tables; }, [this](const QDate &date) { moveDate(date); },
         [this] { return m_store->isEditable(); }},
        m_positionPanel, this);
    connect(m_printPanel, &PrintPanel::pointerMoved, this, &Form1::HideHoverMask);
    connect(m_positionPanel, &PositionPanel::pointerMoved, this, &Form1::HideHoverMask);
    // The panels' close images join m_tools so hover masks and redrawn pictures reach them.
    // Clicking them only hides the mask; runTool never sees them.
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
    // Settings are applied after the defaults, so a saved colour overrides the yellow choice.
    m_printPanel->applySettings(m_settings);
    m_printPanel->selectNoteKind(0);
    placePanels();
    fillPrinterList();
    return m_printPanel;
}

void Form1::applyPicture(ToolImage *tool)
{
    // Indexed by tool index. Entry 5 is replaced by the labelled picture below, and entry 1 is
    // empty.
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
    // Images 6 and 8 exist only after printPanel() has made masks 1 and 2, so the chosen mask is
    // never null here. HideHoverMask later hides only this last-chosen mask.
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
        // Refreshes the day first, so the panel shows current content. The first press also
        // creates the panel through printPanel().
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
        // The month is written before searching, so the search reads what is on screen. The search
        // sets CurrentDate directly and presses the hidden Command1 to redraw.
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
    // Indices 1, 6 and 8 have no action here.
    default:
        break;
    }
}

void Form1::openAddress(const QUrl &url)
{
    // A failed launch is reported in an error box with the address in readable form; nothing else
    // happens.
    if (!m_services.launcher.openUrl(url))
        m_services.prompt.tell(kCaption, Launcher::openFailed(url.toDisplayString(QUrl::PreferLocalFile)),
                               BoxIcon::Error);
}

void Form1::paintEvent(QPaintEvent *)
{
    // The pane frames: 7-pixel lines on the panes' rectangles, and on the month view's, one pixel larger.
    QPainter painter(this);
    // A 7-pixel pen is centred on the rectangle edge, so the frame spreads about 3 pixels to each
    // side of every pane's border.
    painter.setPen(QPen(Colours::kFocus, 7));
    painter.setBrush(Qt::NoBrush);
    for (NotePane *pane : m_pane)
        painter.drawRect(pane->geometry().adjusted(0, 0, -1, -1));
    painter.drawRect(QRect(m_monthView->pos(), m_monthView->size() + QSize(1, 1)).adjusted(0, 0, -1, -1));
}

void Form1::mouseMoveEvent(QMouseEvent *event)
{
    // Moving over the bare window hides the mask; the tool images themselves show it again when
    // hovered.
    HideHoverMask();
    QWidget::mouseMoveEvent(event);
}

bool Form1::eventFilter(QObject *watched, QEvent *event)
{
    // The filter is application-wide, so only key presses in widgets of this window are handled.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget *>(watched)->window() == this) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Only F11 and F12 become remote key codes, with the modifiers folded into a mask. For
        // example, Shift+F12 gives kF12 with kShift. Other keys get code 0 and pass on untouched.
        const int code = key->key() == Qt::Key_F11 ? RemoteKey::kF11 : key->key() == Qt::Key_F12 ? RemoteKey::kF12 : 0;
        const Qt::KeyboardModifiers mods = key->modifiers();
        const int mask = (mods & Qt::ShiftModifier ? RemoteKey::kShift : 0) |
                         (mods & Qt::ControlModifier ? RemoteKey::kCtrl : 0) |
                         (mods & Qt::AltModifier ? RemoteKey::kAlt : 0);
        // Returning true consumes the key. A pair handleKey does not take, such as Ctrl+Shift+F12,
        // goes on to the focused widget.
        if (code && handleKey(code, mask))
            return true;
    }
    if (event->type() == QEvent::MouseMove && (watched == m_band || watched == m_fileSub->viewport()))
        HideHoverMask();
    if (watched == m_fileSub && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        const bool in = event->type() == QEvent::FocusIn;
        // Focus on the sub-page list lights its pane and takes the light from the month view.
        m_pane[2]->setLit(in);
        if (in)
            m_monthView->setLit(false);
    }
    return QWidget::eventFilter(watched, event);
}

bool Form1::handleKey(int keyCode, int shiftMask)
{
    // Shift+F12 is always consumed. With a picked person it restores a minimised window and
    // inserts the name in brackets at the caret. An empty name inserts nothing.
    if (keyCode == RemoteKey::kF12 && shiftMask == RemoteKey::kShift) {
        const auto person = m_addressBook->pickedPerson();
        // A flood of requests while the box is up adds no second box; a window closed meanwhile shows none.
        if (!person) {
            // The flag stays set while the modal message is up, so repeated failures add no second
            // box. m_shutDown suppresses the message once the window has closed.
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
    // Ctrl+F11 rereads the sub-page list, redraws the month and moves the focus to the list.
    if (keyCode == RemoteKey::kF11 && shiftMask == RemoteKey::kCtrl) {
        refreshSubPageList();
        DrawMonth();
        m_fileSub->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return false;
}

void Form1::fillPrinterList()
{
    // Asked when the panel is first made, not at start-up: asking the print system loads its client libraries,
    // which most runs of the calendar never need.
    m_printPanel->fillPrinterList(PrinterNameFile::path(m_locations.AppDataFolder, u"tavo"_s));
}
