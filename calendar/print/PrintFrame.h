#pragma once

#include "calendar/print/SheetText.h"

#include <QColor>
#include <QDate>
#include <QPointF>
#include <QString>

#include <functional>

class PrintCanvas;
struct MonthTables;

// Everything a sheet prints from: the loaded month and the print panel's choices at the moment of the job.
struct SheetSource
{
    QDate currentDate;
    const MonthTables *tables = nullptr;
    NoteKind noteKind = NoteKind::Schedule;
    bool withDayHeads = true; // the holiday flag
    QColor frameColour = Qt::black;
    // The job offsets as typed (vertical, horizontal); decimal commas are turned into points when read.
    QString offsetVertical = QStringLiteral("0");
    QString offsetHorizontal = QStringLiteral("0");
};

// Where the job's drawing starts.
struct PageOrigin
{
    double left = 0;
    double top = 3;
    double bodyTop() const { return top + 10; } // the first row's top line
};

// A sheet's size values.
struct SheetGeometry
{
    int areaWidth = 0;    // mm
    double rowHeight = 0; // mm
    int lineLimit = 0;    // the line number from which a note's lines are dropped
    double textSize = 0;  // points

    bool operator==(const SheetGeometry &) const = default;
};

namespace PrintFrame {

inline const QColor kSundayGrey{192, 192, 192};
// The frame's heading size (points) and the height of the rule bar under it (mm).
constexpr double kFrameFontSize = 9;
constexpr double kRuleBarHeight = 0.5;

// Reads the job offsets; every ',' in the two texts becomes '.', and the texts keep that change.
PageOrigin readOffsets(QString &offsetVertical, QString &offsetHorizontal);

// The frame of the day (0 rows), week (7) and month (31) sheets: grey Sunday bands, the rule bar, one grid line
// more than rows and the year-month heading. Leaves the canvas at size 9 with transparent text.
PageOrigin drawFrame(PrintCanvas &canvas, SheetSource &source, int width, double rowHeight, int rows);

// Places a wrapped text's line (counted from 1), given the height of one text line.
using LinePlace = std::function<QPointF(int line, double lineHeight)>;

// Prints a text inside a width, measuring it character by character: a line ends after the character that makes it
// wider than the limit (that character stays on it) or, with breaks, at a break mark. Lines from lineLimit on are
// dropped.
void wrapText(PrintCanvas &canvas, const QString &text, double limit, bool breaks, int lineLimit,
              const LinePlace &place);

} // namespace PrintFrame

// Prints texts one after another as a line printer's current position does.
class PrintCursor
{
public:
    PrintCursor(PrintCanvas &canvas, const QPointF &at) : m_canvas(canvas), m_at(at) {}
    // The next text starts at the right end of this one.
    void printStaying(const QString &text);
    // The next text starts at x 0 one text line further down.
    void printEnding(const QString &text);
    QPointF position() const { return m_at; }

private:
    PrintCanvas &m_canvas;
    QPointF m_at;
};
