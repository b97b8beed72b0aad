#pragma once

#include <QPlainTextEdit>
#include <QWidget>

class QLabel;

// The note text box; reports focus changes that matter to saving.
class NoteEdit : public QPlainTextEdit
{
    Q_OBJECT
public:
    using QPlainTextEdit::QPlainTextEdit;

Q_SIGNALS:
    void gotFocus();
    void lostFocus();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};

// One pane of the main window: a caption strip with its coloured oval and the pane's content.
class NotePane : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeaderHeight = 24;

    NotePane(int index, const QColor &colour, QWidget *content, QWidget *parent = nullptr);

    QLabel *caption() const { return m_caption; }
    QWidget *content() const { return m_content; }
    void setLit(bool lit);

Q_SIGNALS:
    void captionClicked();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QColor m_colour;
    QLabel *m_caption = nullptr;
    QWidget *m_content = nullptr;
};
