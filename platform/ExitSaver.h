#pragma once

#include <functional>

// Saves what is unsaved when the program is ended by exit() while its windows are up: Qt's display plugins end the
// program that way when the connection to the display breaks ("The X11 connection broke"), without returning from
// the event loop. One at a time; disarmed when the object goes, as it does on every ordinary way out.
class ExitSaver
{
public:
    explicit ExitSaver(std::function<void()> save);
    ~ExitSaver();
    ExitSaver(const ExitSaver &) = delete;
    ExitSaver &operator=(const ExitSaver &) = delete;

    // What the exit hook runs: also for tests, which cannot call exit() themselves.
    static void saveNow();
};
