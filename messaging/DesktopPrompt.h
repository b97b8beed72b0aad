#pragma once

#include "platform/QtPrompt.h"

// The programs' prompt: Qt message and input boxes, and the picture dialog for outward actions.
class DesktopPrompt : public QtPrompt
{
public:
    using QtPrompt::QtPrompt;

    bool confirm(LinkKind kind, const QString &message) override;
};
