#pragma once

#include "calendar/print/PrintFrame.h"

#include <QColor>
#include <QString>

#include <optional>

// Which sheet goes on which paper with which sizes, and the panel's fixed choices.
namespace PrintDispatch {

inline constexpr int kPapers = 4;
inline constexpr int kColours = 9;

// Which sheet draws the job.
enum class Layout { Month, Week, Day, Year };

struct Entry
{
    Layout layout;
    SheetGeometry geometry;
};

// The paper menu's captions: A4, B5 loose-leaf, large and small system notebook.
QString paperCaption(int paper);
// The sheet's short name as its button says it: 月間, 週間, 日, 年間.
QString sheetName(Sheet sheet);
// The colours of the colour squares; index 3 (yellow) is the start-up choice.
QColor printColour(int index);

// Nothing for a pair the paper menu does not offer.
std::optional<Entry> lookup(Sheet sheet, int paper);
inline bool paperEnabled(Sheet sheet, int paper)
{
    return lookup(sheet, paper).has_value();
}

} // namespace PrintDispatch
