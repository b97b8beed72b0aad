#include "messaging/DesktopPrompt.h"

#include "messaging/ConfirmDialog.h"

bool DesktopPrompt::confirm(LinkKind kind, const QString &message)
{
    return Confirm(kind, message, parentWindow());
}
