#pragma once

#include "calendar/widgets/NoteEdit.h"
#include "platform/ToolBar.h"

#include <QLabel>
#include <QWidget>

// One pane of the main window: a caption strip with its coloured oval and the pane's content.
class NotePane : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeaderHeight = 24;
    static constexpr int kImageSize = 21;

    // openImage and closeImage are the indexes of the pane's two images (Image1).
    NotePane(int index, const QColor &colour, QWidget *content, int openImage, int closeImage,
             QWidget *parent = nullptr);

    QLabel *caption() const { return m_caption; }
    QWidget *content() const { return m_content; }
    ToolImage *openImage() const { return m_openImage; }
    ToolImage *closeImage() const { return m_closeImage; }
    void setLit(bool lit);
    // The pane is open while its close image shows.
    bool isOpen() const { return !m_closeImage->isHidden(); }
    void setCloseImageShown(bool shown);
    void setImages(const QPixmap &open, const QPixmap &close);

Q_SIGNALS:
    void captionClicked();
    void openRequested();
    void closeRequested();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QColor m_colour;
    QLabel *m_caption = nullptr;
    QWidget *m_content = nullptr;
    ToolImage *m_openImage = nullptr;
    ToolImage *m_closeImage = nullptr;
};
