#include "calendar/shell/MainWindow.h"

#include "calendar/core/Colours.h"
#include "calendar/core/MonthGridWidget.h"
#include "calendar/core/MonthView.h"
#include "calendar/core/NotePane.h"
#include "common/DateText.h"
#include "platform/Clock.h"
#include "platform/Prompt.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QTimer>

using namespace Qt::StringLiterals;

const QString Form1::kCaption = u"Mirelo[Ombrelアプリ]"_s;

namespace {

constexpr int kDesignWidth = 698;
constexpr int kDesignHeight = 595;
constexpr int kPaletteHeight = 97;
constexpr int kMonthFrameBorder = 226;

QString versionCaption()
{
    return u"Ver. %1.%2     "_s.arg(MIRELO_VERSION_MAJOR).arg(MIRELO_VERSION_MINOR, 2, 10, QLatin1Char('0'));
}

} // namespace

Form1::Form1(const TavoServices &services, QWidget *parent) : QWidget(parent), m_services(services)
{
    setObjectName(u"Form1"_s);
    setWindowTitle(kCaption);
    buildWindow();
    resize(kDesignWidth, kDesignHeight);

    // Fires once after start-up and refills the panes from the tables.
    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(u"Timer1"_s);
    m_timer1->setSingleShot(true);
    m_timer1->setInterval(100);
    connect(m_timer1, &QTimer::timeout, this, &Form1::SelectDay);
}

Form1::~Form1()
{
    // Children still lose their focus while the window is torn down; nothing may reach it then.
    for (NoteEdit *text : m_text)
        text->disconnect(this);
}

void Form1::buildWindow()
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Colours::kBackground);
    setPalette(palette);

    m_band = new QLabel(this);
    m_band->setObjectName(u"LabelVVer(0)"_s);
    m_band->setAutoFillBackground(true);
    m_band->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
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
    stripPalette.setColor(QPalette::Window, Colours::kFocus);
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
        m_pane[i] = new NotePane(i, paneColours[i], m_text[i], this);
        connect(m_text[i], &NoteEdit::gotFocus, this, [this, i] { paneGotFocus(i); });
        connect(m_text[i], &NoteEdit::lostFocus, this, [this, i] { paneLostFocus(i); });
        connect(m_text[i], &QPlainTextEdit::textChanged, this, &Form1::updateTypingMarks);
        connect(m_pane[i], &NotePane::captionClicked, this, [this, i] { m_text[i]->setFocus(Qt::MouseFocusReason); });
    }

    m_fileSub = new QListWidget;
    m_fileSub->setObjectName(u"FileSub"_s);
    m_pane[2] = new NotePane(2, Colours::kSubPage, m_fileSub, this);
    connect(m_pane[2], &NotePane::captionClicked, this, [this] { m_fileSub->setFocus(Qt::MouseFocusReason); });

    m_monthView->raise();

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
    AttachRemoteKeyReceiver();
    m_locations =
        DataLocations::resolve(m_services.folders.programFolder, m_services.folders.home, m_services.folders.config);
    QApplication::setApplicationDisplayName(kCaption);
    WeekStart = 1;
    m_locations.createAppDataFolder();
    fillPrinterList();
    m_locations.createDataFolders();
    m_band->setText(versionCaption());
    m_store = std::make_unique<MonthStore>(m_locations.DataFolder, m_services.prompt, kCaption);
    LoadSettings();
    CurrentDate = m_services.clock.today();
    m_started = true;
    DrawMonth();
    m_timer1->start();
}

void Form1::shutDown()
{
    if (m_shutDown || !m_started)
        return;
    m_shutDown = true;
    m_timer1->stop();
    DetachRemoteKeyReceiver();
    SaveSettings();
    SelectDay();
    m_store->WriteMonth();
    UpdateStartupShortcut();
}

void Form1::closeEvent(QCloseEvent *event)
{
    shutDown();
    event->accept();
    // Every window of the program ends with the main window.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

void Form1::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void Form1::layOut()
{
    const int w = width();
    const int h = height();
    m_band->setGeometry(0, 0, w, 65);
    m_strip->setGeometry(0, 64, w, 17);
    const int top = kMonthFrameBorder + 22;
    const int paneHeight = qMax(NotePane::kHeaderHeight, h - top - 17 - kPaletteHeight);
    const int paneWidth = qMax(0, (w - 72) / 2);
    m_pane[0]->setGeometry(24, top, paneWidth, paneHeight);
    m_pane[1]->setGeometry(24 + paneWidth + 24, top, paneWidth, paneHeight);
    m_pane[2]->setGeometry(264, 96, qMax(0, w - 264 - 24), NotePane::kHeaderHeight + 107);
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
    m_store->selectDay(CurrentDate, m_text[0]->toPlainText(), m_text[1]->toPlainText());
    const QString texts[2] = {m_store->schedulePane(), m_store->diaryPane()};
    for (int i = 0; i < 2; ++i) {
        // Refilling an unchanged pane would only throw away its caret and undo history.
        if (m_text[i]->toPlainText() != texts[i])
            m_text[i]->setPlainText(texts[i]);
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
    SelectDay();
    m_subPageNames = QDir(m_locations.subFolder()).entryList(QDir::Files);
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
    const QStringList names = QDir(m_locations.subFolder()).entryList({DayPattern + u"*"_s}, QDir::Files, QDir::Name);
    m_fileSub->clear();
    m_fileSub->addItems(names);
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
}

void Form1::paneLostFocus(int pane)
{
    m_pane[pane]->setLit(false);
    if (!m_store || m_shutDown)
        return;
    m_store->storePanes(m_text[0]->toPlainText(), m_text[1]->toPlainText());
    m_store->WriteMonth();
}

void Form1::updateTypingMarks()
{
    m_monthView->grid()->setTypingMarks(!m_text[0]->document()->isEmpty(), !m_text[1]->document()->isEmpty());
}

void Form1::AttachRemoteKeyReceiver()
{
    // The remote-key receiver arrives with the inter-program messages.
}

void Form1::DetachRemoteKeyReceiver()
{
    // The remote-key receiver arrives with the inter-program messages.
}

void Form1::fillPrinterList()
{
    // The printer list arrives with the print panel.
}

void Form1::LoadSettings()
{
    // The settings files arrive with the main window shell.
}

void Form1::SaveSettings()
{
    // The settings files arrive with the main window shell.
}

void Form1::editDaySetting()
{
    // The day-setting dialog arrives with the main window shell.
}

void Form1::UpdateStartupShortcut()
{
    // The autostart entry arrives with the main window shell.
}
