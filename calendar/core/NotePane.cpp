/*
 * Provides a note editor that reports focus changes, and a pane that draws a coloured oval and a
 * caption above a content widget it adopts. setLit swaps the background and caption colours. On
 * resize the content is laid out below a 24-pixel header. An event filter turns a mouse release on
 * the caption into captionClicked.
 */
#include "calendar/core/NotePane.h"

#include "calendar/core/Colours.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>

using namespace Qt::StringLiterals;

void NoteEdit::focusInEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusInEvent(event);
    // Emitted after the base class has handled focus, so listeners find the editor already
    // focused.
    Q_EMIT gotFocus();
}

void NoteEdit::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    // A context menu borrows the focus without the user leaving the note.
    if (event->reason() != Qt::PopupFocusReason)
        Q_EMIT lostFocus();
}

NotePane::NotePane(int index, const QColor &colour, QWidget *content, QWidget *parent)
    : QWidget(parent), m_colour(colour), m_content(content)
{
    setObjectName(u"PictureB(%1)"_s.arg(index));
    setAutoFillBackground(true);
    // Called before the caption exists, which is why setLit checks m_caption.
    setLit(false);

    m_caption = new QLabel(this);
    m_caption->setObjectName(u"Label1(%1)"_s.arg(index));
    // x 24 leaves room for the oval drawn from 0 to 15.
    m_caption->move(24, 1);
    QFont captionFont(QString::fromLatin1(Fonts::kPGothic));
    captionFont.setPointSizeF(12);
    captionFont.setBold(true);
    m_caption->setFont(captionFont);
    m_caption->setCursor(Qt::PointingHandCursor);
    m_caption->installEventFilter(this);

    m_content->setParent(this);
    m_content->move(0, kHeaderHeight);
}

void NotePane::setLit(bool lit)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, lit ? Colours::kFocus : Colours::kBackground);
    setPalette(palette);
    if (m_caption) {
        QPalette captionPalette = m_caption->palette();
        captionPalette.setColor(QPalette::WindowText, lit ? QColor(0, 0, 0) : QColor(255, 255, 255));
        m_caption->setPalette(captionPalette);
    }
}

void NotePane::resizeEvent(QResizeEvent *)
{
    // The caption keeps 24 pixels free on each side: a 200-pixel pane gives a 152-pixel caption,
    // and one under 48 pixels gives 0.
    m_caption->resize(qMax(0, width() - 24 - 24), 22);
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
    if (watched == m_caption && event->type() == QEvent::MouseButtonRelease)
        Q_EMIT captionClicked();
    // The base result is returned, so the label still receives the release.
    return QWidget::eventFilter(watched, event);
}
