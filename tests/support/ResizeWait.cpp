#include "support/ResizeWait.h"

#include <QCoreApplication>
#include <QEvent>
#include <QResizeEvent>
#include <QTest>
#include <QWidget>

namespace {

class ResizeSeen : public QObject
{
public:
    explicit ResizeSeen(QSize size) : m_size(size) {}
    bool seen = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize && static_cast<QResizeEvent *>(event)->size() == m_size)
            seen = true;
        return QObject::eventFilter(watched, event);
    }

private:
    QSize m_size;
};

} // namespace

bool resizeAndWait(QWidget &window, QSize size)
{
    ResizeSeen filter(size);
    window.installEventFilter(&filter);
    window.resize(size);
    // The filter sees the event before the window does; the window has handled it once control is back here.
    const bool seen = QTest::qWaitFor([&] { return filter.seen; }, 10000);
    window.removeEventFilter(&filter);
    QCoreApplication::sendPostedEvents();
    return seen;
}
