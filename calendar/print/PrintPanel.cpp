#include "calendar/print/PrintPanel.h"

#include "calendar/core/Colours.h"
#include "calendar/core/SettingsFiles.h"
#include "calendar/print/DaySheet.h"
#include "calendar/print/MonthSheet.h"
#include "calendar/print/PanelParts.h"
#include "calendar/print/PositionPanel.h"
#include "calendar/print/PrintCanvas.h"
#include "calendar/print/PrintDispatch.h"
#include "calendar/print/WeekSheet.h"
#include "calendar/print/YearSheet.h"
#include "common/PrinterNameFile.h"
#include "platform/AccessibleNames.h"
#include "platform/Pictures.h"
#include "platform/Prompt.h"
#include "platform/ToolBar.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;
using PanelParts::px;

namespace {

const QString kNoPrinter = u"プリンタが接続されていないか、プリンタドライバがインストールされていません"_s;

// Left to right the buttons are year, month, week, day.
struct SheetButton
{
    int index;
    int leftTwips;
    QString caption;
    QString glyph;
};

QString documentName(Sheet sheet, const QDate &date)
{
    const QString name = PrintDispatch::SheetName(sheet) + u'_';
    switch (sheet) {
    case Sheet::Month:
        return name + u"%1年%2月"_s.arg(date.year()).arg(date.month());
    case Sheet::Year:
        return name + u"%1年"_s.arg(date.year());
    default:
        return name + u"%1年%2月%3日"_s.arg(date.year()).arg(date.month()).arg(date.day());
    }
}

} // namespace

PrintPanel::PrintPanel(const PrintServices &services, PositionPanel *positions, QWidget *parent)
    : QFrame(parent), m_services(services), m_positions(positions),
      m_choice(services.printers, services.desktopFolder, services.launcher)
{
    setObjectName(u"PicturePrt"_s);
    setFixedSize(px(8535), px(5775));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    setMouseTracking(true);
    // The face and size the panels were laid out for; named controls set their own.
    setFont(PanelParts::panelFont(9));
    build();
    AccessibleNames::apply(AccessibleNames::Window::Calendar, this);
    hide();
}

PrintPanel::~PrintPanel() = default;

