#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

// Program starts and opened addresses go through here, so tests can record them.
class Launcher
{
public:
    virtual ~Launcher() = default;
    // Starts a program detached, never through a shell. False when it could not be started.
    virtual bool startProgram(const QString &program, const QStringList &arguments) = 0;
    // Opens a file or address with its associated program. False when nothing could open it.
    virtual bool openUrl(const QUrl &url) = 0;

    // The message for an address or file that could not be opened.
    static QString openFailed(const QString &address);
};

class DesktopLauncher : public Launcher
{
public:
    bool startProgram(const QString &program, const QStringList &arguments) override;
    bool openUrl(const QUrl &url) override;
};
