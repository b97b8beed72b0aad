#include "platform/ShutdownState.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

namespace {

bool shutdownPending = false;

} // namespace

namespace ShutdownState {

void setPending()
{
    shutdownPending = true;
    // Every open modal box returns to its caller, which goes on as if the user had closed it.
    QList<QPointer<QDialog>> open;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<QDialog *>(widget); dialog && dialog->isVisible())
            open.append(dialog);
    }
    for (const QPointer<QDialog> &dialog : open) {
        if (dialog)
            dialog->reject();
    }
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
