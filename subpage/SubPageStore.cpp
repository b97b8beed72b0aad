#include "subpage/SubPageStore.h"

#include "subpage/SubPageName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// A dangling link is still an entry that a rename would have to replace.
bool entryExists(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

SubPageStore::SubPageStore(QString subFolder, QString albumFolder, Move move)
    : m_subFolder(std::move(subFolder)), m_albumFolder(std::move(albumFolder)), m_move(std::move(move))
{
    // QDir::rename never copies and never replaces: a folder moves whole or not at all.
    if (!m_move)
        m_move = [](const QString &from, const QString &to) { return QDir().rename(from, to); };
}

QString SubPageStore::pageFile(const QString &name) const
{
    return m_subFolder + u'/' + name;
}

QString SubPageStore::albumFile(const QString &name) const
{
    return m_albumFolder + u'/' + name;
}

QString SubPageStore::albumEntry(const QString &name) const
{
    return m_albumFolder + u'/' + name + u".files"_s;
}

bool SubPageStore::rename(const QString &from, const QString &to, QString *error) const
{
    const auto fail = [error](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    QString reason;
    if (!SubPageName::isSafe(to, &reason))
        return fail(reason);
    if (from == to)
        return true;

    struct Step
    {
        QString source;
        QString target;
    };
    // The page file first: when it cannot move, nothing else has.
    const Step steps[] = {
        {pageFile(from), pageFile(to)},
        {albumFile(from), albumFile(to)},
        {albumEntry(from), albumEntry(to)},
    };
    // Every target, also one whose source is missing: a page must not take over stale album data of the new name.
    for (const Step &step : steps) {
        // The album folder's name is six bytes longer than the page's.
        if (entryExists(step.source) && QFileInfo(step.target).fileName().toUtf8().size() > SubPageName::kMaxBytes)
            return fail(u"名前が長すぎるため %1 を変更できません"_s.arg(shown(step.source)));
        if (entryExists(step.target))
            return fail(u"%1 がすでにあります"_s.arg(shown(step.target)));
    }

    QList<const Step *> done;
    for (const Step &step : steps) {
        if (!entryExists(step.source))
            continue;
        if (m_move(step.source, step.target)) {
            done.append(&step);
            continue;
        }
        QString message = u"%1 を %2 に変更できません"_s.arg(shown(step.source), shown(step.target));
        for (auto it = done.crbegin(); it != done.crend(); ++it) {
            if (!m_move((*it)->target, (*it)->source))
                message += u"\n%1 を %2 に戻せません"_s.arg(shown((*it)->target), shown((*it)->source));
        }
        return fail(message);
    }
    return true;
}

QStringList SubPageStore::remove(const QString &name) const
{
    QStringList failures;
    const auto removeFile = [&failures](const QString &path) {
        QFile file(path);
        if (!file.remove())
            failures.append(u"%1 を削除できません: %2"_s.arg(shown(path), file.errorString()));
    };

    for (const QString &path : {pageFile(name), albumFile(name)}) {
        if (entryExists(path))
            removeFile(path);
    }

    const QString entry = albumEntry(name);
    const QFileInfo entryInfo(entry);
    if (!entryInfo.isDir() || entryInfo.isSymLink()) {
        // The album keeps a folder here; anything else of that name goes like a file.
        if (entryExists(entry))
            removeFile(entry);
        return failures;
    }
    QDir folder(entry);
    // Hidden files are the album's too; links are removed, not followed.
    const QFileInfoList files = folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &file : files)
        removeFile(file.filePath());
    if (!QDir().rmdir(entry)) {
        const bool empty = folder.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        failures.append(empty ? u"フォルダ %1 を削除できません"_s.arg(shown(entry))
                              : u"フォルダ %1 を削除できません（中にフォルダなどが残っています）"_s.arg(shown(entry)));
    }
    return failures;
}
