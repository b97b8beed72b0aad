#pragma once

#include <QList>
#include <QObject>

class HoverMask;
class QWidget;
class ToolImage;

// The calendar's tools. The numbers are the pictures' old indexes: they name the controls ("CommandOption(n)")
// that tests and screen readers find, and pick each picture.
enum class CalendarTool {
    Search = 0,
    Manual = 2,
    HomePage = 3,
    Print = 4,
    AddressBook = 5,
    ClosePrintPanel = 6,
    AddSubPage = 7,
    ClosePositionPanel = 8,
};

// The tool bar on the window's band, the print panels' close pictures, and the hover highlight that follows the
// pointer over them. What a tool does is the window's business: it only hears triggered().
class CalendarToolBar : public QObject
{
    Q_OBJECT
public:
    explicit CalendarToolBar(QWidget *window);

    // A panel's close picture, once the panel is made; the panel gets its own highlight.
    void addPanelClose(ToolImage *close, QWidget *panel);
    void showHoverMask(CalendarTool tool);
    void hideHoverMask();
    // 0 for the window's highlight, 1 and 2 for the print and position panels'.
    int hoverMaskIndex() const { return m_hoverMask; }

Q_SIGNALS:
    void triggered(CalendarTool tool);

private:
    void applyPicture(ToolImage *tool);

    QList<ToolImage *> m_tools;
    QList<HoverMask *> m_masks;
    int m_hoverMask = 0;
};
