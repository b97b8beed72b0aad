#pragma once

#include <QWidget>

#include <array>

class QLabel;

// The strip of 64 ready-made words below the note panes.
class WordPalette : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWords = 64;

    explicit WordPalette(QWidget *parent = nullptr);

    QString word(int index) const;
    // The label that shows word index: where a click picks it.
    QLabel *wordLabel(int index) const { return m_labels[size_t(index)]; }
    void setWord(int index, const QString &word);
    std::array<QString, kWords> words() const;
    void setWords(const std::array<QString, kWords> &words);
    // Narrow word width w: rows of 16 narrow or 8 wide words fill the strip.
    void layOutWords(int w);

Q_SIGNALS:
    // By keyboard, Enter or Space press the left button and F2, the menu key or Shift+F10 the right one.
    void wordPressed(int index, Qt::MouseButton button);
    // Escape or Tab: back to the pane.
    void left();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void setCurrent(int index);
    // The word the keyboard reaches with Up (or Down).
    int wordAbove(bool below) const;

    std::array<QLabel *, kWords> m_labels{};
    QWidget *m_ring = nullptr; // the keyboard's place, drawn over the current word
    int m_current = 0;
};
