/*
 * Builds and runs the print panel. chooseSheet remembers a sheet and opens the paper menu with
 * only the pairs PrintDispatch lists enabled. Picking a paper runs printOnPaper: it selects the
 * printer shown in the list, takes that paper's offsets from the PositionPanel, fills a
 * SheetSource from the services and controls, starts a job through PrinterChoice and passes the
 * canvas to the sheet's print function. m_colourIndex, m_printOffsets and the holiday flag move to
 * and from TavoSettings through applySettings and storeSettings. The chosen printer is written to
 * the printer-name file.
 */
#include "calendar/print/PrintPanel.h"

#include "calendar/model/SettingsFiles.h"
#include "calendar/print/DaySheet.h"
#include "calendar/print/MonthSheet.h"
#include "calendar/print/PanelParts.h"
#include "calendar/print/PositionPanel.h"
#include "calendar/print/PrintDispatch.h"
#include "calendar/print/WeekSheet.h"
#include "calendar/print/YearSheet.h"
#include "platform/AccessibleNames.h"
#include "platform/Colours.h"
#include "platform/Pictures.h"
#include "platform/Prompt.h"
#include "platform/ToolBar.h"
#include "printing/PrintCanvas.h"
#include "printing/PrintFailure.h"
#include "printing/PrinterNameFile.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;
using PanelParts::px;

