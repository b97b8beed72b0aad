/*
 * Test doubles for prompts and launchers. ScriptedPrompt records each request before answering
 * from its queues. ChildLauncher owns the processes it starts and ends them when it goes.
 */
#include "TestDoubles.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QWidget>

#include <QProcess>

BoxAnswer ScriptedPrompt::ask(const MessageBoxText &box)
{
    shown.append(box);
    // whileOpen runs before the answer is dequeued, so it can queue the answer this very box gets.
    if (whileOpen)
        whileOpen(box);
    return answers.isEmpty() ? box.defaultAnswer : answers.dequeue();
}

std::optional<QString> ScriptedPrompt::input(const QString &prompt, const QString &, const QString &)
{
    inputPrompts.append(prompt);
    // Only the prompt is recorded; the title and the proposed text are ignored.
    return inputs.isEmpty() ? std::nullopt : inputs.dequeue();
}

bool ScriptedPrompt::confirm(LinkKind kind, const QString &message)
{
    confirmations.append({kind, message});
    // With no scripted answer the link is confirmed.
    return confirmAnswers.isEmpty() ? true : confirmAnswers.dequeue();
}

bool RecordingLauncher::startProgram(const QString &program, const QStringList &arguments)
{
    starts.append({program, arguments});
    // One flag decides the result of both startProgram and openUrl.
    return succeed;
}

bool RecordingLauncher::openUrl(const QUrl &url)
{
    urls.append(url);
    return succeed;
}

ChildLauncher::ChildLauncher() = default;

ChildLauncher::~ChildLauncher()
{
    // Each child is asked to end, given 3 s, then killed, so each can take up to about 6 s.
    for (const auto &child : m_children) {
        if (child->state() == QProcess::NotRunning)
            continue;
        child->terminate();
        if (!child->waitForFinished(3000))
            child->kill();
        child->waitForFinished(3000);
    }
}

bool ChildLauncher::startProgram(const QString &program, const QStringList &arguments)
{
    auto child = std::make_unique<QProcess>();
    // The child's error output goes to the test's own, and its standard output is discarded.
    child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child->setStandardOutputFile(QProcess::nullDevice());
    child->start(program, arguments);
    // A child that did not start within 5 s is not kept, so the destructor never waits on it.
    if (!child->waitForStarted(5000))
        return false;
    m_children.push_back(std::move(child));
    return true;
}

bool ChildLauncher::openUrl(const QUrl &url)
{
    // Addresses are only recorded and always reported as opened.
    urls.append(url);
    return true;
}

void type(QWidget *widget, const QString &text)
{
    // A commit string with no preedit reaches the widget as finished input, as from an input
    // method.
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(widget, &event);
}
