/*
 * Answers the "--koyomi" command-line option without any window. It checks the argument list,
 * picks the date (today unless one follows), and formats it through KoyomiText. It returns the
 * bytes to write to standard output and standard error plus an exit status. Any usage or range
 * problem gives status 2 and only an error text.
 */
#include "calendar/shell/KoyomiConsole.h"

#include "calendar/model/KoyomiText.h"

#include <QString>

using namespace Qt::StringLiterals;

namespace KoyomiConsole {

std::optional<Answer> forArguments(const QByteArrayList &arguments, const QDate &today)
{
    // Any other first argument means the option was not given, so the caller goes on with its
    // normal start.
    if (arguments.isEmpty() || arguments.front() != "--koyomi")
        return std::nullopt;
    Answer answer;
    // More than one value after the option is refused rather than silently ignored.
    if (arguments.size() > 2) {
        answer.standardError = u"使い方: tavo --koyomi [YYYY-MM-DD]\n"_s.toUtf8();
        answer.status = 2;
        return answer;
    }
    const QString given = arguments.size() == 2 ? QString::fromUtf8(arguments[1]) : QString();
    // Only the full form: 2026-5-3 or 20260503 would be guesses.
    const QDate date = given.isEmpty() ? today : QDate::fromString(given, u"yyyy-MM-dd"_s);
    // A date must both parse and be exactly ten characters. For example, "2026-05-03" passes, and
    // anything longer or shorter is refused even if the parser made a date from it.
    if (!date.isValid() || (!given.isEmpty() && given.size() != 10)) {
        answer.standardError = (u"日付は YYYY-MM-DD の形で指定してください: "_s + given + u'\n').toUtf8();
        answer.status = 2;
        return answer;
    }
    const QString line = KoyomiText::consoleLine(date);
    // An empty line means the date lies outside the span the calendar text can describe; only that
    // span is named in the message.
    if (line.isEmpty()) {
        answer.standardError = u"暦は 2000-01-01 から 2100-12-31 までの日について表示できます\n"_s.toUtf8();
        answer.status = 2;
        return answer;
    }
    answer.standardOutput = (line + u'\n').toUtf8();
    return answer;
}

} // namespace KoyomiConsole
