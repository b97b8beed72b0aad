/*
 * Mounts a tmpfs of the given size over a temporary directory when running as root, and records
 * why otherwise; the destructor unmounts it. fill and free create and remove one filler file
 * inside the mount.
 */
#include "SmallDisk.h"

#include <QFile>
#include <QProcess>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QString kFiller = u"/.filler"_s;

} // namespace

SmallDisk::SmallDisk(int kilobytes)
{
    // Without root no mount is tried and m_mounted stays false.
    if (::geteuid() != 0) {
        m_whyNot = u"mounting a small file system needs root"_s;
        return;
    }
    QProcess mount;
    mount.start(u"mount"_s, {u"-t"_s, u"tmpfs"_s, u"-o"_s, u"size=%1k"_s.arg(kilobytes), u"tmpfs"_s, m_dir.path()});
    // A mount that takes longer than 10 s counts as failed.
    m_mounted = mount.waitForFinished(10000) && mount.exitStatus() == QProcess::NormalExit && mount.exitCode() == 0;
    if (!m_mounted)
        m_whyNot = u"mount failed: "_s + QString::fromLocal8Bit(mount.readAllStandardError());
}

SmallDisk::~SmallDisk()
{
    // Lazy unmount detaches even with files still open, so the directory can be removed after the
    // destructor body.
    if (m_mounted)
        QProcess::execute(u"umount"_s, {u"-l"_s, m_dir.path()});
}

void SmallDisk::fill() const
{
    QFile filler(path() + kFiller);
    // Append lets a second fill continue the same file. Unbuffered sends each write to the file
    // system, so the first short write ends the loop.
    if (!filler.open(QIODevice::Append | QIODevice::Unbuffered))
        return;
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size()) {
    }
    // Single bytes take the last partial page.
    while (filler.write("x", 1) == 1) {
    }
}

void SmallDisk::free() const
{
    QFile::remove(path() + kFiller);
}
