#include "messaging/DesktopPrompt.h"

#include "messaging/ConfirmDialog.h"
#include "platform/ShutdownState.h"

bool DesktopPrompt::confirm(LinkKind kind, const QString &message)
{
    if (ShutdownState::pending())
        return false;
    return confirmAction(kind, message, parentWindow());
}
