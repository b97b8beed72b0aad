#include "calendar/shell/CalendarWindow.h"

#include "calendar/print/PositionPanel.h"
#include "calendar/print/PrintPanel.h"
#include "calendar/search/SearchWindow.h"
#include "calendar/shell/WordPalette.h"
#include "calendar/widgets/EarlierYearsList.h"
#include "calendar/widgets/MonthGridWidget.h"
#include "calendar/widgets/MonthView.h"
#include "calendar/widgets/NotePane.h"
#include "messaging/AddressBook.h"
#include "messaging/RemoteKey.h"
#include "messaging/RemoteKeyReceiver.h"
#include "platform/AccessibleNames.h"
#include "platform/Clock.h"
#include "platform/Colours.h"
#include "platform/DesktopNotifier.h"
#include "platform/Launcher.h"
#include "platform/Look.h"
#include "platform/Pictures.h"
#include "platform/Prompt.h"
#include "platform/ToolBar.h"
#include "printing/PrinterNameFile.h"
#include "printing/PrinterSystem.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QTimer>
#include <QUrl>

using namespace Qt::StringLiterals;

const QString CalendarWindow::kCaption = PeerTitles::kCalendar;

namespace {

constexpr int kInitialWidth = 737;
constexpr int kInitialHeight = 595;

} // namespace

CalendarWindow::CalendarWindow(const TavoServices &services, QWidget *parent)
    : QWidget(parent), m_services(services), m_settings(services.prompt, kCaption),
      m_shutdown(services.prompt, kCaption,
                 {[this] { m_refillTimer->stop(); }, [this] { m_refillTimer->start(); }, [this] { saveSettings(); },
                  [this] { selectDay(); },
                  [this] {
                      detachRemoteKeys();
                      updateStartAtLogin();
                  }}),
      m_control(
          {services.prompt, services.launcher, services.clock, kCaption, [this] { return m_shutdown.takesTyping(); }},
          *this)
{
    setObjectName(u"Form1"_s);
    setWindowTitle(kCaption);
    buildWindow();
    resize(kInitialWidth, kInitialHeight);

    // Fires once after start-up and refills the panes from the tables.
    m_refillTimer = new QTimer(this);
    m_refillTimer->setObjectName(u"Timer1"_s);
    m_refillTimer->setSingleShot(true);
    m_refillTimer->setInterval(100);
    connect(m_refillTimer, &QTimer::timeout, this, &CalendarWindow::selectDay);

    m_receiver =
        new RemoteKeyReceiver(this, [this](int keyCode, int shiftMask) { return handleKey(keyCode, shiftMask); });
    // The window sees every key of its controls first.
    qApp->installEventFilter(this);
}

CalendarWindow::~CalendarWindow()
{
    qApp->removeEventFilter(this);
    // Children still lose their focus while the window is torn down; nothing may reach it then.
    for (NoteEdit *notes : m_notes)
        notes->disconnect(this);
}

void CalendarWindow::buildWindow()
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
    m_band->setFont(Fonts::pGothic(9));

    m_strip = new QLabel(this);
    m_strip->setObjectName(u"Label3"_s);
    m_strip->setAutoFillBackground(true);
    QPalette stripPalette = m_strip->palette();
    Look::setGround(stripPalette, Colours::kFocus);
    m_strip->setPalette(stripPalette);

    m_monthView = new MonthView(this);
    m_monthView->move(8, 8);

    buildNotePanes();
    buildEarlierYears();

    m_startAtLogin = new QCheckBox(u"ログイン時にMireloを起動する"_s, this);
    m_startAtLogin->setObjectName(u"Check1"_s);
    m_startAtLogin->setGeometry(424, 66, 233, 12);
    m_startAtLogin->setChecked(true);
    m_startAtLogin->setFocusPolicy(Qt::StrongFocus);
    QFont smallFont = m_startAtLogin->font();
    smallFont.setPointSizeF(8);
    m_startAtLogin->setFont(smallFont);

    m_palette = new WordPalette(this);
    m_palette->hide();
    connect(m_palette, &WordPalette::wordPressed, this, [this](int index, Qt::MouseButton button) {
        if (button == Qt::LeftButton)
            insertPaletteWord(index);
        else if (button == Qt::RightButton)
            editPaletteWord(index);
        // Chosen by keyboard: the typing goes on in the pane.
        if (m_palette->hasFocus())
            m_notes[m_activePane]->setFocus(Qt::OtherFocusReason);
    });
    connect(m_palette, &WordPalette::left, this, [this] { m_notes[m_activePane]->setFocus(Qt::OtherFocusReason); });

    m_toolBar = new CalendarToolBar(this);
    connect(m_toolBar, &CalendarToolBar::triggered, this, &CalendarWindow::runTool);
    for (NotePane *pane : m_pane)
        pane->setImages(Pictures::paneImage(Pictures::kPaneOpen), Pictures::paneImage(Pictures::kPaneClose));
    m_monthView->raise();
    setMouseTracking(true);
    m_band->setMouseTracking(true);
    m_band->installEventFilter(this);
    connectMonthView();
}

