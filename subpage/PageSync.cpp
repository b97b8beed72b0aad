#include "subpage/PageSync.h"

#include "common/FileIo.h"
#include "subpage/PageMerge.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

PageSync::Plan PageSync::plan(const SubPage &base, const SubPage &ours, const std::optional<SubPage> &onDisk)
{
    // A file that vanished or cannot be read as a page: writing ours is what the editor always did.
    if (!onDisk || *onDisk == base)
        return {Action::WriteOurs, ours};
    if (ours == base || ours == *onDisk)
        return {Action::TakeTheirs, *onDisk};
    return {Action::WriteMerged, PageMerge::merge(base, ours, *onDisk).page};
}

PageSync::PageSync(SubPageFile::Reader read, QObject *parent) : QObject(parent), m_read(std::move(read))
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    connect(&m_settle, &QTimer::timeout, this, &PageSync::changed);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &PageSync::touched);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &PageSync::touched);
}

void PageSync::watch(const QString &path)
{
    if (!m_watcher.files().isEmpty())
        m_watcher.removePaths(m_watcher.files());
    if (!m_watcher.directories().isEmpty())
        m_watcher.removePaths(m_watcher.directories());
    m_settle.stop();
    m_path = path;
    if (m_path.isEmpty())
        return;
    const QString folder = QFileInfo(m_path).absolutePath();
    if (QFileInfo(folder).isDir())
        m_watcher.addPath(folder);
    if (QFileInfo::exists(m_path))
        m_watcher.addPath(m_path);
}

void PageSync::touched()
{
    if (m_path.isEmpty())
        return;
    // A file replaced by a rename is a new file: the watch on the old one has ended.
    if (!m_watcher.files().contains(m_path) && QFileInfo::exists(m_path))
        m_watcher.addPath(m_path);
    m_settle.start();
}

std::optional<SubPage> PageSync::onDisk() const
{
    if (m_path.isEmpty())
        return std::nullopt;
    return SubPageFile::load(m_path, nullptr, nullptr, m_read);
}
