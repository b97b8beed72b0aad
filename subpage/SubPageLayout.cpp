/*
 * Places the editor's stretching controls for a client size: the text grows right and down, the
 * persons list only down, each stopping kEdge pixels short.
 */
#include "subpage/SubPageLayout.h"

namespace SubPageLayout {

namespace {
constexpr int kEdge = 16;
}

bool stretches(const QSize &client)
{
    return client.width() >= kOpeningClient.width() && client.height() >= kOpeningClient.height();
}

QRect text(const QSize &client, const QPoint &topLeft)
{
    // For a 730 × 516 client and a top left of (8, 8) this gives 706 × 492.
    return QRect(topLeft, QSize(client.width() - topLeft.x() - kEdge, client.height() - topLeft.y() - kEdge));
}

QRect persons(const QSize &client, const QRect &current)
{
    return QRect(current.topLeft(), QSize(current.width(), client.height() - current.y() - kEdge));
}

} // namespace SubPageLayout
