#pragma once

#include <QString>

// The folders the system gives the program; tests build their own.
struct SystemFolders
{
    QString programFolder; // folder of the running executable, symlinks resolved
    QString home;          // the user's home folder
    QString config;        // per-user configuration folder ($XDG_CONFIG_HOME or ~/.config)
    QString desktop;       // the desktop folder

    static SystemFolders fromSystem();
};
