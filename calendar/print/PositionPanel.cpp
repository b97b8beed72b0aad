/*
 * Builds the panel for adjusting print position. It has a title band with a close button, a
 * caption and two line edits per paper for the vertical and horizontal offsets in millimetres, and
 * red help text. Offsets are read and set per paper index as raw strings. open fills in the help,
 * shows the panel and focuses the first vertical box. Mouse moves over the panel or its band emit
 * pointerMoved, Escape hides the panel and emits closedByKey, and Tab cycles only through the
 * panel's own controls.
 */
#include "calendar/print/PositionPanel.h"

#include "calendar/print/PanelParts.h"
#include "calendar/print/PrintDispatch.h"
#include "platform/ToolBar.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

using namespace Qt::StringLiterals;
using PanelParts::px;

namespace {

// Five characters fit a value such as "-10.5" exactly.
constexpr int kBoxLength = 5;

void paintRed(QLabel *label)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(255, 0, 0));
    label->setPalette(palette);
}

} // namespace

PositionPanel::PositionPanel(QWidget *parent) : QFrame(parent)
{
    setObjectName(u"PictureIchi"_s);
    setFixedSize(px(4695), px(3975));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    setMouseTracking(true);
    // The face and size the panels were laid out for; named controls set their own.
    setFont(PanelParts::panelFont(9));

    m_band = PanelParts::titleBand(u"LabelVVer(2)"_s, u"　各用紙の印刷位置調節の設定"_s, 4680, this);
    // The band is a separate child that receives its own mouse moves, so it is filtered here to
    // still emit pointerMoved.
    m_band->installEventFilter(this);
    m_close = new ToolImage(8, u"閉じる"_s, this);
    m_close->setObjectName(u"CommandOption(8)"_s);
    m_close->setGeometry(px(3960), 0, px(720), px(720));
    connect(m_close, &ToolImage::clicked, this, &QWidget::hide);

    paintRed(PanelParts::label(u"Label4(18)"_s, u"※単位はmmで指定します。(-)～(+)mm"_s, 360, 480, this));
    PanelParts::label(u"Label4(4)"_s, u"縦方向"_s, 2520, 960, this);
    PanelParts::label(u"Label4(5)"_s, u"横方向"_s, 3480, 960, this);
    for (int paper = 0; paper < PrintDispatch::kPapers; ++paper) {
        // Rows are 360 twips apart, starting at 1200; for example, paper 2 sits at 1920.
        const int top = 1200 + 360 * paper;
        PanelParts::label(u"Label4(%1)"_s.arg(paper), PrintDispatch::paperCaption(paper), 360, top, this);
        // Pointers to the member slots let one inner loop fill both arrays: index 0 is vertical
        // and index 1 is horizontal.
        QLineEdit **boxes[2] = {&m_verticalBoxes[paper], &m_horizontalBoxes[paper]};
        const QString names[2] = {u"TextT(%1)"_s.arg(paper), u"TextL(%1)"_s.arg(paper)};
        const int lefts[2] = {2520, 3480};
        for (int direction = 0; direction < 2; ++direction) {
            auto *box = new QLineEdit(u"0"_s, this);
            box->setObjectName(names[direction]);
            box->setMaxLength(kBoxLength);
            box->setAccessibleName(PrintDispatch::paperCaption(paper) + (direction == 0 ? u" 縦方向"_s : u" 横方向"_s));
            box->setAccessibleDescription(u"印刷位置をずらすmm数"_s);
            box->setGeometry(px(lefts[direction]), px(top), px(855), px(270));
            *boxes[direction] = box;
        }
    }
    m_help = new QLabel(this);
    m_help->setObjectName(u"LabelIchi"_s);
    m_help->setGeometry(px(600), px(2760), px(3570), px(1140));
    m_help->setWordWrap(true);
    m_help->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    paintRed(m_help);
    // The captions sit above the title band, which they overlap.
    m_close->raise();
    // The panel stays hidden until open is called.
    hide();
}

QString PositionPanel::verticalOffset(int paper) const
{
    // paper must lie in 0 to kPapers - 1. The text comes back unparsed and may be empty or not a
    // number.
    return m_verticalBoxes[paper]->text();
}

QString PositionPanel::horizontalOffset(int paper) const
{
    return m_horizontalBoxes[paper]->text();
}

void PositionPanel::setOffsets(int paper, const QString &vertical, const QString &horizontal)
{
    m_verticalBoxes[paper]->setText(vertical);
    m_horizontalBoxes[paper]->setText(horizontal);
}

void PositionPanel::open()
{
    m_help->setText(QStringList{
        u"システム手帳などで印刷ズレが発生する場合、A4紙に試し刷りし、ズレをmmで計測し上記設定を行って下さい。"_s,
        u"（例）"_s, u"縦方向[5   ]...下へ5mm補正"_s, u"横方向[-10]...左へ10mm補正します"_s}
                        .join(u'\n'));
    show();
    raise();
    // Focus starts in the first paper's vertical box each time the panel opens.
    m_verticalBoxes[0]->setFocus(Qt::OtherFocusReason);
}

void PositionPanel::mouseMoveEvent(QMouseEvent *event)
{
    Q_EMIT pointerMoved();
    QFrame::mouseMoveEvent(event);
}

bool PositionPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_band && event->type() == QEvent::MouseMove)
        Q_EMIT pointerMoved();
    // The event is still passed on, so the band handles it as usual.
    return QFrame::eventFilter(watched, event);
}

void PositionPanel::keyPressEvent(QKeyEvent *event)
{
    if (PanelParts::closesOnEscape(this, event)) {
        // By this point the panel is already hidden and the key is consumed.
        Q_EMIT closedByKey();
        return;
    }
    QFrame::keyPressEvent(event);
}

bool PositionPanel::focusNextPrevChild(bool next)
{
    // cycleFocus returns false only when focus is outside the panel; only then does Qt's default
    // handling run.
    return PanelParts::cycleFocus(this, next) || QFrame::focusNextPrevChild(next);
}
