/*
 * Builds the shared pieces of the print panels: fonts, the coloured title band and captions placed
 * in twips, plus keyboard helpers. The helpers keep Tab focus cycling inside a panel and let a
 * bare Escape hide it.
 */
#include "calendar/print/PanelParts.h"

#include "platform/Colours.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>

namespace PanelParts {

QFont panelFont(double points)
{
    return Fonts::pGothic(points);
}

QLabel *titleBand(const QString &objectName, const QString &text, int widthTwips, QWidget *parent)
{
    auto *band = new QLabel(text, parent);
    band->setObjectName(objectName);
    // The band spans the given width from the panel's top-left corner and is 720 twips tall. Mouse
    // tracking lets it report pointer moves without a pressed button.
    band->setGeometry(0, 0, px(widthTwips), px(720));
    band->setAutoFillBackground(true);
    band->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette palette = band->palette();
    palette.setColor(QPalette::Window, Colours::kBand);
    palette.setColor(QPalette::WindowText, Colours::kBandText);
    band->setPalette(palette);
    band->setFont(panelFont(12));
    band->setMouseTracking(true);
    return band;
}

QLabel *label(const QString &objectName, const QString &text, int leftTwips, int topTwips, QWidget *parent)
{
    auto *made = new QLabel(text, parent);
    made->setObjectName(objectName);
    made->move(px(leftTwips), px(topTwips));
    made->adjustSize();
    return made;
}

bool cycleFocus(QWidget *panel, bool next)
{
    QWidget *start = QApplication::focusWidget();
    // If focus is outside the panel, this returns false so the caller can fall back to Qt's own
    // focus chain.
    if (!start || !panel->isAncestorOf(start))
        return false;
    QWidget *candidate = start;
    do {
        candidate = next ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
        if (candidate != start && panel->isAncestorOf(candidate) && candidate->isVisibleTo(panel) &&
            candidate->isEnabled() && (candidate->focusPolicy() & Qt::TabFocus) && !candidate->focusProxy()) {
            candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    } while (candidate != start);
    // Even when no other control qualifies, this returns true, so focus stays where it is rather
    // than leaving the panel.
    return true;
}

bool closesOnEscape(QWidget *panel, QKeyEvent *event)
{
    // Only a bare Escape closes the panel; Escape with any modifier passes through.
    if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier)
        return false;
    panel->hide();
    return true;
}

} // namespace PanelParts
