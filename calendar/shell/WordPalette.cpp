/*
 * Shows kWords ready-made words as labels on a tooltip-coloured strip and lets the user pick them
 * with the mouse or the keyboard. Each pick is reported through wordPressed, and each exit through
 * left. The palette itself holds keyboard focus, never the labels. m_current marks the keyboard's
 * word, and setCurrent and layOutWords move a mouse-transparent FocusRing onto that label's
 * geometry. Clicks pass through the ring to the labels, where this widget's event filter on each
 * label catches them. Up and Down search the labels' actual rectangles, so they follow whatever
 * layout layOutWords last applied.
 */
#include "calendar/shell/WordPalette.h"

#include "calendar/shell/MainLayout.h"
#include "platform/Fonts.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

#include <climits>

namespace {

// A focus frame that lets the word below show through and the mouse pass.
class FocusRing : public QWidget
{
public:
    explicit FocusRing(QWidget *parent) : QWidget(parent)
    {
        // Presses pass through to the label underneath, where the palette's event filter catches
        // them. The ring starts hidden until the palette has focus.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // No background is filled, so only the style's focus frame is drawn over the word and the
        // word stays readable.
        QPainter painter(this);
        QStyleOptionFocusRect option;
        option.initFrom(this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
};

} // namespace

using namespace Qt::StringLiterals;

WordPalette::WordPalette(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"PictureUB"_s);
    setAutoFillBackground(true);
    // The strip takes the tooltip base colour, while each label below takes the highlight colours,
    // so every word shows as a filled block on the strip.
    QPalette strip = palette();
    strip.setColor(QPalette::Window, strip.color(QPalette::ToolTipBase));
    setPalette(strip);
    // Small enough that the default words fit their 12-pixel rows.
    setFont(Fonts::pGothicPixels(10));
    for (int i = 0; i < kWords; ++i) {
        auto *label = new QLabel(this);
        label->setObjectName(u"LabelUB(%1)"_s.arg(i));
        label->setAutoFillBackground(true);
        QPalette colours = label->palette();
        colours.setColor(QPalette::Window, colours.color(QPalette::Highlight));
        colours.setColor(QPalette::WindowText, colours.color(QPalette::HighlightedText));
        label->setPalette(colours);
        // Labels never take focus: keys go to the palette, which tracks the keyboard's word in
        // m_current.
        label->setFocusPolicy(Qt::NoFocus);
        label->setCursor(Qt::PointingHandCursor);
        label->installEventFilter(this);
        m_labels[i] = label;
    }
    m_ring = new FocusRing(this);
    // Reached from a pane with Alt+Down; never a stop on Tab's way, since it shows only beside a pane.
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(u"定型句"_s);
    setAccessibleDescription(u"矢印キーで選び、Enterで入力、F2で登録します。Escで戻ります"_s);
    layOutWords(MainLayout::paletteWordWidth(697));
}

QString WordPalette::word(int index) const
{
    return m_labels.at(index)->text();
}

void WordPalette::setWord(int index, const QString &word)
{
    m_labels.at(index)->setText(word);
    m_labels.at(index)->setToolTip(word);
}

std::array<QString, WordPalette::kWords> WordPalette::words() const
{
    std::array<QString, kWords> all;
    for (int i = 0; i < kWords; ++i)
        all[i] = word(i);
    return all;
}

void WordPalette::setWords(const std::array<QString, kWords> &words)
{
    for (int i = 0; i < kWords; ++i)
        setWord(i, words[i]);
}

void WordPalette::layOutWords(int w)
{
    for (int i = 0; i < kWords; ++i)
        m_labels[i]->setGeometry(MainLayout::paletteWord(i, w));
    // The ring follows the current label to its new place, so a relayout never leaves it over
    // another word.
    m_ring->setGeometry(m_labels[m_current]->geometry());
}

void WordPalette::setCurrent(int index)
{
    // Wraps both ways: Left from 0 gives (-1 + 64) % 64 = 63, and Right from 63 gives 64 % 64 = 0.
    m_current = (index + kWords) % kWords;
    m_ring->setGeometry(m_labels[m_current]->geometry());
    // Raised above the labels and shown only while the palette holds focus; without focus the
    // index still moves, ready for the next focus-in.
    m_ring->raise();
    m_ring->setVisible(hasFocus());
    // A screen reader says the word the keyboard is on.
    if (hasFocus() && QAccessible::isActive()) {
        QAccessibleEvent focus(m_labels[m_current], QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

int WordPalette::wordAbove(bool below) const
{
    // The rows hold 16 narrow or 8 wide words: the nearest word of the next row up or down.
    const QRect here = m_labels[m_current]->geometry();
    // When no row lies in that direction, the current word is returned, so Up on the top row stays
    // put.
    int best = m_current;
    int bestRow = below ? INT_MAX : INT_MIN;
    int bestDistance = INT_MAX;
    for (int i = 0; i < kWords; ++i) {
        const QRect there = m_labels[i]->geometry();
        const int row = there.top();
        // Skips words on the current row or on the wrong side of it, and rows further off than the
        // nearest found so far; with below, bestRow starts at INT_MAX, so the first row below
        // always qualifies.
        if (below ? row <= here.top() || row > bestRow : row >= here.top() || row < bestRow)
            continue;
        const int distance = qAbs(there.center().x() - here.center().x());
        // A nearer row replaces the best outright; on the same row the smaller horizontal gap
        // wins. For example, from centre x 100, words centred at 90 and 130 give gaps 10 and 30,
        // so the one at 90 is taken.
        if (row != bestRow || distance < bestDistance) {
            best = i;
            bestRow = row;
            bestDistance = distance;
        }
    }
    return best;
}

void WordPalette::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // Reapplying the current index shows the ring and announces the word to a screen reader.
    setCurrent(m_current);
}

void WordPalette::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    m_ring->hide();
}

void WordPalette::keyPressEvent(QKeyEvent *event)
{
    // Keypad Enter carries KeypadModifier; masking it out lets it count as plain Enter.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    switch (event->key()) {
    case Qt::Key_Left:
        setCurrent(m_current - 1);
        return;
    case Qt::Key_Right:
        setCurrent(m_current + 1);
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
        setCurrent(wordAbove(event->key() == Qt::Key_Down));
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // With any other modifier, Enter and Space fall through to the base class.
        if (plain) {
            Q_EMIT wordPressed(m_current, Qt::LeftButton);
            return;
        }
        break;
    case Qt::Key_F2:
    case Qt::Key_Menu:
        Q_EMIT wordPressed(m_current, Qt::RightButton);
        return;
    case Qt::Key_F10:
        // Only Shift on its own counts; other F10 combinations go to the base class.
        if (event->modifiers() == Qt::ShiftModifier) {
            Q_EMIT wordPressed(m_current, Qt::RightButton);
            return;
        }
        break;
    case Qt::Key_Escape:
        Q_EMIT left();
        return;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

bool WordPalette::focusNextPrevChild(bool)
{
    // Tab and Shift+Tab leave the palette instead of moving focus inside it; returning true tells
    // Qt the move is handled.
    Q_EMIT left();
    return true;
}

bool WordPalette::eventFilter(QObject *watched, QEvent *event)
{
    // A press of any button on a label reports that label's index and button and is consumed, so
    // the label does nothing more with it. m_current does not change on a click.
    if (event->type() == QEvent::MouseButtonPress) {
        for (int i = 0; i < kWords; ++i) {
            if (watched == m_labels[i]) {
                Q_EMIT wordPressed(i, static_cast<QMouseEvent *>(event)->button());
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}