void CalendarWindow::buildNotePanes()
{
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
        m_pane[i] = new NotePane(i, paneColours[i], m_notes[i], i, i + 2, this);
        connect(m_pane[i], &NotePane::openRequested, this, [this, i] { openNotePane(i); });
        connect(m_pane[i], &NotePane::closeRequested, this, [this, i] { closeNotePane(i); });
        connect(m_notes[i], &NoteEdit::gotFocus, this, [this, i] { paneGotFocus(i); });
        connect(m_notes[i], &NoteEdit::lostFocus, this, [this, i] { paneLostFocus(i); });
        connect(m_notes[i], &NoteEdit::doubleClicked, this, [this, i](int caret) { actOnLink(i, caret); });
        connect(m_notes[i], &QPlainTextEdit::textChanged, this, &CalendarWindow::updateTypingMarks);
        // Typing only: a pane filled for another day is not an edit.
        connect(m_notes[i], &QPlainTextEdit::textChanged, &m_control, [this, i] {
            if (m_notes[i]->document()->isModified())
                m_control.typed();
        });
        connect(m_pane[i], &NotePane::captionClicked, this, [this, i] { m_notes[i]->setFocus(Qt::MouseFocusReason); });
    }

    m_subPageList = new QListWidget;
    m_subPageList->setObjectName(u"FileSub"_s);
    AccessibleNames::name(m_subPageList, AccessibleNames::Control::SubPageList);
    m_subPageList->setFont(noteFont);
    connect(m_subPageList, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        if (item && !item->text().isEmpty())
            m_control.openListedSubPage(item->text());
    });
    m_subPageList->installEventFilter(this);
    m_subPageList->viewport()->setMouseTracking(true);
    m_subPageList->viewport()->installEventFilter(this);
    m_pane[2] = new NotePane(2, Colours::kSubPage, m_subPageList, 4, 5, this);
    connect(m_pane[2], &NotePane::captionClicked, this, [this] { m_subPageList->setFocus(Qt::MouseFocusReason); });
    connect(m_pane[2], &NotePane::openRequested, this, &CalendarWindow::openSubPageList);
    connect(m_pane[2], &NotePane::closeRequested, this, &CalendarWindow::closeSubPageList);
}

void CalendarWindow::connectMonthView()
{
    connect(m_monthView, &MonthView::yearStep, this, [this](int years) {
        moveDate(currentDate().addYears(years));
        m_monthView->grid()->setFocus();
    });
    connect(m_monthView, &MonthView::monthStep, this,
            [this](int months) { moveDate(currentDate().addMonths(months)); });
    connect(m_monthView, &MonthView::todayClicked, this, [this] {
        moveDate(m_services.clock.today());
        m_monthView->grid()->setFocus();
    });
    connect(m_monthView, &MonthView::weekStartAsked, this, &CalendarWindow::askWeekStart);
    connect(m_monthView, &MonthView::koyomiChanged, this, &CalendarWindow::showKoyomi);
    connect(m_monthView, &MonthView::extrasChanged, this, &CalendarWindow::showExtras);
    connect(m_monthView, &MonthView::feedAsked, this, &CalendarWindow::openFeedDialog);
    connect(m_monthView->grid(), &MonthGridWidget::keyDown, this, &CalendarWindow::gridKey);
    connect(m_monthView->grid(), &MonthGridWidget::released, this, &CalendarWindow::selectByPointer);
}

PrintPanel *CalendarWindow::printPanel()
{
    if (m_printPanel)
        return m_printPanel;
    // Made when first opened: the first paint needs neither panel, and the two are a good part of the window.
    if (!m_services.printers)
        m_systemPrinters = std::make_unique<SystemPrinters>();
    m_positionPanel = new PositionPanel(this);
    m_printPanel = new PrintPanel(
        {m_services.prompt, m_services.launcher, m_services.printers ? *m_services.printers : *m_systemPrinters,
         m_services.folders.desktop, kCaption, [this] { return currentDate(); },
         [this]() -> const MonthTables & { return store().tables(); }, [this](const QDate &date) { moveDate(date); },
         [this] { return store().isEditable(); }},
        m_positionPanel, this);
    connect(m_printPanel, &PrintPanel::pointerMoved, m_toolBar, &CalendarToolBar::hideHoverMask);
    connect(m_positionPanel, &PositionPanel::pointerMoved, m_toolBar, &CalendarToolBar::hideHoverMask);
    // Escape goes back one step: from the position panel to the print panel, from there to the grid.
    connect(m_printPanel, &PrintPanel::closedByKey, this, [this] { m_monthView->grid()->setFocus(); });
    connect(m_positionPanel, &PositionPanel::closedByKey, this, [this] {
        if (m_printPanel->isVisible())
            m_printPanel->setFocus(Qt::OtherFocusReason);
        else
            m_monthView->grid()->setFocus();
    });
    m_toolBar->addPanelClose(m_printPanel->closeImage(), m_printPanel);
    m_toolBar->addPanelClose(m_positionPanel->closeImage(), m_positionPanel);
    m_positionPanel->raise();
    m_printPanel->raise();
    // Yellow and the schedule are the choices of every start; the settings file may name another colour.
    m_printPanel->selectColour(3);
    m_printPanel->applySettings(m_settings.settings());
    m_printPanel->selectNoteKind(0);
    placePanels();
    fillPrinterList();
    return m_printPanel;
}

