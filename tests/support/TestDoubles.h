#pragma once

#include "platform/Clock.h"
#include "platform/Launcher.h"
#include "platform/Prompt.h"

#include <QList>
#include <QQueue>

class QWidget;

#include <functional>
#include <memory>
#include <vector>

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

class QProcess;

// Starts programs as children of the test, ended when it goes: a stand-in started late must not outlive the test
// (and hold its output open). Opened addresses are only recorded.
class ChildLauncher : public Launcher
{
public:
    ChildLauncher();
    ~ChildLauncher() override;
    QList<QUrl> urls;

    bool startProgram(const QString &program, const QStringList &arguments) override;
    bool openUrl(const QUrl &url) override;

private:
    std::vector<std::unique_ptr<QProcess>> m_children;
};

class FixedClock : public Clock
{
public:
    explicit FixedClock(const QDate &day) : date(day) {}
    QDate date;
    QTime time{12, 0};
    QDate today() const override { return date; }
    QTime timeOfDay() const override { return time; }
};

// Japanese text arrives from the input method as committed strings, not as key presses.
void type(QWidget *widget, const QString &text);
