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
    double OffsetLeft = 0;
    double OffsetTop = 3;
    double bodyTop() const { return OffsetTop + 10; } // y0: the first row's top line
};

// A sheet's size values: area width W mm, row height Q mm, line limit R, text size S points.
struct SheetGeometry
{
    int W = 0;
    double Q = 0;
    int R = 0;
    double S = 0;
    bool operator==(const SheetGeometry &) const = default;
};

namespace PrintFrame {

inline const QColor kSundayGrey{192, 192, 192};

// Reads the job offsets; every ',' in the two texts becomes '.', and the texts keep that change.
PageOrigin ReadOffsets(QString &offsetVertical, QString &offsetHorizontal);

// The frame of the day (N = 0), week (N = 7) and month (N = 31) sheets: grey Sunday bands, the rule bar, N + 1 grid
// lines and the year-month heading. Leaves the canvas at size 9 with transparent text.
PageOrigin DrawPrintFrame(PrintCanvas &canvas, SheetSource &source, int W, double Q, int N);

// Places line n (from 1) of a wrapped text; H is the height of one text line.
using LinePlace = std::function<QPointF(int n, double H)>;

// Prints a text inside a width, measuring it character by character: a line ends after the character that makes it
// wider than the limit (that character stays on it) or, with breaks, at a break mark. Lines from R on are dropped.
void WrapPrintText(PrintCanvas &canvas, const QString &text, double limit, bool breaks, int R, const LinePlace &place);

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
