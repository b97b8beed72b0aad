/*
 * Turns bursts of file system events into one changed() signal, sent once kSettleMs pass with no
 * further event. The watcher holds the current file, that file's folder and every folder given to
 * addFolder. watchFile swaps the file and its folder but keeps folders from addFolder. touched()
 * watches the file again when a rename has dropped it, then restarts the timer.
 */
#include "common/FileWatch.h"

#include <QFileInfo>

FileWatch::FileWatch(QObject *parent) : QObject(parent)
{
    // Each event restarts this single-shot timer, so events at 0 ms and 200 ms give one changed()
    // at 500 ms.
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    connect(&m_settle, &QTimer::timeout, this, &FileWatch::changed);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &FileWatch::touched);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &FileWatch::touched);
}

void FileWatch::addFolder(const QString &folder)
{
    m_folders.append(folder);
    if (QFileInfo(folder).isDir() && !m_watcher.directories().contains(folder))
        m_watcher.addPath(folder);
}

void FileWatch::watchFile(const QString &path)
{
    if (!m_watcher.files().isEmpty())
        m_watcher.removePaths(m_watcher.files());
    // Stopping here keeps an event that is still pending for the old file from being reported
    // after the switch.
    m_settle.stop();
    const QString oldFolder = m_file.isEmpty() ? QString() : QFileInfo(m_file).absolutePath();
    // Folders from addFolder stay watched. When the old and new folders are the same, the folder
    // is removed here and added back below.
    if (!oldFolder.isEmpty() && !m_folders.contains(oldFolder) && m_watcher.directories().contains(oldFolder))
        m_watcher.removePath(oldFolder);
    m_file = path;
    if (m_file.isEmpty())
        return;
    const QString folder = QFileInfo(m_file).absolutePath();
    if (QFileInfo(folder).isDir() && !m_watcher.directories().contains(folder))
        m_watcher.addPath(folder);
    // A missing file cannot be watched. Once it appears, its folder's event reaches touched(),
    // which adds it.
    if (QFileInfo::exists(m_file))
        m_watcher.addPath(m_file);
}

void FileWatch::touched()
{
    // A file replaced by a rename is another file: the watch on the old one ended with it.
    if (!m_file.isEmpty() && !m_watcher.files().contains(m_file) && QFileInfo::exists(m_file))
        m_watcher.addPath(m_file);
    m_settle.start();
}
