/*
 * Holds the print panel's fixed tables: paper captions, sheet names, frame colours, and the
 * sheet-and-paper pairs with the layout and sizes each one prints with. Each getter checks its
 * index and falls back instead of reading past its array. lookup scans a static row list from the
 * top. A pair missing from that list is one whose paper-menu entry the panel disables, and for
 * which printOnPaper gets no entry and prints nothing.
 */
#include "calendar/print/PrintDispatch.h"

using namespace Qt::StringLiterals;

namespace PrintDispatch {

QString paperCaption(int paper)
{
    static const QString captions[kPapers] = {u"A4"_s, u"B5（ルーズリーフ）"_s, u"システム手帳（大サイズ）"_s,
                                              u"システム手帳（小）"_s};
    // A paper index outside 0 to 3 gives an empty caption.
    return paper >= 0 && paper < kPapers ? captions[paper] : QString();
}

QString sheetName(Sheet sheet)
{
    switch (sheet) {
    case Sheet::Month:
        return u"月間"_s;
    case Sheet::Week:
        return u"週間"_s;
    case Sheet::Day:
        return u"日"_s;
    case Sheet::Year:
        return u"年間"_s;
    }
    // This is reached only for a Sheet value outside its four enumerators.
    return QString();
}

QColor printColour(int index)
{
    static const QColor colours[kColours] = {{192, 192, 192}, {255, 128, 128}, {255, 128, 0},
                                             {255, 255, 0},   {0, 128, 0},     {0, 128, 128},
                                             {0, 0, 255},     {192, 0, 192},   {0, 0, 0}};
    // Any index outside 0 to 8 falls back to the start-up colour, so a stored index of 12 prints
    // yellow.
    return index >= 0 && index < kColours ? colours[index] : colours[3];
}

std::optional<Entry> lookup(Sheet sheet, int paper)
{
    struct Row
    {
        Sheet sheet;
        int paper;
        Entry entry;
    };
    // Each geometry reads {areaWidth mm, rowHeight mm, lineLimit, textSize pt}. The day sheet has
    // rows only for papers 2 and 3, and the year sheet only for papers 0 and 2. So Day on paper 0
    // finds nothing.
    static const Row rows[] = {
        {Sheet::Month, 0, {Layout::Month, {180, 8.0, 3, 9.0}}}, {Sheet::Month, 1, {Layout::Month, {160, 7.0, 3, 9.0}}},
        {Sheet::Month, 2, {Layout::Month, {80, 4.5, 3, 6.5}}},  {Sheet::Month, 3, {Layout::Month, {65, 3.1, 2, 6.0}}},
        {Sheet::Week, 0, {Layout::Week, {180, 35.0, 7, 9.0}}},  {Sheet::Week, 1, {Layout::Week, {160, 30.0, 6, 9.0}}},
        {Sheet::Week, 2, {Layout::Week, {80, 20.0, 6, 8.0}}},   {Sheet::Week, 3, {Layout::Week, {65, 14.0, 4, 8.0}}},
        {Sheet::Day, 2, {Layout::Day, {80, 0, 28, 9.0}}},       {Sheet::Day, 3, {Layout::Day, {65, 0, 20, 9.0}}},
        {Sheet::Year, 0, {Layout::Year, {180, 8.0, 3, 9.0}}},   {Sheet::Year, 2, {Layout::Year, {80, 4.5, 3, 6.5}}},
    };
    // The first matching row wins. Each pair appears at most once.
    for (const Row &row : rows) {
        if (row.sheet == sheet && row.paper == paper)
            return row.entry;
    }
    return std::nullopt;
}

} // namespace PrintDispatch
