/*
 * Moves the scroll view's ground painting from its viewport onto the view itself, beneath the
 * frame.
 */
#include "platform/FramedView.h"

#include <QAbstractScrollArea>

namespace FramedView {

void keepFrameDrawn(QAbstractScrollArea *view)
{
    view->setBackgroundRole(view->viewport()->backgroundRole());
    view->setAutoFillBackground(true);
    view->viewport()->setAutoFillBackground(false);
}

} // namespace FramedView
