#pragma once

#include <functional>

#include <QString>

#include <optional>

class QObject;

// Reaching a window of this or another program by its exact title (see TitledWindow). Every call waits at most its
// timeout; while it waits, this program's own titled windows still serve requests, so A asking B while B asks A
// does not lock up. Input from the user waits meanwhile.
namespace WindowFinder {

// Whether a window with the title is listening.
bool exists(const QString &title, int timeoutMs = 2000);
// Asks the window to restore itself, come to the front and take the focus; true once it has.
bool bringToFront(const QString &title, int timeoutMs = 2000);
// The same, telling a window that answered it cannot come forward (native Wayland lets no program raise itself)
// from one that did not answer.
enum class Front { Came, Refused, NoAnswer };
Front askToFront(const QString &title, int timeoutMs = 2000);
// Whether the window is the active one.
bool isInFront(const QString &title, int timeoutMs = 2000);
// Delivers the text and returns the receiver's answer once its handler has run; nothing when the window is not
// there, the text is too long to send, or no answer came in time.
std::optional<quint32> sendText(const QString &title, const QString &text, int timeoutMs = 5000);

// <runtime folder>/<SHA-256 of the UTF-8 title in lower-case hex>.
QString socketPath(const QString &title);

// The same without waiting (see WindowFinderLater.cpp): done runs once, from the event loop and never within the
// call, with whether the window is there, or came to the front. Nothing runs once context is deleted.
void existsLater(const QString &title, int timeoutMs, QObject *context, const std::function<void(bool)> &done);
void bringToFrontLater(const QString &title, int timeoutMs, QObject *context, const std::function<void(bool)> &done);

// Polls condition until it holds or timeoutMs has passed, while this program's own windows keep answering
// requests and repainting; user input waits.
bool waitUntil(const std::function<bool()> &condition, int timeoutMs);

} // namespace WindowFinder
