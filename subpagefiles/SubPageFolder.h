#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// The calendar's view of the sub-page folder: which pages a day has, the page a link names, a free title for a new
// page. The files belong to the editors; the calendar only lists their names.
class SubPageFolder
{
public:
    explicit SubPageFolder(QString folder = {}) : m_folder(std::move(folder)) {}

    // Reads the page names once; the grid's marks and the day's list use this reading.
    void reread();
    const QStringList &names() const { return m_names; }
    QStringList namesOfDay(const QString &dayPattern) const;
    bool hasPageOn(const QDate &date) const;

    // The first page of the day whose name ends in the title, as the folder holds it now; empty when none.
    QString find(const QString &dayPattern, const QString &title) const;
    // サブページ, then サブページ(1), サブページ(2) …: the first title no page of the day has.
    QString freeTitle(const QString &dayPattern) const;

private:
    // What a listing counts as a page: a link in a note finds folders too, the list and a new title see only files.
    enum class Entries { Files, FilesAndFolders };

    // A conflict copy or a temporary file a file-sync engine left in the folder: no page of its own.
    static bool isSyncLeftover(const QString &name);
    // The folder's entries by name, without sync leftovers: the one way the folder is read.
    QStringList list(Entries entries) const;
    static bool isPageOf(const QString &name, const QString &dayPattern, const QString &title);

    QString m_folder;
    QStringList m_names;
};
