#include "calendar/widgets/MonthGridWidget.h"

#include "calendar/widgets/MonthGridAccessible.h"
#include "platform/Colours.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace {

constexpr int kWidth = 225;
constexpr int kHeight = 145;

void drawMark(QPainter &painter, int x, int y, const QColor &colour)
{
    // A dot drawn with a 5-pixel pen, centred on its point.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(QPointF(x + 0.5, y + 0.5), 2.5, 2.5);
    painter.restore();
}

} // namespace

MonthGridWidget::MonthGridWidget(QWidget *parent) : QWidget(parent)
{
    // Before the name: with a screen reader running, naming makes Qt build and keep an interface for the grid, and
    // without the factory that would be an empty plain widget's.
    static const bool factoryInstalled = (QAccessible::installFactory(MonthGridAccessible::create), true);
    Q_UNUSED(factoryInstalled);
    setObjectName(u"PictureTavoVmain"_s);
    setFixedSize(kWidth, kHeight);
    setFocusPolicy(Qt::StrongFocus);
    setFont(Fonts::gothic(9, true));
    setAccessibleName(u"月のカレンダー"_s);
    setAccessibleDescription(
        u"矢印キーで日、PageUpとPageDownで月を選びます。Enterで予定を書き、メニューキーで日の設定などを開きます"_s);
}

void MonthGridWidget::setPicture(const MonthPicture &picture)
{
    // A look at the disk that found nothing new draws the same month again: the grid stays as it is.
    if (!m_typing && picture == m_picture)
        return;
    m_picture = picture;
    m_typing = false;
    render();
    update();
    MonthGridAccessible::selectedDayChanged(this);
}

void MonthGridWidget::setTypingMarks(bool schedule, bool diary)
{
    m_typing = true;
    m_typingSchedule = schedule;
    m_typingDiary = diary;
    update();
}

void MonthGridWidget::render()
{
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = QSize(kWidth, kHeight) * ratio;
    // One pixmap for every month: a switch need not allocate a new one.
    if (m_image.size() != pixels)
        m_image = QPixmap(pixels);
    m_image.setDevicePixelRatio(ratio);
    m_image.fill(Qt::white);
    QPainter painter(&m_image);
    painter.setFont(font());
    const int right = MonthGrid::kColumns * MonthGrid::kCellWidth;
    const int bottom = MonthGrid::kRows * MonthGrid::kCellHeight;
    painter.setPen(Colours::kGridLine);
    painter.drawRect(0, 0, right, bottom);

    // A row's line where the row holds a day, a column's full line where any row has a day in it; each once.
    bool rowUsed[MonthGrid::kRows] = {};
    bool columnUsed[MonthGrid::kColumns] = {};
    for (int r = 0; r < MonthGrid::kRows; ++r) {
        for (int c = 0; c < MonthGrid::kColumns; ++c) {
            if (m_picture.cells[r * MonthGrid::kColumns + c].date.isValid())
                rowUsed[r] = columnUsed[c] = true;
        }
    }
    for (int r = 0; r < MonthGrid::kRows; ++r) {
        if (rowUsed[r])
            painter.drawLine(0, r * MonthGrid::kCellHeight, right, r * MonthGrid::kCellHeight);
    }
    for (int c = 0; c < MonthGrid::kColumns; ++c) {
        if (columnUsed[c])
            painter.drawLine(c * MonthGrid::kCellWidth, 0, c * MonthGrid::kCellWidth, bottom);
    }

    const QFont rokuyoFont = Fonts::gothicPixels(7);

    // The lines lie between the cells' insides, so what a cell draws never touches them.
    for (int r = 0; r < MonthGrid::kRows; ++r) {
        for (int c = 0; c < MonthGrid::kColumns; ++c) {
            const auto &cell = m_picture.cells[r * MonthGrid::kColumns + c];
            if (!cell.date.isValid())
                continue;
            const int x = c * MonthGrid::kCellWidth;
            const int y = r * MonthGrid::kCellHeight;
            const QRect inner(x + 1, y + 1, 31, 23);
            if (cell.selected)
                painter.fillRect(inner, Colours::kFocus);
            if (cell.today) {
                painter.setPen(Colours::kToday);
                painter.drawRect(inner.adjusted(0, 0, -1, -1));
            }
            if (cell.scheduleMark)
                drawMark(painter, x + 22, y + 10, Colours::kSchedule);
            if (cell.diaryMark)
                drawMark(painter, x + 28, y + 10, Colours::kDiary);
            if (cell.subPageMark)
                drawMark(painter, x + 28, y + 4, Colours::kSubPage);
            painter.setPen(cell.numberColour);
            painter.drawText(QRect(x + 5, y + 4, 27, 20), Qt::AlignLeft | Qt::AlignTop,
                             QString::number(cell.date.day()));
            if (!cell.rokuyo.isEmpty()) {
                // In the cell's free corner, below the note marks.
                painter.setFont(rokuyoFont);
                painter.setPen(Colours::kRokuyo);
                painter.drawText(QRect(x + 2, y + 14, 29, 9), Qt::AlignRight | Qt::AlignBottom, cell.rokuyo);
                painter.setFont(font());
            }
        }
    }
}

void MonthGridWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_image);
    const int x = m_picture.selectedColumn * MonthGrid::kCellWidth;
    const int y = m_picture.selectedRow * MonthGrid::kCellHeight;
    if (hasFocus() && m_picture.selectedRow >= 0) {
        // Where the keyboard is: a ring on the chosen day's lines, as the lit frame alone is a faint change.
        const QRect ring(x, y, MonthGrid::kCellWidth + 1, MonthGrid::kCellHeight + 1);
        painter.setClipRegion(QRegion(ring).subtracted(ring.adjusted(2, 2, -2, -2)));
        painter.fillRect(ring, Colours::kKeyRing);
        painter.setClipping(false);
    }
    if (!m_typing)
        return;
    // Wiping paints the selected-day fill over the marks' whole area, their smoothed edges included, inside the
    // today outline; the sub-page mark, which the wipe touches, is drawn again.
    const auto &cell = m_picture.cells[m_picture.selectedRow * MonthGrid::kColumns + m_picture.selectedColumn];
    const QRect inside = QRect(x + 2, y + 2, 29, 21);
    painter.fillRect(QRect(x + 18, y + 5, 14, 10).intersected(inside), Colours::kFocus);
    if (m_typingSchedule)
        drawMark(painter, x + 22, y + 10, Colours::kSchedule);
    if (m_typingDiary)
        drawMark(painter, x + 28, y + 10, Colours::kDiary);
    if (cell.subPageMark)
        drawMark(painter, x + 28, y + 4, Colours::kSubPage);
}

void MonthGridWidget::keyPressEvent(QKeyEvent *event)
{
    Q_EMIT keyDown(event->key(), event->modifiers());
}

void MonthGridWidget::mousePressEvent(QMouseEvent *event)
{
    // Kept here: the frame behind opens its menu on a right press, and a right click on a day is the day setting.
    QWidget::mousePressEvent(event);
    event->accept();
}

void MonthGridWidget::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    Q_EMIT released(pos.x(), pos.y(), event->button());
}

void MonthGridWidget::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    update();
    Q_EMIT gotFocus();
}

void MonthGridWidget::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
}
