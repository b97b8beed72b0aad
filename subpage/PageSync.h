#pragma once

#include "subpage/SubPageFile.h"

#include "common/FileWatch.h"
#include "common/TextMerge.h"

#include <QObject>

#include <optional>

// The editor's page file as a file-sync engine shares it with another computer: the file may change under the
// editor at any time, and the engine may leave conflict copies beside it. Watches the file, reads what it holds
// now and says what a save must do with it.
class PageSync : public QObject
{
    Q_OBJECT
public:
    enum class Action {
        WriteOurs,   // the file holds what the editor last read or wrote (or is gone, or no page): ours is written
        TakeTheirs,  // only the file changed: the editor shows it and writes nothing
        WriteMerged, // both changed: the merged page is written
    };
    struct Plan
    {
        Action action = Action::WriteOurs;
        SubPage page;            // what to write or to show
        bool conflicted = false; // both changed the same words differently: both stand, and the user is told
        SubPage onDisk;          // what the file held when merged: a version a conflict copy may grow out of
    };
    // base: the page as the file held it when last read or written; ours: the editor's page now; onDisk: the file's
    // page now, nothing when it is missing or cannot be read as a page.
    // trust: whether the file surely grew out of base (see TextMerge::Base).
    static Plan plan(const SubPage &base, const SubPage &ours, const std::optional<SubPage> &onDisk,
                     TextMerge::Base trust = TextMerge::Base::Common);
    // Whether a sync engine kept base as a conflict copy of the page at path: the file then grew beside it.
    bool baseKeptAsCopy(const SubPage &base) const;

    explicit PageSync(SubPageFile::Reader read = {}, QObject *parent = nullptr);

    // Watches the file at path and its folder (engines replace a file by renaming another over it); an empty path
    // stops watching.
    void watch(const QString &path);
    // The page the file holds now; nothing when it is missing or cannot be read as a page.
    std::optional<SubPage> onDisk() const;

Q_SIGNALS:
    // The file or its folder changed and has been quiet since; our own writes come here too.
    void changed();

private:
    SubPageFile::Reader m_read;
    QString m_path;
    FileWatch m_watch;
};
