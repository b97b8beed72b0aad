#include "TestDoubles.h"

BoxAnswer ScriptedPrompt::ask(const MessageBoxText &box)
{
    shown.append(box);
    if (whileOpen)
        whileOpen(box);
    return answers.isEmpty() ? box.defaultAnswer : answers.dequeue();
}

std::optional<QString> ScriptedPrompt::input(const QString &prompt, const QString &, const QString &)
{
    inputPrompts.append(prompt);
    return inputs.isEmpty() ? std::nullopt : inputs.dequeue();
}

bool ScriptedPrompt::confirm(LinkKind kind, const QString &message)
{
    confirmations.append({kind, message});
    return confirmAnswers.isEmpty() ? true : confirmAnswers.dequeue();
}

bool RecordingLauncher::startProgram(const QString &program, const QStringList &arguments)
{
    starts.append({program, arguments});
    return succeed;
}

bool RecordingLauncher::openUrl(const QUrl &url)
{
    urls.append(url);
    return succeed;
}
