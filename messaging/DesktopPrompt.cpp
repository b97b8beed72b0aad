/*
 * Shows the picture dialog over the parent window, answering no while a shutdown is pending.
 */
#include "messaging/DesktopPrompt.h"

#include "messaging/ConfirmDialog.h"
#include "platform/ShutdownRule.h"

bool DesktopPrompt::confirm(LinkKind kind, const QString &message)
{
    if (ShutdownRule::pending())
        return false;
    return confirmAction(kind, message, parentWindow());
}
