/*
 * Makes one ToolImage per tool on the window, each naming itself by its CalendarTool number, which
 * also picks its picture. Hovering covers that tool with the highlight of the surface it sits on,
 * and a click hides the highlight, then emits triggered. The highlight list holds the window's at
 * 0; addPanelClose appends one per panel in call order, and showHoverMask expects the print panel
 * at 1 and the position panel at 2.
 */
#include "calendar/shell/CalendarToolBar.h"

#include "platform/Colours.h"
#include "platform/Pictures.h"
#include "platform/ToolBar.h"

#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

CalendarTool toolOf(int index)
{
    // The number is kept as is; an index that is none of the enum's values matches no case in
    // applyPicture.
    return static_cast<CalendarTool>(index);
}

} // namespace

CalendarToolBar::CalendarToolBar(QWidget *window) : QObject(window)
{
    struct Tool
    {
        CalendarTool tool;
        QPoint place;
        QString tip;
    };
    const Tool tools[] = {
        {CalendarTool::Print, {264, 16}, u"印刷"_s},
        {CalendarTool::Search, {312, 16}, u"検索"_s},
        {CalendarTool::AddSubPage, {360, 16}, u"サブページ追加"_s},
        {CalendarTool::AddressBook, {448, 16}, u"Pellamを起動し人物をリンクする"_s},
        {CalendarTool::HomePage, {632, 16}, u"Ombrelホームページへアクセスします"_s},
        {CalendarTool::Manual, {680, 16}, u"説明書"_s},
    };
    for (const Tool &tool : tools) {
        auto *image = new ToolImage(int(tool.tool), tool.tip, window);
        // The address book's picture is 94 wide, the others 48 square; all sit at y 16 on the
        // band.
        const bool wide = tool.tool == CalendarTool::AddressBook;
        image->setGeometry(QRect(tool.place, wide ? QSize(94, 48) : QSize(48, 48)));
        connect(image, &ToolImage::hovered, this, [this](int index) { showHoverMask(toolOf(index)); });
        connect(image, &ToolImage::clicked, this, [this](int index) {
            // The highlight goes before the window acts on the tool.
            hideHoverMask();
            Q_EMIT triggered(toolOf(index));
        });
        m_tools.append(image);
        applyPicture(image);
    }
    m_masks.append(new HoverMask(0, window));
}

void CalendarToolBar::addPanelClose(ToolImage *close, QWidget *panel)
{
    connect(close, &ToolImage::hovered, this, [this](int index) { showHoverMask(toolOf(index)); });
    // A close picture's click only hides the highlight and emits no triggered.
    connect(close, &ToolImage::clicked, this, &CalendarToolBar::hideHoverMask);
    m_tools.append(close);
    applyPicture(close);
    // The new highlight takes the list's size as its index: the first panel added gets 1, the
    // second 2.
    m_masks.append(new HoverMask(int(m_masks.size()), panel));
}

void CalendarToolBar::applyPicture(ToolImage *tool)
{
    // The switch has no default, so an index outside the enum leaves the picture unset.
    switch (toolOf(tool->index())) {
    case CalendarTool::AddressBook:
        tool->setPixmap(Pictures::labelledGlyph(Pictures::kAddressBook, u"Pellam"_s, {94, 48}, Colours::kBand, 30));
        return;
    case CalendarTool::Search:
        tool->setPixmap(Pictures::glyph(Pictures::kSearch, {48, 48}, Colours::kBand, 30));
        return;
    case CalendarTool::Manual:
        tool->setPixmap(Pictures::glyph(Pictures::kManual, {48, 48}, Colours::kBand, 30));
        return;
    case CalendarTool::HomePage:
        tool->setPixmap(Pictures::glyph(Pictures::kHomePage, {48, 48}, Colours::kBand, 30));
        return;
    case CalendarTool::Print:
        tool->setPixmap(Pictures::glyph(Pictures::kPrint, {48, 48}, Colours::kBand, 30));
        return;
    case CalendarTool::AddSubPage:
        tool->setPixmap(Pictures::glyph(Pictures::kAddSubPage, {48, 48}, Colours::kBand, 30));
        return;
    case CalendarTool::ClosePrintPanel:
    case CalendarTool::ClosePositionPanel:
        tool->setPixmap(Pictures::glyph(Pictures::kClose, {48, 48}, Colours::kBand, 30));
        return;
    }
}

void CalendarToolBar::showHoverMask(CalendarTool tool)
{
    // Example: ClosePositionPanel gives 2; before the panels exist the list holds one highlight, 2
    // < 1 fails and nothing is covered.
    m_hoverMask = tool == CalendarTool::ClosePrintPanel ? 1 : tool == CalendarTool::ClosePositionPanel ? 2 : 0;
    // The panel's highlight exists once its panel does, and only then can its picture be hovered.
    for (ToolImage *image : std::as_const(m_tools)) {
        if (toolOf(image->index()) == tool && m_hoverMask < m_masks.size())
            m_masks[m_hoverMask]->cover(image);
    }
}

void CalendarToolBar::hideHoverMask()
{
    // Hides whichever highlight showHoverMask chose last; after a close picture's hover that is
    // the panel's, not the band's.
    if (m_hoverMask < m_masks.size())
        m_masks[m_hoverMask]->hide();
}
