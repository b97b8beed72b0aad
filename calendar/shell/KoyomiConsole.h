#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QDate>

#include <optional>

// "tavo --koyomi [YYYY-MM-DD]": one day of the old calendar on the console, for scripts, without a display.
namespace KoyomiConsole {

struct Answer
{
    QByteArray standardOutput;
    QByteArray standardError;
    int status = 0;
};

// Nothing when the arguments are not this option; today is the day when no date follows it.
std::optional<Answer> forArguments(const QByteArrayList &arguments, const QDate &today);

} // namespace KoyomiConsole
