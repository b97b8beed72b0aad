#include "subpage/SubPageStore.h"

#include "common/FileIo.h"
#include "subpagefiles/SubPageName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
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
    // Never copies and never replaces: a folder moves whole or not at all, and errno says why it did not.
    if (!m_move) {
        m_move = [](const QString &from, const QString &to) {
            if (::renameat2(AT_FDCWD, QFile::encodeName(from).constData(), AT_FDCWD, QFile::encodeName(to).constData(),
                            RENAME_NOREPLACE) == 0)
                return true;
            // A file system without that flag: Qt's rename refuses to replace as well.
            if (errno != EINVAL)
                return false;
            errno = 0;
            return QDir().rename(from, to);
        };
    }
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
        if (entryExists(step.source) && QFileInfo(step.target).fileName().toUtf8().size() > SubPageName::kFileNameBytes)
            return fail(u"名前が長すぎるため %1 を変更できません"_s.arg(shown(step.source)));
        if (entryExists(step.target))
            return fail(u"%1 がすでにあります"_s.arg(shown(step.target)));
    }

    // The system's reason, when the move left one.
    const auto because = [](int errorNumber) {
        return errorNumber ? u": "_s + FileIo::reason(errorNumber) : QString();
    };
    QList<const Step *> done;
    for (const Step &step : steps) {
        if (!entryExists(step.source))
            continue;
        errno = 0;
        if (m_move(step.source, step.target)) {
            done.append(&step);
            continue;
        }
        QString message = u"%1 を %2 に変更できません"_s.arg(shown(step.source), shown(step.target)) + because(errno);
        for (auto it = done.crbegin(); it != done.crend(); ++it) {
            errno = 0;
            if (!m_move((*it)->target, (*it)->source))
                message +=
                    u"\n%1 を %2 に戻せません"_s.arg(shown((*it)->target), shown((*it)->source)) + because(errno);
        }
        return fail(message);
    }
    return true;
}

QStringList SubPageStore::remove(const QString &name) const
{
    QStringList failures;
    const auto removeFile = [&failures](const QString &path) {
        if (::unlink(QFile::encodeName(path).constData()) != 0)
            failures.append(u"%1 を削除できません: %2"_s.arg(shown(path), FileIo::reason(errno)));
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
    if (::rmdir(QFile::encodeName(entry).constData()) != 0) {
        const int errorNumber = errno;
        const bool empty = folder.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        failures.append(empty ? u"フォルダ %1 を削除できません: %2"_s.arg(shown(entry), FileIo::reason(errorNumber))
                              : u"フォルダ %1 を削除できません（中にフォルダなどが残っています）"_s.arg(shown(entry)));
    }
    return failures;
}