void PrintPanel::build()
{
    m_band = PanelParts::titleBand(u"LabelVVer(1)"_s, u"　印　　刷"_s, 8520, this);
    m_band->installEventFilter(this);
    m_close = new ToolImage(6, u"閉じる"_s, this);
    m_close->setObjectName(u"CommandOption(6)"_s);
    m_close->setGeometry(px(7800), 0, px(720), px(720));
    connect(m_close, &ToolImage::clicked, this, &QWidget::hide);

    m_combo1 = new QComboBox(this);
    m_combo1->setObjectName(u"Combo1"_s);
    m_combo1->addItems({u"予  定　印　刷"_s, u"日  記　印　刷"_s});
    m_combo1->setGeometry(px(2760), px(960), px(3015), px(480));
    m_combo1->setFont(PanelParts::panelFont(18));
    QPalette blue = m_combo1->palette();
    blue.setColor(QPalette::Text, QColor(0, 0, 255));
    blue.setColor(QPalette::ButtonText, QColor(0, 0, 255));
    m_combo1->setPalette(blue);
    setFocusProxy(m_combo1);

    const SheetButton buttons[] = {{3, 240, u"年間　印刷"_s, u"calendar-stats"_s},
                                   {0, 2280, u"月間　印刷"_s, u"calendar-month"_s},
                                   {1, 4320, u"週間　印刷"_s, u"calendar-week"_s},
                                   {2, 6360, u"日　印刷"_s, u"calendar-event"_s}};
    for (const SheetButton &each : buttons) {
        auto *button = new QToolButton(this);
        button->setObjectName(u"CommandPrt(%1)"_s.arg(each.index));
        button->setText(each.caption);
        button->setGeometry(px(each.leftTwips), px(1680), px(1935), px(1575));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setIconSize({56, 56});
        button->setIcon(QIcon(Pictures::glyph(each.glyph, {56, 56}, Colours::kBand, 52)));
        button->setFont(PanelParts::panelFont(11));
        button->setStyleSheet(u"QToolButton { background: rgb(64, 64, 64); color: white; border: 2px outset gray; }"
                              u"QToolButton:pressed { border-style: inset; }"_s);
        const int index = each.index;
        connect(button, &QToolButton::clicked, this, [this, index] { CommandPrt(index); });
        m_commandPrt[index] = button;
    }

    PanelParts::label(u"Label2(0)"_s, u"線や日付などの色："_s, 1320, 3720, this);
    m_colours = new QButtonGroup(this);
    for (int i = 0; i < PrintDispatch::kColours; ++i) {
        auto *square = new QPushButton(this);
        square->setObjectName(u"OptionC(%1)"_s.arg(i));
        square->setCheckable(true);
        square->setGeometry(px(3000 + 480 * i), px(3600), px(375), px(375));
        square->setStyleSheet(
            u"QPushButton { background: %1; border: 2px outset gray; }"
            u"QPushButton:checked { border: 3px inset black; }"_s.arg(PrintDispatch::PrintColour(i).name()));
        m_colours->addButton(square, i);
    }
    connect(m_colours, &QButtonGroup::idClicked, this, &PrintPanel::selectColour);

    m_checkstrData = new QCheckBox(u"祝祭日の名称や日の設定も印刷する"_s, this);
    m_checkstrData->setObjectName(u"CheckstrData"_s);
    m_checkstrData->setGeometry(px(1320), px(4200), px(3135), px(255));
    m_checkstrData->setChecked(true);

    auto *separator = new QFrame(this);
    separator->setObjectName(u"Picture1(0)"_s);
    separator->setGeometry(px(240), px(4560), px(8055), px(57));
    separator->setFrameShape(QFrame::Box);

    PanelParts::label(u"LabelPrt(0)"_s, u"プリンタ名："_s, 240, 4800, this);
    m_comboPrt = new QComboBox(this);
    m_comboPrt->setObjectName(u"ComboPrt"_s);
    m_comboPrt->setGeometry(px(240), px(5040), px(5295), px(405));
    m_comboPrt->setFont(PanelParts::panelFont(14.25));
    connect(m_comboPrt, &QComboBox::activated, this, &PrintPanel::SavePrinterChoice);

    auto *commandIchi = new QPushButton(u"各用紙の印刷位置調節"_s, this);
    commandIchi->setObjectName(u"CommandIchi"_s);
    commandIchi->setGeometry(px(5760), px(5040), px(2535), px(495));
    connect(commandIchi, &QPushButton::clicked, this, [this] {
        if (m_positions)
            m_positions->open();
    });

    const int ichiLefts[2] = {6480, 7800};
    for (int i = 0; i < 2; ++i) {
        m_textIchi[i] = new QLineEdit(u"0"_s, this);
        m_textIchi[i]->setObjectName(u"TextIchi(%1)"_s.arg(i));
        m_textIchi[i]->move(px(ichiLefts[i]), px(4680));
        m_textIchi[i]->hide();
    }

    m_paperMenu = new QMenu(this);
    m_paperMenu->setObjectName(u"PrtPaperSize"_s);
    for (int p = 0; p < PrintDispatch::kPapers; ++p) {
        m_prtMenu[p] = m_paperMenu->addAction(PrintDispatch::PaperCaption(p));
        m_prtMenu[p]->setObjectName(u"PrtMenu(%1)"_s.arg(p));
        connect(m_prtMenu[p], &QAction::triggered, this, [this, p] { PrtMenu(p); });
    }
    m_close->raise();
    selectColour(PrintColourIndex);
}

void PrintPanel::fillPrinterList(const QString &printerNameFile)
{
    m_printerNameFile = printerNameFile;
    const QStringList names = m_choice.printerNames();
    m_comboPrt->clear();
    m_comboPrt->addItems(names);
    if (names.isEmpty()) {
        m_services.prompt.tell(m_services.messageTitle, kNoPrinter, BoxIcon::Error);
    } else {
        // The system's choice, not the user's: the printer-name file stays as it is.
        m_comboPrt->setCurrentText(m_choice.defaultPrinter(names));
        m_choice.setCurrent(m_comboPrt->currentText());
    }

    const std::optional<QString> remembered = PrinterNameFile::read(printerNameFile);
    if (!remembered)
        return;
    for (int i = 0; i < m_comboPrt->count(); ++i) {
        if (m_comboPrt->itemText(i) == *remembered) {
            m_comboPrt->setCurrentIndex(i);
            SavePrinterChoice();
        }
    }
}

void PrintPanel::selectColour(int index)
{
    if (QAbstractButton *square = m_colours->button(index)) {
        square->setChecked(true);
        PrintColourIndex = index;
    }
}

void PrintPanel::selectNoteKind(int index)
{
    m_combo1->setCurrentIndex(index);
}

void PrintPanel::applySettings(const TavoSettings &settings)
{
    m_textIchi[0]->setText(settings.textIchi0);
    m_textIchi[1]->setText(settings.textIchi1);
    selectColour(settings.printColourIndex);
    m_checkstrData->setCheckState(settings.checkstrData == 2   ? Qt::PartiallyChecked
                                  : settings.checkstrData == 1 ? Qt::Checked
                                                               : Qt::Unchecked);
    for (int p = 0; p < PrintDispatch::kPapers; ++p)
        m_positions->setOffsets(p, settings.textT[p], settings.textL[p]);
}

