/*
 * Writes text that could not reach its own file into a rescue folder, trying the places in turn.
 * An empty mark file under rescue/untold records that the next start must tell the user. prepare
 * sets the other places and the reserve; without it only the configuration folder is tried. save
 * tries the configuration folder, tries it again after deleting the reserve, then tries the other
 * places. saveOrLog adds the session log and a .lost mark when nothing held the text. takeUntold
 * collects and deletes the marks, and notice words the message. The places and the lost flag live
 * here until reset.
 */
#include "common/RescueFile.h"

#include "common/FileIo.h"
#include "common/SessionLog.h"
#include "common/TextFile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace RescueFile {

namespace {

// Empty until prepare runs and again after reset.
QStringList otherPlaces;
QString runtimePlace;
bool lost = false;

const QString kLostSuffix = u".lost"_s;

QString rescueFolder(const QString &place)
{
    return place + u"/rescue"_s;
}

QString untoldFolder(const QString &place)
{
    return rescueFolder(place) + u"/untold"_s;
}

QString reservePath(const QString &appDataFolder)
{
    return appDataFolder + u"/.rescue-reserve"_s;
}

// A file name holds at most 255 bytes: long page names are cut, never a character in half.
QString shortened(const QString &name, int maxBytes)
{
    QString cut = name;
    cut.replace(u'/', u'_');
    // Sizes are counted in UTF-8 bytes. When a chop leaves a high surrogate at the end, it goes
    // too, so a surrogate pair is never split. The '/' replacement keeps the name inside the
    // folder.
    while (cut.toUtf8().size() > maxBytes) {
        cut.chop(1);
        if (!cut.isEmpty() && cut.back().isHighSurrogate())
            cut.chop(1);
    }
    return cut;
}

QString freeName(const QString &folder, const QString &name, const QString &suffix)
{
    // The 200-byte stem leaves room for the time stamp, a counter and the suffix. A second rescue
    // of one name within the same second gets "-2", then "-3".
    const QString stem = shortened(name, 200) + u'_' + QDateTime::currentDateTime().toString(u"yyyyMMdd-HHmmss"_s);
    QString file = stem + suffix;
    for (int n = 2; QFileInfo::exists(folder + u'/' + file); ++n)
        file = stem + u'-' + QString::number(n) + suffix;
    return file;
}

QString saveIn(const QString &place, const QString &name, const QStringList &lines, QString *error)
{
    const QString folder = rescueFolder(place);
    // mkpath creates parent folders too, so this also makes the rescue folder itself.
    if (!QDir().mkpath(untoldFolder(place))) {
        if (error)
            *error = u"フォルダー %1 を作成できません"_s.arg(QDir::toNativeSeparators(folder));
        return QString();
    }
    const QString file = freeName(folder, name, u".txt"_s);
    QString path = folder + u'/' + file;
    if (!TextFile::writeLines(path, lines, error))
        return QString();
    // The mark is only a name and takes no room; if it cannot be made, the file is still there.
    FileIo::writeAll(untoldFolder(place) + u'/' + file, QByteArray());
    return path;
}

QStringList places(const QString &appDataFolder)
{
    // The configuration folder comes first. Empty places and repeats are dropped, so a data folder
    // equal to it is not tried twice.
    QStringList all{appDataFolder};
    for (const QString &place : std::as_const(otherPlaces)) {
        if (!place.isEmpty() && !all.contains(place))
            all.append(place);
    }
    return all;
}

} // namespace

void prepare(const QString &appDataFolder, const QString &dataFolder, const QString &runtimeFolder)
{
    otherPlaces = {dataFolder, runtimeFolder};
    runtimePlace = runtimeFolder;
    const QString reserve = reservePath(appDataFolder);
    // A missing reserve has size 0, so it is rewritten, as is one of any other wrong size.
    if (QFileInfo(reserve).size() == kReserveBytes)
        return;
    // Written out, not left sparse: the blocks must really be taken to be given back.
    FileIo::writeAll(reserve, QByteArray(kReserveBytes, '\0'));
}

