#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>

// Which of Qt's display platforms the programs run on. On a Wayland session they ask for XWayland: a native Wayland
// window may not bring itself forward or place its dialogs, and whether Qt goes native depends only on whether an
// unrelated package (Qt's Wayland plugin) happens to be installed.
namespace PlatformChoice {

// The platform to ask Qt for in this environment; empty leaves Qt's own choice. A platform the user named in
// QT_QPA_PLATFORM is theirs; XWayland is asked for only where its display is there.
QByteArray forSession(const QProcessEnvironment &environment);

// Puts that choice into the process's environment; before the application object is made.
void apply();

// Whether a window on this platform can come to the front when a peer asks, without the user's click. A Wayland
// compositor grants that only with a token from the program the user worked in, which a peer's message lacks.
bool canBringForward(const QString &platformName);

} // namespace PlatformChoice