void PrintPanel::storeSettings(TavoSettings &settings) const
{
    settings.textIchi0 = m_textIchi[0]->text();
    settings.textIchi1 = m_textIchi[1]->text();
    settings.printColourIndex = PrintColourIndex;
    settings.checkstrData = m_checkstrData->checkState() == Qt::PartiallyChecked ? 2
                            : m_checkstrData->isChecked()                        ? 1
                                                                                 : 0;
    for (int p = 0; p < PrintDispatch::kPapers; ++p) {
        settings.textT[p] = m_positions->TextT(p);
        settings.textL[p] = m_positions->TextL(p);
    }
}

void PrintPanel::CommandPrt(int index)
{
    PrintKind = index;
    for (int p = 0; p < PrintDispatch::kPapers; ++p)
        m_prtMenu[p]->setEnabled(PrintDispatch::PaperEnabled(Sheet(index), p));
    m_paperMenu->popup(QCursor::pos());
}

bool PrintPanel::SelectPrinter()
{
    const QString chosen = m_comboPrt->currentText();
    if (chosen.isEmpty()) {
        m_services.prompt.tell(m_services.messageTitle, kNoPrinter, BoxIcon::Error);
        return false;
    }
    if (!m_choice.SelectPrinter(chosen)) {
        report(chosen, u"プリンタが見つかりません。"_s);
        return false;
    }
    return true;
}

void PrintPanel::PrtMenu(int paper)
{
    if (!SelectPrinter())
        return;
    m_textIchi[0]->setText(m_positions->TextT(paper));
    m_textIchi[1]->setText(m_positions->TextL(paper));
    const Sheet sheet = Sheet(PrintKind);
    const std::optional<PrintDispatch::Entry> entry = PrintDispatch::Lookup(sheet, paper);
    if (!entry)
        return;
    SheetSource source;
    source.currentDate = m_services.currentDate();
    source.tables = &m_services.tables();
    source.noteKind = m_combo1->currentIndex() == 1 ? NoteKind::Diary : NoteKind::Schedule;
    source.withDayHeads = m_checkstrData->isChecked();
    source.frameColour = PrintDispatch::PrintColour(PrintColourIndex);
    source.offsetVertical = m_textIchi[0]->text();
    source.offsetHorizontal = m_textIchi[1]->text();

    const QString name = documentName(sheet, source.currentDate);
    QString error;
    std::unique_ptr<PrintCanvas> canvas = m_choice.startJob(name, &error);
    if (!canvas) {
        report(m_choice.current(), error);
        return;
    }
    bool complete = true;
    switch (entry->layout) {
    case PrintDispatch::Layout::PrintMonthSheet:
        MonthSheet::PrintMonthSheet(*canvas, source, entry->geometry);
        break;
    case PrintDispatch::Layout::PrintWeekSheet:
        WeekSheet::PrintWeekSheet(*canvas, source, entry->geometry);
        break;
    case PrintDispatch::Layout::PrintDaySheet:
        DaySheet::PrintDaySheet(*canvas, source, entry->geometry);
        break;
    case PrintDispatch::Layout::PrintYearSheet:
        complete = YearSheet::PrintYearSheet(*canvas, source, entry->geometry, [&](const QDate &date) {
            m_services.selectDate(date);
            // The calendar stays where it was when the month it would leave cannot be written; either way it has
            // said what went wrong, and the job stops there.
            const QDate shown = m_services.currentDate();
            if (shown.year() != date.year() || shown.month() != date.month())
                return static_cast<const MonthTables *>(nullptr);
            // A month whose file could not be read is shown without its notes: the user goes back to the day the
            // job started from.
            if (m_services.monthReadable && !m_services.monthReadable()) {
                m_services.selectDate(source.currentDate);
                return static_cast<const MonthTables *>(nullptr);
            }
            return &m_services.tables();
        });
        break;
    }
    m_textIchi[0]->setText(source.offsetVertical);
    m_textIchi[1]->setText(source.offsetHorizontal);
    if (!complete) {
        canvas->abandonJob();
        return;
    }
    if (!canvas->endJob(&error))
        report(m_choice.current(), error);
}

void PrintPanel::SavePrinterChoice()
{
    QString error;
    if (!PrinterNameFile::write(m_printerNameFile, m_comboPrt->currentText(), &error))
        m_services.prompt.tell(m_services.messageTitle, error, BoxIcon::Error);
}

void PrintPanel::report(const QString &printer, const QString &reason)
{
    m_services.prompt.tell(m_services.messageTitle,
                           u"プリンタ「%1」で印刷できませんでした。\n%2"_s.arg(printer, reason), BoxIcon::Error);
}

void PrintPanel::mouseMoveEvent(QMouseEvent *event)
{
    Q_EMIT pointerMoved();
    QFrame::mouseMoveEvent(event);
}

bool PrintPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_band && event->type() == QEvent::MouseMove)
        Q_EMIT pointerMoved();
    return QFrame::eventFilter(watched, event);
}
