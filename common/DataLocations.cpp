/*
 * Works out every data path from the program folder, the home folder and the config folder.
 * resolve() fills all the fields at once. The folder getters and the create and cleanup methods
 * then read dataFolder and appDataFolder from it, so they need a resolved object. The pointer file
 * in the home folder may move the data root somewhere else.
 */
#include "common/DataLocations.h"

#include "common/FileIo.h"
#include "common/TextFields.h"
#include "common/TextFile.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

QString withSlash(const QString &folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

} // namespace

QString DataLocations::bakFolder() const
{
    return dataFolder + u"/Bak"_s;
}

QString DataLocations::settingsFolder() const
{
    return dataFolder + u"/Settings"_s;
}

QString DataLocations::subFolder() const
{
    return dataFolder + u"/Sub"_s;
}

DataLocations DataLocations::resolve(const QString &programFolder, const QString &home, const QString &config)
{
    DataLocations l;
    l.programFolder = programFolder;
    l.driveRoot = withSlash(home);
    l.pointerFile = l.driveRoot + u"ompath.txt"_s;
    l.dataRoot = l.driveRoot;
    if (QFileInfo::exists(l.pointerFile)) {
        // A pointer is one short line; anything larger is no pointer file.
        const auto line = TextFile::readFirstLine(l.pointerFile, qint64{64} * 1024);
        if (line) {
            // The field is a prefix, used as it stands: it is expected to end with "/".
            QString field = TextFields::firstField(*line);
            // A relative field is taken from the home folder: "notes/" under "/home/u/" becomes
            // "/home/u/notes/".
            if (!field.isEmpty() && QDir::isRelativePath(field))
                field = l.driveRoot + field;
            if (!field.isEmpty() && QFileInfo(field).isDir())
                l.dataRoot = field;
        }
    }
    l.dataFolder = l.dataRoot + u"Mirelo_Data"_s;

    const qsizetype slash = programFolder.lastIndexOf(u'/');
    // The last segment keeps its leading slash: "/opt/app" gives "/app", and a bare "app" also
    // gives "/app", so appDataFolder is config + "/app".
    const QString lastSegment = slash < 0 ? u"/"_s + programFolder : programFolder.mid(slash);
    l.appDataFolder = config + lastSegment;
    l.startupFolder = config + u"/autostart"_s;
    return l;
}

bool DataLocations::createDataFolders() const
{
    QDir dir;
    bool ok = dir.mkpath(dataFolder);
    // mkpath runs before the && so every folder is still tried after one fails.
    for (const QString &folder : {bakFolder(), settingsFolder(), subFolder()})
        ok = dir.mkpath(folder) && ok;
    return ok;
}

bool DataLocations::createAppDataFolder() const
{
    return QDir().mkpath(appDataFolder);
}

void DataLocations::removeSaveLeftovers() const
{
    for (const QString &folder : {dataFolder, bakFolder(), settingsFolder(), subFolder(), appDataFolder})
        FileIo::removeLeftovers(folder);
}
