#pragma once

#include <QString>
#include <QStringList>

class PrintCanvas;

// What a sub-page prints: its name in a title box, its text, and its related persons by their display names.
struct SubPagePrintout
{
    QString title;
    QString text; // lines joined by "\n"
    QStringList persons;
    int copies = 1;
};

// The sub-page on A4, one page per copy. Nothing is wrapped: whatever does not fit its box is printed smaller.
namespace SubPageSheet {

void print(PrintCanvas &canvas, const SubPagePrintout &page);

// A size that makes a text measured `extent` mm at `points` no more than `room` mm: smaller in proportion, or
// unchanged when it fits.
double fitSize(double points, double extent, double room);

inline constexpr int kPersonColumns = 5;

} // namespace SubPageSheet
