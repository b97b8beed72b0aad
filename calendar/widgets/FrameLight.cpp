#include "calendar/widgets/FrameLight.h"

#include "platform/Colours.h"
#include "platform/Look.h"

#include <QWidget>

namespace FrameLight {

void setLit(QWidget *frame, bool lit)
{
    // A control whose background colour is its own no longer follows the frame's.
    for (QWidget *child : frame->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        QPalette own = child->palette();
        if (own.isBrushSet(QPalette::Active, QPalette::Window))
            continue;
        own.setColor(QPalette::Window, own.color(QPalette::Window));
        child->setPalette(own);
    }
    QPalette palette = frame->palette();
    Look::setGround(palette, lit ? Colours::kFocus : Colours::kBackground);
    frame->setPalette(palette);
}

} // namespace FrameLight
