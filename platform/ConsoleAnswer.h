#pragma once

#include <QByteArray>
#include <QByteArrayList>

#include <optional>

// What a program prints to the console instead of opening a window: its help or its version, when that option is
// the whole command line. Decided before any application object exists, so it works without a display.
namespace ConsoleAnswer {

enum class Program { Calendar, SubPage };

// The text for stdout, or nothing when the program starts as usual. "tavopage --help x" is a page's name.
std::optional<QByteArray> forArguments(Program program, const QByteArrayList &arguments);

// The one version the console, the title band and the package say: "23.1".
QByteArray versionNumber();

} // namespace ConsoleAnswer