void CalendarWindow::runTool(CalendarTool tool)
{
    switch (tool) {
    case CalendarTool::Print:
        togglePrintPanel();
        break;
    case CalendarTool::Search:
        openSearch();
        break;
    case CalendarTool::HomePage:
        openAddress(QUrl(QString::fromUtf8(MIRELO_HOME_PAGE)));
        break;
    case CalendarTool::Manual:
        openAddress(QUrl::fromLocalFile(locations().programFolder + u"/tavo.htm"_s));
        break;
    case CalendarTool::AddressBook:
        m_addressBook->pasteAddress();
        break;
    case CalendarTool::AddSubPage:
        m_control.addSubPage();
        break;
    case CalendarTool::ClosePrintPanel:
    case CalendarTool::ClosePositionPanel:
        // The panels close themselves.
        break;
    }
}

void CalendarWindow::togglePrintPanel()
{
    // The sheets print what the panes hold now.
    selectDay();
    if (printPanel()->isHidden()) {
        m_printPanel->show();
        m_printPanel->raise();
        m_printPanel->setFocus(Qt::OtherFocusReason);
    } else {
        m_printPanel->hide();
    }
}

void CalendarWindow::openSearch()
{
    // The search reads the month files: what the panes hold goes there first, merged as any save is.
    saveTyped();
    SearchWindow::open({m_services.prompt, locations().dataFolder, kCaption, [this] { saveTyped(); },
                        [this](const QDate &date) { showDay(date); }},
                       this);
}

void CalendarWindow::openAddress(const QUrl &url)
{
    if (!m_services.launcher.openUrl(url))
        m_services.prompt.tell(kCaption, Launcher::openFailed(url.toDisplayString(QUrl::PreferLocalFile)),
                               BoxIcon::Error);
}

void CalendarWindow::paintEvent(QPaintEvent *)
{
    // The pane frames: 7-pixel lines on the panes' rectangles, and on the month view's, one pixel larger.
    QPainter painter(this);
    painter.setPen(QPen(Colours::kFocus, 7));
    painter.setBrush(Qt::NoBrush);
    for (NotePane *pane : m_pane)
        painter.drawRect(pane->geometry().adjusted(0, 0, -1, -1));
    if (m_earlierPane->isVisible())
        painter.drawRect(m_earlierPane->geometry().adjusted(0, 0, -1, -1));
    painter.drawRect(QRect(m_monthView->pos(), m_monthView->size() + QSize(1, 1)).adjusted(0, 0, -1, -1));
}

void CalendarWindow::mouseMoveEvent(QMouseEvent *event)
{
    m_toolBar->hideHoverMask();
    QWidget::mouseMoveEvent(event);
}

bool CalendarWindow::eventFilter(QObject *watched, QEvent *event)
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
        if (controlKey(watched, key))
            return true;
    }
    if (event->type() == QEvent::MouseMove && (watched == m_band || watched == m_subPageList->viewport()))
        m_toolBar->hideHoverMask();
    if (watched == m_subPageList && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        const bool in = event->type() == QEvent::FocusIn;
        m_pane[2]->setLit(in);
        if (in)
            m_monthView->setLit(false);
    }
    if (watched == m_earlierList && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        const bool in = event->type() == QEvent::FocusIn;
        m_earlierPane->setLit(in);
        if (in)
            m_monthView->setLit(false);
    }
    return QWidget::eventFilter(watched, event);
}

bool CalendarWindow::handleKey(int keyCode, int shiftMask)
{
    if (keyCode == RemoteKey::kF12 && shiftMask == RemoteKey::kShift) {
        const auto person = m_addressBook->pickedPerson();
        // A flood of requests while the box is up adds no second box; a window closed meanwhile shows none.
        if (!person) {
            m_receiver->afterAnswer([this] {
                if (m_receiveFailureShown || m_shutdown.isOver())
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
        drawMonth();
        m_subPageList->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return false;
}

void CalendarWindow::fillPrinterList()
{
    // Asked when the panel is first made, not at start-up: asking the print system loads its client libraries,
    // which most runs of the calendar never need.
    m_printPanel->fillPrinterList(PrinterNameFile::path(locations().appDataFolder, u"tavo"_s));
}
