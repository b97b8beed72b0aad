#include "platform/TitleRoom.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

namespace TitleRoom {

namespace {

// The frame's icon, its three buttons and the gaps between them, in lines of the title font: window managers size
// their title bars and buttons by that font.
constexpr int kFrameLines = 8;

} // namespace

int widthFor(const QString &title)
{
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(title) + kFrameLines * metrics.height();
}

void widen(QMessageBox &box)
{
    // A message box sets its own fixed size from its layout, so the room goes into the layout.
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!grid)
        return;
    grid->addItem(new QSpacerItem(widthFor(box.windowTitle()), 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

void widen(QDialog &dialog)
{
    dialog.setMinimumWidth(qMax(dialog.minimumWidth(), widthFor(dialog.windowTitle())));
}

} // namespace TitleRoom
