#include "platform/ToolBar.h"

#include "platform/Look.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace {

// A label would read as static text; this one is pressed.
class ToolImageAccessible : public QAccessibleWidget
{
public:
    explicit ToolImageAccessible(ToolImage *image) : QAccessibleWidget(image, QAccessible::Button)
    {
        addControllingSignal(u"clicked(int)"_s);
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &actionName) override
    {
        if (actionName == pressAction())
            Q_EMIT static_cast<ToolImage *>(widget())->clicked(static_cast<ToolImage *>(widget())->index());
    }
};

QAccessibleInterface *createToolImageAccessible(const QString &className, QObject *object)
{
    if (className == u"ToolImage"_s && object && object->isWidgetType())
        return new ToolImageAccessible(static_cast<ToolImage *>(object));
    return nullptr;
}

} // namespace

ToolImage::ToolImage(int index, const QString &toolTip, QWidget *parent) : QLabel(parent), m_index(index)
{
    // Before the name: with a screen reader running, naming makes Qt build and keep an interface for the picture,
    // and without the factory that would be a label's.
    static const bool factoryInstalled = (QAccessible::installFactory(createToolImageAccessible), true);
    Q_UNUSED(factoryInstalled);
    setObjectName(u"CommandOption(%1)"_s.arg(index));
    setToolTip(toolTip);
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(toolTip);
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

void ToolImage::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
            event->accept();
            Q_EMIT clicked(m_index);
            return;
        }
        break;
    default:
        break;
    }
    QLabel::keyPressEvent(event);
}

void ToolImage::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    // Where the keyboard is: the style's focus frame is a faint tint on these pictures and on the dark band.
    if (hasFocus()) {
        QPainter painter(this);
        painter.setPen(QPen(Look::kKeyRing, 2));
        painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
        painter.setPen(QPen(Look::kKeyRingInside, 1));
        painter.drawRect(QRectF(rect()).adjusted(2.5, 2.5, -2.5, -2.5));
    }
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
    picture.fill(Look::kBand);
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
