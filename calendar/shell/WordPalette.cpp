#include "calendar/shell/WordPalette.h"

#include "calendar/shell/MainLayout.h"
#include "platform/Fonts.h"

#include <QLabel>
#include <QMouseEvent>

using namespace Qt::StringLiterals;

WordPalette::WordPalette(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"PictureUB"_s);
    setAutoFillBackground(true);
    QPalette strip = palette();
    strip.setColor(QPalette::Window, strip.color(QPalette::ToolTipBase));
    setPalette(strip);
    // Small enough that the default words fit their 12-pixel rows.
    QFont wordFont(QString::fromLatin1(Fonts::kPGothic));
    wordFont.setPixelSize(10);
    setFont(wordFont);
    for (int i = 0; i < kWords; ++i) {
        auto *label = new QLabel(this);
        label->setObjectName(u"LabelUB(%1)"_s.arg(i));
        label->setAutoFillBackground(true);
        QPalette colours = label->palette();
        colours.setColor(QPalette::Window, colours.color(QPalette::Highlight));
        colours.setColor(QPalette::WindowText, colours.color(QPalette::HighlightedText));
        label->setPalette(colours);
        label->setFocusPolicy(Qt::NoFocus);
        label->setCursor(Qt::PointingHandCursor);
        label->installEventFilter(this);
        m_labels[i] = label;
    }
    layOutWords(MainLayout::paletteWordWidth(697));
}

QString WordPalette::word(int index) const
{
    return m_labels.at(index)->text();
}

void WordPalette::setWord(int index, const QString &word)
{
    m_labels.at(index)->setText(word);
    m_labels.at(index)->setToolTip(word);
}

std::array<QString, WordPalette::kWords> WordPalette::words() const
{
    std::array<QString, kWords> all;
    for (int i = 0; i < kWords; ++i)
        all[i] = word(i);
    return all;
}

void WordPalette::setWords(const std::array<QString, kWords> &words)
{
    for (int i = 0; i < kWords; ++i)
        setWord(i, words[i]);
}

void WordPalette::layOutWords(int w)
{
    for (int i = 0; i < kWords; ++i)
        m_labels[i]->setGeometry(MainLayout::paletteWord(i, w));
}

bool WordPalette::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        for (int i = 0; i < kWords; ++i) {
            if (watched == m_labels[i]) {
                Q_EMIT wordPressed(i, static_cast<QMouseEvent *>(event)->button());
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}
