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
    void setWord(int index, const QString &word);
    std::array<QString, kWords> words() const;
    void setWords(const std::array<QString, kWords> &words);
    // Narrow word width w: rows of 16 narrow or 8 wide words fill the strip.
    void layOutWords(int w);

Q_SIGNALS:
    void wordPressed(int index, Qt::MouseButton button);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::array<QLabel *, kWords> m_labels{};
};
