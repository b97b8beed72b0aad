#pragma once

#include <QString>

// Where all data lives, worked out from the program folder and the user's folders.
// The home folder plays the part of the program's drive root: it holds the optional
// pointer file "ompath.txt" that names another data root.
struct DataLocations
{
    QString programFolder;
    QString driveRoot;     // home folder with a trailing "/"
    QString pointerFile;   // driveRoot + "ompath.txt"
    QString dataRoot;      // from the pointer file when it names an existing folder, else driveRoot
    QString dataFolder;    // dataRoot + "Mirelo_Data"
    QString appDataFolder; // config folder + "/" + last segment of the program folder
    QString startupFolder; // config folder + "/autostart"

    QString bakFolder() const;
    QString settingsFolder() const;
    QString subFolder() const;

    static DataLocations resolve(const QString &programFolder, const QString &home, const QString &config);

    // Create what is missing, silently; false when a folder could not be made.
    bool createDataFolders() const;
    bool createAppDataFolder() const;
    // Removes the temporary files that saves cut short by a kill left in the folders we write (they hold whole
    // notes). Only leftovers older than a minute go: an editor running beside us may be saving into one right now.
    void removeSaveLeftovers() const;
};
