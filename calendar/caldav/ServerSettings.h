#pragma once

#include <QString>

// The server's calendar addresses and the user, in a small file of their own beside tavo.ini ("caldav.ini" in the
// configuration folder): the Windows version's tavo.ini keeps its layout, and the account stays with this computer
// like the record of what it published. The password is in the desktop's keyring, never here.
struct ServerSettings
{
    QString scheduleUrl; // empty: no server
    QString diaryUrl;    // empty: the diary is not sent
    QString user;

    bool operator==(const ServerSettings &) const = default;

    static QString path(const QString &appDataFolder);
    // A missing file gives no server; false with *error when it is there and cannot be read.
    static bool read(const QString &file, ServerSettings &settings, QString *error = nullptr);
    bool write(const QString &file, QString *error = nullptr) const;
};
