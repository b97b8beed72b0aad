/*
 * Finds the per-user runtime folder and makes sure it exists, is a real directory, belongs to this
 * user and is closed to everyone else.
 */
#include "platform/RuntimeFolder.h"
#include "common/FileIo.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

QString RuntimeFolder::path()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty())
        return runtime + u"/mirelo"_s;
    return u"/tmp/mirelo-%1"_s.arg(getuid());
}

bool RuntimeFolder::ensure(QString *error)
{
    const QByteArray folder = QFile::encodeName(path());
    // EEXIST is not an error: a folder made by an earlier run, or by anything else, is then
    // checked below.
    if (::mkdir(folder.constData(), 0700) != 0 && errno != EEXIST) {
        if (error)
            *error = u"フォルダー %1 を作成できません: %2"_s.arg(path(), FileIo::reason(errno));
        return false;
    }
    struct stat info
    {
    };
    // lstat: a symlink planted by someone else must not be followed.
    if (::lstat(folder.constData(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        if (error)
            *error = u"%1 はフォルダーではありません"_s.arg(path());
        return false;
    }
    // Any group or other permission bit refuses the folder; mode 0750, for example, fails this
    // test.
    if (info.st_uid != getuid() || (info.st_mode & 077) != 0) {
        if (error)
            *error =
                u"フォルダー %1 が他のユーザーのものか、他のユーザーに開かれているため使用できません"_s.arg(path());
        return false;
    }
    return true;
}
