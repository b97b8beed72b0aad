#include "platform/ShutdownState.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

namespace {

bool shutdownPending = false;

void closeOpenBoxes()
{
    // Each box runs an event loop of its own; closing it lets the code that opened it return.
    QList<QPointer<QWidget>> open;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && (qobject_cast<QDialog *>(widget) || widget->isModal()))
            open.append(widget);
    }
    for (const QPointer<QWidget> &widget : open) {
        if (!widget)
            continue;
        if (auto *dialog = qobject_cast<QDialog *>(widget.data()))
            dialog->reject();
        else
            widget->close();
    }
}

} // namespace

namespace ShutdownState {

void setPending(OpenBoxes boxes)
{
    shutdownPending = true;
    if (boxes == OpenBoxes::Close && qApp)
        closeOpenBoxes();
}

bool pending()
{
    return shutdownPending;
}

void clear()
{
    shutdownPending = false;
}

} // namespace ShutdownState
