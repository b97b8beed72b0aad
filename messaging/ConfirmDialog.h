#pragma once

#include "platform/Prompt.h"

#include <QDialog>
#include <QLabel>

#include <memory>

class QTextDocument;

// A plain-text label that wraps at word boundaries and, where a word (a long address) is wider than the
// label, inside the word too. CR LF and LF each start a new line.
class MessageLabel : public QLabel
{
    Q_OBJECT
public:
    explicit MessageLabel(QWidget *parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    // The text laid out in the label's present width: how many lines, and how wide the widest one is.
    int lineCount() const;
    int neededWidth() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::unique_ptr<QTextDocument> layOut(int width) const;
};

// Form3: confirms an outward action with a large picture of its kind, the caller's message, OK and
// キャンセル. Accepted by OK or a click on the picture; rejected by キャンセル, Escape or the close box.
class ConfirmDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kPictureSize = 128;

    ConfirmDialog(LinkKind kind, const QString &message, QWidget *owner = nullptr);

    LinkKind kind() const { return m_kind; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    LinkKind m_kind;
};

// Shows a fresh dialog modally over the owner and returns whether the user answered OK.
bool confirmAction(LinkKind kind, const QString &message, QWidget *owner);
