#pragma once

#include "platform/SystemFolders.h"

class Clock;
class Launcher;
class Notifier;
class Passwords;
class PrinterSystem;
class Prompt;

// What the calendar window gets from the system; tests hand in their own.
struct TavoServices
{
    Prompt &prompt;
    Launcher &launcher;
    Clock &clock;
    SystemFolders folders;
    PrinterSystem *printers = nullptr; // the system's printers when not given
    Notifier *notifier = nullptr;      // the desktop's notices when not given
    Passwords *passwords = nullptr;    // the desktop's keyring when not given
};
