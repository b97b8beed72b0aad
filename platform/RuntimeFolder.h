#pragma once

#include <QString>

// The per-user folder for window sockets and the single-instance lock.
namespace RuntimeFolder {

// $XDG_RUNTIME_DIR/mirelo, else /tmp/mirelo-<uid>.
QString path();

// Creates the folder with mode 0700 when missing. Refuses (false, with a reason) a folder
// that is not a real directory, is owned by another user or is open to others.
bool ensure(QString *error = nullptr);

} // namespace RuntimeFolder
