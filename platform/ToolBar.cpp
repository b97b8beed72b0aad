#include "platform/ToolBar.h"

#include <QMouseEvent>
#include <QPainter>

using namespace Qt::StringLiterals;

ToolImage::ToolImage(int index, const QString &toolTip, QWidget *parent) : QLabel(parent), m_index(index)
{
    setObjectName(u"CommandOption(%1)"_s.arg(index));
    setToolTip(toolTip);
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
}

void ToolImage::mouseMoveEvent(QMouseEvent *event)
{
    // Kept here: the window behind would take the move as leaving the picture.
    event->accept();
    Q_EMIT hovered(m_index);
}

void ToolImage::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked(m_index);
}

HoverMask::HoverMask(int index, QWidget *parent) : QWidget(parent)
{
    setObjectName(u"ShapeCMask(%1)"_s.arg(index));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void HoverMask::cover(ToolImage *image)
{
    m_image = image;
    setGeometry(image->geometry());
    raise();
    show();
    update();
}

void HoverMask::paintEvent(QPaintEvent *)
{
    QImage picture(size() * devicePixelRatioF(), QImage::Format_RGB32);
    picture.setDevicePixelRatio(devicePixelRatioF());
    picture.fill(QColor(64, 64, 64));
    {
        QPainter source(&picture);
        if (m_image)
            m_image->render(&source, QPoint(), QRegion(), QWidget::DrawChildren);
        // Pen AND destination: every channel keeps at most what the yellow lets through.
        source.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        source.fillRect(QRect(QPoint(0, 0), size()), QColor(255, 255, 128));
    }
    QPainter painter(this);
    painter.drawImage(0, 0, picture);
}
