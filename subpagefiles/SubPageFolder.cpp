/*
 * Lists the sub-page folder by name through one listing step that drops conflict copies and sync
 * temporary files. reread keeps a files-only reading in m_names, which namesOfDay and hasPageOn
 * scan by day prefix. find and freeTitle list the folder afresh on each call, so they also see
 * entries added since the last reread. A name belongs to a page when it starts with the day
 * pattern and ends with the title.
 */
#include "subpagefiles/SubPageFolder.h"

#include "common/ConflictCopy.h"
#include "common/DateText.h"

#include <QDir>

using namespace Qt::StringLiterals;

bool SubPageFolder::isSyncLeftover(const QString &name)
{
    // Hidden names (the engines' own temporary files, ours too) are never listed; Syncthing on Windows names its
    // temporary files "~syncthing~<name>.tmp".
    return ConflictCopy::isCopy(name) || (name.startsWith(u"~syncthing~"_s) && name.endsWith(u".tmp"_s));
}

QStringList SubPageFolder::list(Entries entries) const
{
    // QDir::Files alone is a plain enum value and the other branch is a flag set, so it is wrapped
    // in QDir::Filters to give both branches of the conditional the same type.
    const QDir::Filters filters =
        entries == Entries::Files ? QDir::Filters(QDir::Files) : QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot;
    // Sorted by name, so find returns the first match in that order.
    QStringList names = QDir(m_folder).entryList(filters, QDir::Name);
    names.removeIf(isSyncLeftover);
    return names;
}

void SubPageFolder::reread()
{
    // A snapshot: pages created or removed later show up in names(), namesOfDay and hasPageOn only
    // after the next reread.
    m_names = list(Entries::Files);
}

QStringList SubPageFolder::namesOfDay(const QString &dayPattern) const
{
    QStringList day;
    for (const QString &name : m_names) {
        if (name.startsWith(dayPattern))
            day.append(name);
    }
    return day;
}

bool SubPageFolder::hasPageOn(const QDate &date) const
{
    const QString prefix = DateText::dayPattern(date);
    for (const QString &name : m_names) {
        if (name.startsWith(prefix))
            return true;
    }
    return false;
}

bool SubPageFolder::isPageOf(const QString &name, const QString &dayPattern, const QString &title)
{
    // The length test keeps prefix and title from sharing characters: name "ab" starts with "ab"
    // and ends with "b", but 2 is less than 2 + 1, so it is no page of that title.
    return name.startsWith(dayPattern) && name.endsWith(title) && name.size() >= dayPattern.size() + title.size();
}

QString SubPageFolder::find(const QString &dayPattern, const QString &title) const
{
    const QStringList now = list(Entries::FilesAndFolders);
    for (const QString &name : now) {
        if (isPageOf(name, dayPattern, title))
            return name;
    }
    return QString();
}

QString SubPageFolder::freeTitle(const QString &dayPattern) const
{
    const QStringList now = list(Entries::Files);
    const auto taken = [&](const QString &title) {
        for (const QString &name : now) {
            if (isPageOf(name, dayPattern, title))
                return true;
        }
        return false;
    };
    QString title = u"サブページ"_s;
    // Because matching is by suffix, a page titled "Xサブページ" also takes "サブページ", and the count then
    // goes on to サブページ(1).
    for (int n = 1; taken(title); ++n)
        title = u"サブページ(%1)"_s.arg(n);
    return title;
}