namespace {

// A colour square shows the keyboard with a frame of black and white dashes, seen on every colour it can have.
class ColourSquare : public QPushButton
{
public:
    explicit ColourSquare(QWidget *parent) : QPushButton(parent) {}

protected:
    // The ring is inset by 1 px on the top-left and 2 px on the bottom-right so a 2 px pen stays
    // inside the widget. Black dashes over solid white show on both a black and a white square.
    void paintEvent(QPaintEvent *event) override
    {
        QPushButton::paintEvent(event);
        if (!hasFocus())
            return;
        QPainter painter(this);
        const QRect ring = rect().adjusted(1, 1, -2, -2);
        painter.setPen(QPen(Qt::white, 2));
        painter.drawRect(ring);
        painter.setPen(QPen(Qt::black, 2, Qt::DashLine));
        painter.drawRect(ring);
    }
};

// Left to right the buttons are year, month, week, day.
struct SheetButton
{
    Sheet sheet;
    // Positions are in twips, passed through px like every other geometry value in the panel.
    int leftTwips;
    QString caption;
    QString glyph;
};

// Builds the job's document name: the sheet name, an underscore, then year and month for the month
// sheet, the year alone for the year sheet, and the full date for the week and day sheets.
QString documentName(Sheet sheet, const QDate &date)
{
    const QString name = PrintDispatch::sheetName(sheet) + u'_';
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

// m_choice is built from the same printers, desktop folder and launcher as the services.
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
    // The panel starts hidden. The close image and Escape only hide it again, so its controls keep
    // their state between openings.
    hide();
}

PrintPanel::~PrintPanel() = default;

void PrintPanel::build()
{
    m_band = PanelParts::titleBand(u"LabelVVer(1)"_s, u"　印　　刷"_s, 8520, this);
    // The title band receives mouse moves over itself, so the filter passes them on as
    // pointerMoved, as the panel does for its own area.
    m_band->installEventFilter(this);
    m_close = new ToolImage(6, u"閉じる"_s, this);
    m_close->setObjectName(u"CommandOption(6)"_s);
    m_close->setGeometry(px(7800), 0, px(720), px(720));
    connect(m_close, &ToolImage::clicked, this, &QWidget::hide);

    m_noteKind = new QComboBox(this);
    m_noteKind->setObjectName(u"Combo1"_s);
    m_noteKind->addItems({u"予  定　印　刷"_s, u"日  記　印　刷"_s});
    m_noteKind->setGeometry(px(2760), px(960), px(3015), px(480));
    m_noteKind->setFont(PanelParts::panelFont(18));
    QPalette blue = m_noteKind->palette();
    blue.setColor(QPalette::Text, QColor(0, 0, 255));
    blue.setColor(QPalette::ButtonText, QColor(0, 0, 255));
    m_noteKind->setPalette(blue);
    // Focusing the panel puts the keyboard on the note-kind box.
    setFocusProxy(m_noteKind);

    const SheetButton buttons[] = {{Sheet::Year, 240, u"年間　印刷"_s, u"calendar-stats"_s},
                                   {Sheet::Month, 2280, u"月間　印刷"_s, u"calendar-month"_s},
                                   {Sheet::Week, 4320, u"週間　印刷"_s, u"calendar-week"_s},
                                   {Sheet::Day, 6360, u"日　印刷"_s, u"calendar-event"_s}};
    for (const SheetButton &each : buttons) {
        auto *button = new QToolButton(this);
        // Object names are numbered by the enum's value, not by the left-to-right order.
        button->setObjectName(u"CommandPrt(%1)"_s.arg(static_cast<int>(each.sheet)));
        button->setText(each.caption);
        button->setGeometry(px(each.leftTwips), px(1680), px(1935), px(1575));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setIconSize({56, 56});
        button->setIcon(QIcon(Pictures::glyph(each.glyph, {56, 56}, Colours::kBand, 52)));
        button->setFont(PanelParts::panelFont(11));
        // The keyboard's button wears a bright frame: the style's own focus mark is gone with the style sheet.
        button->setStyleSheet(u"QToolButton { background: rgb(64, 64, 64); color: white; border: 2px outset gray; }"
                              u"QToolButton:pressed { border-style: inset; }"
                              u"QToolButton:focus { border: 3px solid rgb(255, 255, 128); }"_s);
        button->setFocusPolicy(Qt::StrongFocus);
        button->setAccessibleDescription(u"EnterかSpaceで用紙を選びます"_s);
        const Sheet sheet = each.sheet;
        // The button is captured so the paper menu opens below it.
        connect(button, &QToolButton::clicked, this, [this, sheet, button] { chooseSheet(sheet, button); });
    }

    PanelParts::label(u"Label2(0)"_s, u"線や日付などの色："_s, 1320, 3720, this);
    m_colours = new QButtonGroup(this);
    for (int colour = 0; colour < PrintDispatch::kColours; ++colour) {
        auto *square = new ColourSquare(this);
        square->setObjectName(u"OptionC(%1)"_s.arg(colour));
        AccessibleNames::name(square, AccessibleNames::colour(colour));
        square->setCheckable(true);
        // Squares are 480 twips apart; colour 2, for example, sits at 3960.
        square->setGeometry(px(3000 + 480 * colour), px(3600), px(375), px(375));
        square->setStyleSheet(
            u"QPushButton { background: %1; border: 2px outset gray; }"
            u"QPushButton:checked { border: 3px inset black; }"_s.arg(PrintDispatch::printColour(colour).name()));
        // The button id is the colour index. So idClicked passes the index straight to
        // selectColour, and m_colours->button(index) finds the square.
        m_colours->addButton(square, colour);
    }
    connect(m_colours, &QButtonGroup::idClicked, this, &PrintPanel::selectColour);

    m_withDayHeads = new QCheckBox(u"祝祭日の名称や日の設定も印刷する"_s, this);
    m_withDayHeads->setObjectName(u"CheckstrData"_s);
    m_withDayHeads->setGeometry(px(1320), px(4200), px(3135), px(255));
    m_withDayHeads->setChecked(true);

    auto *separator = new QFrame(this);
    separator->setObjectName(u"Picture1(0)"_s);
    separator->setGeometry(px(240), px(4560), px(8055), px(57));
    separator->setFrameShape(QFrame::Box);

    PanelParts::label(u"LabelPrt(0)"_s, u"プリンタ名："_s, 240, 4800, this);
    m_printerList = new QComboBox(this);
    m_printerList->setObjectName(u"ComboPrt"_s);
    m_printerList->setGeometry(px(240), px(5040), px(5295), px(405));
    m_printerList->setFont(PanelParts::panelFont(14.25));
    // activated fires only on the user's choice. Selections made in code write the file only where
    // savePrinterChoice is called explicitly.
    connect(m_printerList, &QComboBox::activated, this, &PrintPanel::savePrinterChoice);
    m_printerList->setAccessibleName(u"プリンタ名"_s);

    auto *commandIchi = new QPushButton(u"各用紙の印刷位置調節"_s, this);
    commandIchi->setObjectName(u"CommandIchi"_s);
    commandIchi->setGeometry(px(5760), px(5040), px(2535), px(495));
    // With no position panel, the button does nothing.
    connect(commandIchi, &QPushButton::clicked, this, [this] {
        if (m_positions)
            m_positions->open();
    });

    m_paperMenu = new QMenu(this);
    m_paperMenu->setObjectName(u"PrtPaperSize"_s);
    for (int paper = 0; paper < PrintDispatch::kPapers; ++paper) {
        m_paperActions[paper] = m_paperMenu->addAction(PrintDispatch::paperCaption(paper));
        m_paperActions[paper]->setObjectName(u"PrtMenu(%1)"_s.arg(paper));
        connect(m_paperActions[paper], &QAction::triggered, this, [this, paper] { printOnPaper(paper); });
    }
    m_close->raise();
    // Checks the square for the start-up index 3, since no settings have been applied yet.
    selectColour(m_colourIndex);
}

void PrintPanel::fillPrinterList(const QString &printerNameFile)
{
    // Kept so later savePrinterChoice calls write to the same file.
    m_printerNameFile = printerNameFile;
    const QStringList names = m_choice.printerNames();
    m_printerList->clear();
    m_printerList->addItems(names);
    if (names.isEmpty()) {
        PrintFailure::reportNoPrinter(m_services.prompt, m_services.messageTitle);
    } else {
        // The system's choice, not the user's: the printer-name file stays as it is.
        m_printerList->setCurrentText(m_choice.defaultPrinter(names));
        m_choice.setCurrent(m_printerList->currentText());
    }

    // A remembered name that is listed overrides the default and is written back at once. A name
    // no longer listed leaves the default selected.
    if (const std::optional<QString> remembered = PrinterNameFile::readListed(printerNameFile, names)) {
        // The list holds the names in their order.
        m_printerList->setCurrentIndex(static_cast<int>(names.lastIndexOf(*remembered)));
        savePrinterChoice();
    }
}

void PrintPanel::selectColour(int index)
{
    // An index with no square leaves both the checked square and m_colourIndex unchanged.
    if (QAbstractButton *square = m_colours->button(index)) {
        square->setChecked(true);
        m_colourIndex = index;
    }
}

void PrintPanel::selectNoteKind(int index)
{
    m_noteKind->setCurrentIndex(index);
}

void PrintPanel::applySettings(const TavoSettings &settings)
{
    // These are the job offsets last used, not the per-paper ones; they are returned unchanged by
    // storeSettings until a job runs.
    m_printOffsets = {settings.printOffsetVertical, settings.printOffsetHorizontal};
    selectColour(settings.printColourIndex);
    // Stored 2 means partial, 1 checked, and anything else unchecked. storeSettings maps these
    // back, so 0, 1 and 2 round-trip.
    m_withDayHeads->setCheckState(settings.printDayHeads == 2   ? Qt::PartiallyChecked
                                  : settings.printDayHeads == 1 ? Qt::Checked
                                                                : Qt::Unchecked);
    for (int paper = 0; paper < PrintDispatch::kPapers; ++paper)
        m_positions->setOffsets(paper, settings.paperTopOffsets[paper], settings.paperLeftOffsets[paper]);
}

void PrintPanel::storeSettings(TavoSettings &settings) const
{
    settings.printOffsetVertical = m_printOffsets.vertical;
    settings.printOffsetHorizontal = m_printOffsets.horizontal;
    settings.printColourIndex = m_colourIndex;
    // The partial state is tested first, because isChecked is false for it.
    settings.printDayHeads = m_withDayHeads->checkState() == Qt::PartiallyChecked ? 2
                             : m_withDayHeads->isChecked()                        ? 1
                                                                                  : 0;
    for (int paper = 0; paper < PrintDispatch::kPapers; ++paper) {
        settings.paperTopOffsets[paper] = m_positions->verticalOffset(paper);
        settings.paperLeftOffsets[paper] = m_positions->horizontalOffset(paper);
    }
}

void PrintPanel::chooseSheet(Sheet sheet, QWidget *button)
{
    m_sheet = sheet;
    // Papers with no dispatch row for this sheet are greyed out in the menu.
    for (int paper = 0; paper < PrintDispatch::kPapers; ++paper)
        m_paperActions[paper]->setEnabled(PrintDispatch::paperEnabled(sheet, paper));
    // Without a button, the menu opens at the pointer.
    m_paperMenu->popup(button ? button->mapToGlobal(QPoint(0, button->height())) : QCursor::pos());
}

bool PrintPanel::selectShownPrinter()
{
    const QString chosen = m_printerList->currentText();
    // The text is empty when the system offered no printers.
    if (chosen.isEmpty()) {
        PrintFailure::reportNoPrinter(m_services.prompt, m_services.messageTitle);
        return false;
    }
    // Fails when the printer named in the list is no longer available, which is reported as the
    // printer being gone.
    if (!m_choice.selectPrinter(chosen)) {
        PrintFailure::reportJobFailed(m_services.prompt, m_services.messageTitle, chosen,
                                      PrintFailure::printerGoneText());
        return false;
    }
    return true;
}

void PrintPanel::printOnPaper(int paper)
{
    if (!selectShownPrinter())
        return;
    // The chosen paper's offsets become the job offsets once the printer is selected, even if no
    // entry is then found.
    m_printOffsets = {m_positions->verticalOffset(paper), m_positions->horizontalOffset(paper)};
    const Sheet sheet = m_sheet;
    const std::optional<PrintDispatch::Entry> entry = PrintDispatch::lookup(sheet, paper);
    // This is reached only when printOnPaper is called for a pair the menu disables.
    if (!entry)
        return;
    SheetSource source;
    source.currentDate = m_services.currentDate();
    source.tables = &m_services.tables();
    // Combo index 1 is the diary, and anything else prints the schedule.
    source.noteKind = m_noteKind->currentIndex() == 1 ? NoteKind::Diary : NoteKind::Schedule;
    source.withDayHeads = m_withDayHeads->isChecked();
    source.frameColour = PrintDispatch::printColour(m_colourIndex);
    source.offsetVertical = m_printOffsets.vertical;
    source.offsetHorizontal = m_printOffsets.horizontal;

    const QString name = documentName(sheet, source.currentDate);
    QString error;
    // On failure, no canvas is returned and error holds the reason, which is then reported with
    // the current printer's name.
    std::unique_ptr<PrintCanvas> canvas = m_choice.startJob(name, &error);
    if (!canvas) {
        reportJobFailed(error);
        return;
    }
    bool complete = true;
    switch (entry->layout) {
    case PrintDispatch::Layout::Month:
        MonthSheet::print(*canvas, source, entry->geometry);
        break;
    case PrintDispatch::Layout::Week:
        WeekSheet::print(*canvas, source, entry->geometry);
        break;
    case PrintDispatch::Layout::Day:
        DaySheet::print(*canvas, source, entry->geometry);
        break;
    case PrintDispatch::Layout::Year:
        // The year sheet walks the months through this callback. A null table stops the walk, and
        // the sheet returns false.
        complete = YearSheet::print(*canvas, source, entry->geometry, [&](const QDate &date) {
            m_services.selectDate(date);
            // The calendar stays where it was when the month it would leave cannot be written; either way it has
            // said what went wrong, and the job stops there.
            const QDate shown = m_services.currentDate();
            // selectDate may leave the calendar on another month, so year and month are compared
            // rather than trusting the call.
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
    // The frame read the offsets with decimal points; they are kept so.
    m_printOffsets = {source.offsetVertical, source.offsetHorizontal};
    if (!complete) {
        // An incomplete year is abandoned rather than ended, and no further message follows.
        canvas->abandonJob();
        return;
    }
    if (!canvas->endJob(&error))
        reportJobFailed(error);
}

void PrintPanel::savePrinterChoice()
{
    QString error;
    // Writes the list's current text, whatever it is, and shows the write error in an error box.
    if (!PrinterNameFile::write(m_printerNameFile, m_printerList->currentText(), &error))
        m_services.prompt.tell(m_services.messageTitle, error, BoxIcon::Error);
}

void PrintPanel::reportJobFailed(const QString &reason)
{
    // The printer named in the report is PrinterChoice's current one, not necessarily the list's
    // text.
    PrintFailure::reportJobFailed(m_services.prompt, m_services.messageTitle, m_choice.current(), reason);
}

void PrintPanel::mouseMoveEvent(QMouseEvent *event)
{
    // The signal is sent before the frame's own handling, for each move over the panel, since
    // mouse tracking is on.
    Q_EMIT pointerMoved();
    QFrame::mouseMoveEvent(event);
}

bool PrintPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_band && event->type() == QEvent::MouseMove)
        Q_EMIT pointerMoved();
    // The filter only watches: the band still receives its event.
    return QFrame::eventFilter(watched, event);
}

void PrintPanel::keyPressEvent(QKeyEvent *event)
{
    // Escape, as PanelParts decides it, is swallowed here and announced through closedByKey.
    if (PanelParts::closesOnEscape(this, event)) {
        Q_EMIT closedByKey();
        return;
    }
    QFrame::keyPressEvent(event);
}

bool PrintPanel::focusNextPrevChild(bool next)
{
    // PanelParts keeps Tab inside the panel first; the frame's default runs only when it declines.
    return PanelParts::cycleFocus(this, next) || QFrame::focusNextPrevChild(next);
}
