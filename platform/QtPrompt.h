#pragma once

#include "platform/Prompt.h"

#include <QPointer>

class QWidget;

// The real prompt: modal Qt message and input boxes over the given parent window.
class QtPrompt : public Prompt
{
public:
    explicit QtPrompt(QWidget *parent = nullptr);
    void setParent(QWidget *parent);

    BoxAnswer ask(const MessageBoxText &box) override;
    std::optional<QString> input(const QString &prompt, const QString &title, const QString &proposed) override;
    // A plain OK/Cancel box; the programs use the picture dialog of the messaging library instead.
    bool confirm(LinkKind kind, const QString &message) override;

protected:
    QWidget *parentWindow() const { return m_parent; }

private:
    QPointer<QWidget> m_parent;
};
