#include "common/RescueFile.h"

#include "common/FileIo.h"
#include "common/TextFile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace RescueFile {

namespace {

QString rescueFolder(const QString &appDataFolder)
{
    return appDataFolder + u"/rescue"_s;
}

QString untoldFolder(const QString &appDataFolder)
{
    return rescueFolder(appDataFolder) + u"/untold"_s;
}

// A file name holds at most 255 bytes: long page names are cut, never a character in half.
QString shortened(const QString &name, int maxBytes)
{
    QString cut = name;
    cut.replace(u'/', u'_');
    while (cut.toUtf8().size() > maxBytes) {
        cut.chop(1);
        if (!cut.isEmpty() && cut.back().isHighSurrogate())
            cut.chop(1);
    }
    return cut;
}

} // namespace

QString save(const QString &appDataFolder, const QString &name, const QStringList &lines, QString *error)
{
    const QString folder = rescueFolder(appDataFolder);
    if (!QDir().mkpath(untoldFolder(appDataFolder))) {
        if (error)
            *error = u"フォルダー %1 を作成できません"_s.arg(QDir::toNativeSeparators(folder));
        return QString();
    }
    const QString stem = shortened(name, 200) + u'_' + QDateTime::currentDateTime().toString(u"yyyyMMdd-HHmmss"_s);
    QString file = stem + u".txt"_s;
    for (int n = 2; QFileInfo::exists(folder + u'/' + file); ++n)
        file = stem + u'-' + QString::number(n) + u".txt"_s;
    const QString path = folder + u'/' + file;
    if (!TextFile::writeLines(path, lines, error))
        return QString();
    // The mark is only a name; if it cannot be made, the file is still there.
    FileIo::writeAll(untoldFolder(appDataFolder) + u'/' + file, QByteArray());
    return path;
}

QStringList takeUntold(const QString &appDataFolder)
{
    QDir untold(untoldFolder(appDataFolder));
    QStringList paths;
    const QFileInfoList marks = untold.entryInfoList(QDir::Files, QDir::Time | QDir::Reversed);
    for (const QFileInfo &mark : marks) {
        const QString path = rescueFolder(appDataFolder) + u'/' + mark.fileName();
        if (QFileInfo::exists(path))
            paths.append(path);
        QFile::remove(mark.filePath());
    }
    return paths;
}

QString notice(const QStringList &paths)
{
    QStringList shown;
    for (const QString &path : paths)
        shown.append(QDir::toNativeSeparators(path));
    return u"前回の終了時に保存できなかった内容を、次のファイルに保存しました。\n"_s + shown.join(u'\n');
}

} // namespace RescueFile
