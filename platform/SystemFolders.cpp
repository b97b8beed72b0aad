/*
 * Fills SystemFolders from the running process and from Qt's standard per-user locations.
 */
#include "platform/SystemFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

SystemFolders SystemFolders::fromSystem()
{
    SystemFolders folders;
    const QFileInfo executable(QCoreApplication::applicationFilePath());
    folders.programFolder = executable.canonicalPath();
    // canonicalPath is empty when the executable's path cannot be resolved; the unresolved
    // application folder then stands in.
    if (folders.programFolder.isEmpty())
        folders.programFolder = QCoreApplication::applicationDirPath();
    folders.home = QDir::homePath();
    folders.config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    folders.desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    return folders;
}
