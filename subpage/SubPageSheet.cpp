/*
 * Draws a sub-page in millimetres on a PrintCanvas: a title box, a text box and a headed persons
 * box, repeated for each copy with a new page between copies. Each part first sets its base font
 * size, then shrinks it with fitSize until its widest content fits the 160 mm usable width and,
 * for the text and the persons, until all their lines fit the box's height.
 */
#include "subpage/SubPageSheet.h"

#include "printing/PrintCanvas.h"

using namespace Qt::StringLiterals;

namespace {

constexpr double kLeft = 20;
constexpr double kRight = 190;
constexpr double kTextLeft = 25;
constexpr double kUsableWidth = 160;

constexpr double kTitleTop = 10;
constexpr double kTitleBottom = 20;
constexpr double kTitleSize = 15;

constexpr double kTextBoxTop = 25;
constexpr double kTextBoxBottom = 225;
constexpr double kTextTop = 27;
constexpr double kTextSize = 10;
constexpr double kTextHeight = 190;

constexpr double kPersonsHeadingTop = 230;
constexpr double kPersonsBoxTop = 240;
constexpr double kPersonsBoxBottom = 280;
constexpr double kPersonsTop = 242;
constexpr double kPersonsSize = 10;
constexpr double kPersonsHeight = 38;
// 160 / 5 gives 32 mm per person column.
constexpr double kPersonColumnPitch = kUsableWidth / SubPageSheet::kPersonColumns;

const QString kSeparator = u" , "_s;
const QColor kBlack = Qt::black;

void printTitle(PrintCanvas &canvas, const QString &title)
{
    canvas.setFontSize(kTitleSize);
    // The title is measured at 15 pt first, so a title 200 mm wide prints at 15 × 160 / 200 = 12
    // pt.
    canvas.setFontSize(SubPageSheet::fitSize(kTitleSize, canvas.textWidth(title), kUsableWidth));
    const double lineHeight = canvas.lineHeight();
    // The title is centred in the 10 mm high box: with a 6 mm line it starts at 10 + (10 − 6) / 2
    // = 12.
    canvas.drawText(QPointF(kTextLeft, kTitleTop + (kTitleBottom - kTitleTop - lineHeight) / 2), title);
    canvas.drawBox(QRectF(QPointF(kLeft, kTitleTop), QPointF(kRight, kTitleBottom)), kBlack);
}

void printText(PrintCanvas &canvas, const QString &text)
{
    // An empty text is one empty line, which measures as 0 and draws nothing.
    const QStringList lines = text.split(u'\n');
    canvas.setFontSize(kTextSize);
    double widest = 0;
    for (const QString &line : lines)
        widest = qMax(widest, canvas.textWidth(line));
    canvas.setFontSize(SubPageSheet::fitSize(kTextSize, widest, kUsableWidth));
    // Measured again at the narrower size: the height then decides alone.
    // A page holds far fewer lines than a double counts exactly.
    const auto lineCount = static_cast<double>(lines.size());
    // At a 5 mm line, 50 lines need 250 mm, so the size is scaled by 190 / 250 = 0.76.
    canvas.setFontSize(SubPageSheet::fitSize(canvas.fontSize(), lineCount * canvas.lineHeight(), kTextHeight));
    const double lineHeight = canvas.lineHeight();
    double y = kTextTop;
    for (const QString &line : lines) {
        // Empty lines are not drawn but still move y down one line.
        if (!line.isEmpty())
            canvas.drawText(QPointF(kTextLeft, y), line);
        y += lineHeight;
    }
    canvas.drawBox(QRectF(QPointF(kLeft, kTextBoxTop), QPointF(kRight, kTextBoxBottom)), kBlack);
}

void printPersons(PrintCanvas &canvas, const QStringList &persons)
{
    canvas.setFontSize(kPersonsSize);
    canvas.drawText(QPointF(kLeft, kPersonsHeadingTop), u"<関係者リスト>"_s);
    // Without persons only the heading is printed, and no box is drawn.
    if (persons.isEmpty())
        return;

    double widest = 0;
    for (const QString &person : persons)
        widest = qMax(widest, canvas.textWidth(person + kSeparator));
    // Five of the widest entries must fit side by side in 160 mm.
    canvas.setFontSize(SubPageSheet::fitSize(kPersonsSize, SubPageSheet::kPersonColumns * widest, kUsableWidth));
    // Not rounded up: seven persons count as 2.2 rows.
    const double rows = double(persons.size() - 1) / SubPageSheet::kPersonColumns + 1;
    // Then the rows, at the new line height, must fit the 38 mm box.
    canvas.setFontSize(SubPageSheet::fitSize(canvas.fontSize(), canvas.lineHeight() * rows, kPersonsHeight));
    const double lineHeight = canvas.lineHeight();

    int column = 0;
    int row = 0;
    for (const QString &person : persons) {
        QPointF at(kTextLeft + kPersonColumnPitch * column, kPersonsTop + row * lineHeight);
        // From the second column on, the separator is drawn first and the name follows it.
        if (column != 0) {
            canvas.drawText(at, kSeparator);
            at.rx() += canvas.textWidth(kSeparator);
        }
        if (!person.isEmpty())
            canvas.drawText(at, person);
        // After five persons the next one starts a new row at column 0.
        if (++column == SubPageSheet::kPersonColumns) {
            column = 0;
            ++row;
        }
    }
    canvas.drawBox(QRectF(QPointF(kLeft, kPersonsBoxTop), QPointF(kRight, kPersonsBoxBottom)), kBlack);
}

} // namespace

namespace SubPageSheet {

double fitSize(double points, double extent, double room)
{
    // An extent that fits, including 0, keeps the size and is never divided by.
    return extent > room ? points * room / extent : points;
}

void print(PrintCanvas &canvas, const SubPagePrintout &page)
{
    // A copies value of zero or less still prints one page.
    for (int copy = 0; copy < qMax(1, page.copies); ++copy) {
        if (copy > 0)
            canvas.newPage();
        // The pen and text colour are set again for each copy.
        canvas.setPenWidth(1);
        canvas.setTextColour(kBlack);
        printTitle(canvas, page.title);
        printText(canvas, page.text);
        printPersons(canvas, page.persons);
    }
}

} // namespace SubPageSheet