QString save(const QString &appDataFolder, const QString &name, const QStringList &lines, QString *error)
{
    QString path = saveIn(appDataFolder, name, lines, error);
    // A full disk: the reserve makes room for the rescue.
    if (path.isEmpty() && QFile::remove(reservePath(appDataFolder)))
        path = saveIn(appDataFolder, name, lines, error);
    const QStringList all = places(appDataFolder);
    // Index 0 is the configuration folder, which was already tried. Passing nullptr leaves *error
    // holding the configuration folder's reason.
    for (qsizetype i = 1; path.isEmpty() && i < all.size(); ++i)
        path = saveIn(all[i], name, lines, nullptr);
    return path;
}

QString saveOrLog(const QString &appDataFolder, const QString &name, const QStringList &lines)
{
    QString path = save(appDataFolder, name, lines);
    // The runtime folder goes with the session: the text is kept in the log as well.
    const bool onlyInMemory = !path.isEmpty() && !runtimePlace.isEmpty() && path.startsWith(runtimePlace + u'/');
    if (!path.isEmpty() && !onlyInMemory)
        return path;
    lost = true;
    const QString heading =
        path.isEmpty() ? u"Mirelo: 「%1」の内容をどこにも保存できませんでした。以下がその内容です。"_s.arg(name)
                       : u"Mirelo: 「%1」の内容は %2 にだけ保存されました。以下がその内容です。"_s.arg(name, path);
    SessionLog::write(heading, lines);
    // A saved rescue already has its .txt mark from saveIn. The loop stops at the first place that
    // takes the .lost mark.
    if (path.isEmpty()) {
        // An empty mark takes no room, so it may still be made on a full disk: the next start tells.
        for (const QString &place : places(appDataFolder)) {
            if (QDir().mkpath(untoldFolder(place)) &&
                FileIo::writeAll(untoldFolder(place) + u'/' + freeName(untoldFolder(place), name, kLostSuffix),
                                 QByteArray()))
                break;
        }
    }
    return path;
}

bool anyLost()
{
    return lost;
}

QStringList takeUntold(const QString &appDataFolder)
{
    QList<QFileInfo> marks;
    for (const QString &place : places(appDataFolder))
        marks += QDir(untoldFolder(place)).entryInfoList(QDir::Files);
    // Marks from every place are sorted together by their own modification time.
    std::sort(marks.begin(), marks.end(),
              [](const QFileInfo &a, const QFileInfo &b) { return a.lastModified() < b.lastModified(); });
    QStringList paths;
    for (const QFileInfo &mark : std::as_const(marks)) {
        // Removing "/untold" gives the rescue folder. A .txt mark whose rescue is gone is dropped.
        // A .lost mark has no file but is still kept. Each mark is deleted either way, so it is
        // told only once.
        const QString path =
            mark.dir().absolutePath().chopped(QStringLiteral("/untold").size()) + u'/' + mark.fileName();
        if (mark.fileName().endsWith(kLostSuffix) || QFileInfo::exists(path))
            paths.append(path);
        QFile::remove(mark.filePath());
    }
    return paths;
}

QString notice(const QStringList &paths)
{
    QStringList shown;
    QStringList logged;
    for (const QString &path : paths) {
        // The file name without ".lost" is the page name with its time stamp.
        if (path.endsWith(kLostSuffix))
            logged.append(QFileInfo(path).fileName().chopped(kLostSuffix.size()));
        else
            shown.append(QDir::toNativeSeparators(path));
    }
    QStringList parts;
    if (!shown.isEmpty())
        parts.append(u"前回の終了時に保存できなかった内容を、次のファイルに保存しました。\n"_s + shown.join(u'\n'));
    if (!logged.isEmpty())
        parts.append(u"前回の終了時に、次の内容はディスクに保存できませんでした。内容はシステムのログ（journalctl で"
                     u"表示できます）に書き出しました。\n"_s +
                     logged.join(u'\n'));
    // An empty list gives an empty text. When both kinds are present, a blank line separates them.
    return parts.join(u"\n\n"_s);
}

void reset()
{
    otherPlaces.clear();
    runtimePlace.clear();
    lost = false;
}

} // namespace RescueFile
