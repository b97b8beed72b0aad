#include "subpage/PageSync.h"

#include "common/FileIo.h"
#include "subpage/PageMerge.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <unistd.h>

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

bool PageSync::putAside(const QString &copy, const QString &bakFolder, QString *error)
{
    const auto fail = [error](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    if (!QDir().mkpath(bakFolder))
        return fail(u"フォルダ %1 を作成できません"_s.arg(QDir::toNativeSeparators(bakFolder)));
    const QString name = QFileInfo(copy).fileName();
    QString target = bakFolder + u'/' + name;
    for (int n = 2; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++n)
        target = bakFolder + u'/' + name + u'-' + QString::number(n);
    if (std::rename(QFile::encodeName(copy).constData(), QFile::encodeName(target).constData()) == 0)
        return true;
    const int why = errno;
    // Another file system: a whole copy first, and the original goes only once the copy is on the disk.
    if (why == EXDEV) {
        if (!FileIo::copy(copy, target, SubPageFile::kMaxBytes, error))
            return false;
        if (::unlink(QFile::encodeName(copy).constData()) == 0)
            return true;
        return fail(u"ファイル %1 を削除できません: %2"_s.arg(QDir::toNativeSeparators(copy), FileIo::reason(errno)));
    }
    return fail(u"ファイル %1 を %2 に移動できません: %3"_s.arg(QDir::toNativeSeparators(copy),
                                                                QDir::toNativeSeparators(target), FileIo::reason(why)));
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
