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

private:
    QPointer<QWidget> m_parent;
};
