#include "calendar/widgets/NotePane.h"

#include "calendar/widgets/Colours.h"
#include "calendar/widgets/FrameLight.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>

using namespace Qt::StringLiterals;

NotePane::NotePane(int index, const QColor &colour, QWidget *content, int openImage, int closeImage, QWidget *parent)
    : QWidget(parent), m_colour(colour), m_content(content)
{
    setObjectName(u"PictureB(%1)"_s.arg(index));
    setAutoFillBackground(true);

    m_caption = new QLabel(this);
    m_caption->setObjectName(u"Label1(%1)"_s.arg(index));
    m_caption->move(24, 1);
    QFont captionFont(QString::fromLatin1(Fonts::kPGothic));
    captionFont.setPointSizeF(12);
    captionFont.setBold(true);
    m_caption->setFont(captionFont);
    m_caption->setCursor(Qt::PointingHandCursor);
    m_caption->installEventFilter(this);
    setLit(false);

    m_content->setParent(this);
    m_content->move(0, kHeaderHeight);

    m_openImage = new QLabel(this);
    m_openImage->setObjectName(u"Image1(%1)"_s.arg(openImage));
    m_closeImage = new QLabel(this);
    m_closeImage->setObjectName(u"Image1(%1)"_s.arg(closeImage));
    m_openImage->setToolTip(u"開く"_s);
    m_closeImage->setToolTip(u"閉じる"_s);
    for (QLabel *image : {m_openImage, m_closeImage}) {
        image->setFixedSize(kImageSize, kImageSize);
        image->setCursor(Qt::PointingHandCursor);
        image->installEventFilter(this);
    }
    m_closeImage->raise();
}

void NotePane::setImages(const QPixmap &open, const QPixmap &close)
{
    m_openImage->setPixmap(open);
    m_closeImage->setPixmap(close);
}

void NotePane::setLit(bool lit)
{
    FrameLight::setLit(this, lit);
    if (m_caption) {
        QPalette captionPalette = m_caption->palette();
        captionPalette.setColor(QPalette::WindowText, lit ? QColor(0, 0, 0) : QColor(255, 255, 255));
        m_caption->setPalette(captionPalette);
    }
}

void NotePane::resizeEvent(QResizeEvent *)
{
    m_caption->resize(qMax(0, width() - 24 - kImageSize - 2), 22);
    const int imageLeft = width() - kImageSize - 1;
    m_openImage->move(imageLeft, 1);
    m_closeImage->move(imageLeft, 1);
    m_content->setGeometry(0, kHeaderHeight, width(), qMax(0, height() - kHeaderHeight));
}

void NotePane::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_colour);
    painter.drawEllipse(QRectF(0, 1, 15, 17));
}

bool NotePane::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == m_caption)
            Q_EMIT captionClicked();
        else if (watched == m_closeImage)
            Q_EMIT closeRequested();
        else if (watched == m_openImage)
            Q_EMIT openRequested();
    }
    return QWidget::eventFilter(watched, event);
}
