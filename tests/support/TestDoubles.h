#pragma once

#include "platform/Clock.h"
#include "platform/Launcher.h"
#include "platform/Prompt.h"

#include <QList>
#include <QQueue>

#include <functional>

// Answers message boxes from a script and remembers every box it was shown.
class ScriptedPrompt : public Prompt
{
public:
    QList<MessageBoxText> shown;
    QQueue<BoxAnswer> answers;             // taken in order; when empty, the box's default answer
    QQueue<std::optional<QString>> inputs; // likewise for input boxes; when empty, cancelled
    QStringList inputPrompts;
    struct Confirmation
    {
        LinkKind kind;
        QString message;
    };
    QList<Confirmation> confirmations;
    QQueue<bool> confirmAnswers; // when empty, yes
    // Runs while a box is "open", as events run while a real box waits for the user.
    std::function<void(const MessageBoxText &)> whileOpen;


    BoxAnswer ask(const MessageBoxText &box) override;
    std::optional<QString> input(const QString &prompt, const QString &title, const QString &proposed) override;
    bool confirm(LinkKind kind, const QString &message) override;
};

// Records program starts and opened addresses instead of carrying them out.
class RecordingLauncher : public Launcher
{
public:
    struct Start
    {
        QString program;
        QStringList arguments;
    };
    QList<Start> starts;
    QList<QUrl> urls;
    bool succeed = true;

    bool startProgram(const QString &program, const QStringList &arguments) override;
    bool openUrl(const QUrl &url) override;
};

class FixedClock : public Clock
{
public:
    explicit FixedClock(const QDate &date) : date(date) {}
    QDate date;
    QDate today() const override { return date; }
};
