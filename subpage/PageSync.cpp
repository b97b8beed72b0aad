#include "subpage/PageSync.h"

#include "common/FileIo.h"
#include "subpage/PageMerge.h"

using namespace Qt::StringLiterals;

PageSync::Plan PageSync::plan(const SubPage &base, const SubPage &ours, const std::optional<SubPage> &onDisk)
{
    // A file that vanished or cannot be read as a page: writing ours is what the editor always did.
    if (!onDisk || *onDisk == base)
        return {Action::WriteOurs, ours};
    if (ours == base || ours == *onDisk)
        return {Action::TakeTheirs, *onDisk};
    const PageMerge::Result merged = PageMerge::merge(base, ours, *onDisk);
    return {Action::WriteMerged, merged.page, merged.conflicted};
}

PageSync::PageSync(SubPageFile::Reader read, QObject *parent) : QObject(parent), m_read(std::move(read))
{
    connect(&m_watch, &FileWatch::changed, this, &PageSync::changed);
}

void PageSync::watch(const QString &path)
{
    m_path = path;
    m_watch.watchFile(path);
}

std::optional<SubPage> PageSync::onDisk() const
{
    if (m_path.isEmpty())
        return std::nullopt;
    return SubPageFile::load(m_path, nullptr, nullptr, m_read);
}
