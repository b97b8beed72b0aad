#pragma once

#include <QString>

// The entry that starts tavo at log-on: an XDG autostart entry in the autostart folder.
namespace StartupShortcut {

// The argument the entry starts tavo with, so that it knows the session started it. Entries written before it was
// added start tavo without it; they are written anew when tavo ends.
inline constexpr char kAtLogin[] = "--at-login";

// "Mirelo" and the major version in full-width digits, "Mirelo２３"; versions keep their own entries apart.
QString shortcutName(int majorVersion);

// Removes "Mirelo.*" (the name without version) and "<shortcutName>.*" from the folder, then, when ticked, writes
// "<shortcutName>.desktop" that starts the executable. Returns false with *error set when a file could not be
// removed or written; the rest is still done.
bool update(const QString &startupFolder, const QString &executable, bool ticked, int majorVersion,
            QString *error = nullptr);

} // namespace StartupShortcut
