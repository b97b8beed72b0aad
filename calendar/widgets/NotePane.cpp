/*
 * Lays out one pane with a header strip: a coloured oval painted at the left, a caption label
 * starting at x 24, and an open and close image pair stacked at the right edge. The content widget
 * passed in is reparented, and resizeEvent stretches it over everything below kHeaderHeight. Only
 * one of the two images is visible at a time, and isOpen reads the close image's visibility.
 * Clicks on the images and the caption only become signals, so opening and closing are left to the
 * listener.
 */
#include "calendar/widgets/NotePane.h"

#include "calendar/widgets/FrameLight.h"
#include "platform/Colours.h"
#include "platform/ToolBar.h"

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
    m_caption->setFont(Fonts::pGothic(12, true));
    m_caption->setCursor(Qt::PointingHandCursor);
    m_caption->installEventFilter(this);
    // m_caption already exists here, so setLit also sets the caption's unlit colour.
    setLit(false);

    m_content->setParent(this);
    m_content->move(0, kHeaderHeight);

    // Buttons to the keyboard and screen readers too, named after the pane.
    m_openImage = new ToolImage(openImage, u"開く"_s, this);
    m_openImage->setObjectName(u"Image1(%1)"_s.arg(openImage));
    m_closeImage = new ToolImage(closeImage, u"閉じる"_s, this);
    m_closeImage->setObjectName(u"Image1(%1)"_s.arg(closeImage));
    static const QString paneNames[3] = {u"予定"_s, u"日記"_s, u"サブページ一覧"_s};
    // The index is clamped, so an index of 5 names the pane サブページ一覧.
    const QString paneName = paneNames[qBound(0, index, 2)];
    m_openImage->setAccessibleName(paneName + u"を開く"_s);
    m_closeImage->setAccessibleName(paneName + u"を閉じる"_s);
    for (ToolImage *image : {m_openImage, m_closeImage}) {
        image->setFixedSize(kImageSize, kImageSize);
        image->setAccessibleDescription(u"EnterかSpaceで押します"_s);
    }
    connect(m_openImage, &ToolImage::clicked, this, &NotePane::openRequested);
    connect(m_closeImage, &ToolImage::clicked, this, &NotePane::closeRequested);
    // Both images sit at the same spot. Raising the close image keeps it on top when both are
    // shown.
    m_closeImage->raise();
    // A new pane starts open, with the close image shown.
    setCloseImageShown(true);
}

void NotePane::setCloseImageShown(bool shown)
{
    // The open image lies under the close image: one of the two is a stop for Tab.
    m_closeImage->setVisible(shown);
    m_openImage->setVisible(!shown);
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
        // White read 1.15:1 on the pale unlit frame; dark grey is quieter than black and reads well on both.
        captionPalette.setColor(QPalette::WindowText, lit ? QColor(0, 0, 0) : Colours::kUnlitCaption);
        m_caption->setPalette(captionPalette);
    }
}

void NotePane::resizeEvent(QResizeEvent *)
{
    // The caption width is the width minus the 24-pixel left offset, the 21-pixel image and a
    // 2-pixel gap. A 300-pixel pane gets 300 - 24 - 21 - 2 = 253, and qMax keeps narrow panes from
    // getting a negative width.
    m_caption->resize(qMax(0, width() - 24 - kImageSize - 2), 22);
    // The image sits 1 pixel from the right edge. In a 300-pixel pane its left edge is 300 - 21 -
    // 1 = 278.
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
    // The 15 by 17 oval fits left of the caption, which starts at x 24.
    painter.drawEllipse(QRectF(0, 1, 15, 17));
}

bool NotePane::eventFilter(QObject *watched, QEvent *event)
{
    // The release is reported but not consumed, so the caption still receives it.
    if (event->type() == QEvent::MouseButtonRelease && watched == m_caption)
        Q_EMIT captionClicked();
    return QWidget::eventFilter(watched, event);
}
