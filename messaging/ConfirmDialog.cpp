#include "messaging/ConfirmDialog.h"

#include "platform/Fonts.h"
#include "platform/Pictures.h"

#include <QAbstractTextDocumentLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

struct KindLook
{
    LinkKind kind;
    QString caption;
    QColor tile;
    QString glyph;
};

const QList<KindLook> &kindLooks()
{
    static const QList<KindLook> looks{
        {LinkKind::SubPage, u"サブページ"_s, QColor(0, 128, 128), Pictures::kSubPage},
        {LinkKind::NetAddress, u"ネット"_s, QColor(128, 128, 255), Pictures::kNetAddress},
        {LinkKind::MailAddress, u"メール"_s, QColor(255, 128, 128), Pictures::kMail},
        {LinkKind::Person, u"Pellam"_s, QColor(128, 255, 128), Pictures::kPerson},
    };
    return looks;
}

// Room around the glyph so that its strokes keep clear of the tile's white border.
constexpr int kGlyphSize = 104;

QPixmap tile(const KindLook &look)
{
    const int size = ConfirmDialog::kPictureSize;
    QPixmap pixmap = Pictures::glyph(look.glyph, QSize(size, size), look.tile, kGlyphSize);
    QPainter painter(&pixmap);
    painter.fillRect(0, 0, size, 1, Qt::white);
    painter.fillRect(0, size - 1, size, 1, Qt::white);
    painter.fillRect(0, 0, 1, size, Qt::white);
    painter.fillRect(size - 1, 0, 1, size, Qt::white);
    return pixmap;
}

QString pictureName(LinkKind kind)
{
    return u"Image1(%1)"_s.arg(static_cast<int>(kind));
}

} // namespace

MessageLabel::MessageLabel(QWidget *parent) : QLabel(parent)
{
    // Messages carry note text: a line that happens to look like markup must show as it stands.
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

std::unique_ptr<QTextDocument> MessageLabel::layOut(int width) const
{
    auto document = std::make_unique<QTextDocument>();
    document->setDocumentMargin(0);
    document->setDefaultFont(font());
    QTextOption option(alignment());
    // A mail or net address has no break opportunity of its own; it is broken where the line ends.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document->setDefaultTextOption(option);
    // Plain text: LF and CR LF each start a paragraph.
    document->setPlainText(text());
    document->setTextWidth(qMax(width, 1));
    return document;
}

int MessageLabel::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    const int inner = width - margins.left() - margins.right();
    return static_cast<int>(std::ceil(layOut(inner)->size().height())) + margins.top() + margins.bottom();
}

int MessageLabel::lineCount() const
{
    const auto document = layOut(contentsRect().width());
    // Asking the size lays the whole text out; each block then knows into how many lines it wrapped.
    document->size();
    int lines = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        lines += block.layout()->lineCount();
    return lines;
}

int MessageLabel::neededWidth() const
{
    return static_cast<int>(std::ceil(layOut(contentsRect().width())->idealWidth()));
}

void MessageLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawFrame(&painter);
    const QRect box = contentsRect();
    const auto document = layOut(box.width());
    painter.translate(box.topLeft());
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    context.palette.setColor(QPalette::Text, palette().color(foregroundRole()));
    context.clip = QRectF(0, 0, box.width(), box.height());
    painter.setClipRect(context.clip);
    document->documentLayout()->draw(&painter, context);
}

ConfirmDialog::ConfirmDialog(LinkKind kind, const QString &message, QWidget *owner)
    : QDialog(owner ? owner->window() : nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                     Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_kind(kind)
{
    setObjectName(u"Form3"_s);
    // Just room for the controls (buttons end at 385, 193); no layout, every control has its fixed place.
    setFixedSize(394, 202);

    // One picture per kind in the same place; only the kind's own is shown. An unknown kind shows none.
    for (const KindLook &look : kindLooks()) {
        auto *picture = new QLabel(this);
        picture->setObjectName(pictureName(look.kind));
        picture->setGeometry(8, 8, kPictureSize, kPictureSize);
        picture->setPixmap(tile(look));
        picture->setCursor(Qt::PointingHandCursor);
        picture->installEventFilter(this);
        picture->setVisible(look.kind == kind);
        if (look.kind == kind)
            setWindowTitle(look.caption);
    }

    auto *label = new MessageLabel(this);
    label->setObjectName(u"Label1"_s);
    label->setGeometry(144, 16, 233, 113);
    label->setFont(Fonts::pGothic(12));
    label->setText(message);

    auto *ok = new QPushButton(u"OK"_s, this);
    ok->setObjectName(u"Command1(0)"_s);
    ok->setGeometry(272, 152, 113, 41);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto *cancel = new QPushButton(u"キャンセル"_s, this);
    cancel->setObjectName(u"Command1(1)"_s);
    cancel->setGeometry(8, 152, 113, 41);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The user came here to go ahead: OK has the focus and takes Enter; Escape is キャンセル (QDialog's own).
    ok->setDefault(true);
    ok->setFocus(Qt::OtherFocusReason);
    setTabOrder(ok, cancel);
}

bool ConfirmDialog::eventFilter(QObject *watched, QEvent *event)
{
    // A click on the picture answers like OK; released outside it, the click is withdrawn.
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *picture = qobject_cast<QWidget *>(watched);
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (picture && mouse->button() == Qt::LeftButton && picture->rect().contains(mouse->position().toPoint())) {
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool confirmAction(LinkKind kind, const QString &message, QWidget *owner)
{
    // On the heap and guarded: should the owner go while the dialog is open, it takes the dialog with it.
    QPointer<ConfirmDialog> dialog = new ConfirmDialog(kind, message, owner);
    const bool accepted = dialog->exec() == QDialog::Accepted;
    delete dialog;
    return accepted;
}
