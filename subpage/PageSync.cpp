/*
 * Decides what a save does with the watched page file and reads what that file holds now. plan
 * weighs three versions: base as last read or written, ours as edited, and onDisk as the file
 * holds it now. onDisk and baseKeptAsCopy both load through the reader given at construction.
 */
#include "subpage/PageSync.h"

#include "common/ConflictCopy.h"
#include "common/FileIo.h"
#include "subpage/PageMerge.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

PageSync::Plan PageSync::plan(const SubPage &base, const SubPage &ours, const std::optional<SubPage> &onDisk,
                              TextMerge::Base trust)
{
    // A file that vanished or cannot be read as a page: writing ours is what the editor always did.
    if (!onDisk || *onDisk == base)
        return {Action::WriteOurs, ours, false, {}};
    // When ours is unchanged, or already equals the file, the file's page is shown and nothing is
    // written.
    if (ours == base || ours == *onDisk)
        return {Action::TakeTheirs, *onDisk, false, *onDisk};
    // Both sides changed, so the three-way merge is written, and onDisk is kept for a later
    // conflict-copy merge.
    const PageMerge::Result merged = PageMerge::merge(base, ours, *onDisk, trust);
    return {Action::WriteMerged, merged.page, merged.conflicted, *onDisk};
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

bool PageSync::baseKeptAsCopy(const SubPage &base) const
{
    const QFileInfo file(m_path);
    for (const QString &copy : ConflictCopy::copiesOf(file.absolutePath(), file.fileName())) {
        if (SubPageFile::load(copy, nullptr, nullptr, m_read) == base)
            return true;
    }
    return false;
}

std::optional<SubPage> PageSync::onDisk() const
{
    if (m_path.isEmpty())
        return std::nullopt;
    return SubPageFile::load(m_path, nullptr, nullptr, m_read);
}
