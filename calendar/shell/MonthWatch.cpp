/*
 * Watches the data folder and the sub-page folder, if they exist at construction, together with
 * the shown month's file. Every change restarts the single-shot settle timer, so a burst gives one
 * changed(). On timeout, rewatch re-adds a month file whose watch was lost.
 */
#include "calendar/shell/MonthWatch.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

MonthWatch::MonthWatch(const QString &dataFolder, const QString &subFolder, QObject *parent)
    : QObject(parent), m_watcher(new QFileSystemWatcher(this)), m_settle(new QTimer(this))
{
    m_settle->setSingleShot(true);
    m_settle->setInterval(kSettleMs);
    for (const QString &folder : {dataFolder, subFolder}) {
        // A folder missing now is never watched.
        if (QFileInfo(folder).isDir())
            m_watcher->addPath(folder);
    }
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] { m_settle->start(); });
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, [this] { m_settle->start(); });
    connect(m_settle, &QTimer::timeout, this, [this] {
        rewatch();
        Q_EMIT changed();
    });
}

void MonthWatch::watchMonth(const QString &monthFile)
{
    // The same file again starts no new look.
    if (monthFile == m_monthFile)
        return;
    if (!m_monthFile.isEmpty())
        m_watcher->removePath(m_monthFile);
    m_monthFile = monthFile;
    rewatch();
    m_settle->start();
}

void MonthWatch::later()
{
    m_settle->start();
}

void MonthWatch::rewatch()
{
    // A file replaced by a rename is another file: the watch on the old one ended with it.
    if (!m_monthFile.isEmpty() && !m_watcher->files().contains(m_monthFile) && QFileInfo::exists(m_monthFile))
        m_watcher->addPath(m_monthFile);
}
