#pragma once

#include <QString>

#include <optional>

// What a message box shows: each box has its own icon, buttons and default button.
enum class BoxIcon { None, Information, Warning, Error, Question };
enum class BoxButtons { Ok, OkCancel, YesNo };
enum class BoxAnswer { Ok, Cancel, Yes, No };

// What an outward action is about; the confirmation shows its picture.
enum class LinkKind : qint16 { SubPage = 0, NetAddress = 1, MailAddress = 2, Person = 9 };

struct MessageBoxText
{
    QString title;
    QString text;
    BoxIcon icon = BoxIcon::None;
    BoxButtons buttons = BoxButtons::Ok;
    BoxAnswer defaultAnswer = BoxAnswer::Ok;
};

// The answer that lets nothing happen: a box closed without a click, or left open when the program had to end.
constexpr BoxAnswer refusingAnswer(BoxButtons buttons)
{
    switch (buttons) {
    case BoxButtons::OkCancel:
        return BoxAnswer::Cancel;
    case BoxButtons::YesNo:
        return BoxAnswer::No;
    case BoxButtons::Ok:
        break;
    }
    return BoxAnswer::Ok;
}

// Everything the user is asked or told goes through here, so tests can answer it.
class Prompt
{
public:
    virtual ~Prompt() = default;
    virtual BoxAnswer ask(const MessageBoxText &box) = 0;
    virtual std::optional<QString> input(const QString &prompt, const QString &title, const QString &proposed) = 0;
    // Confirms an outward action: true for OK (or a click on the picture).
    virtual bool confirm(LinkKind kind, const QString &message) = 0;

    void tell(const QString &title, const QString &text, BoxIcon icon) { ask({title, text, icon}); }
};
