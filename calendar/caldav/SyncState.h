#pragma once

#include "calendar/caldav/DayEvent.h"

#include <QByteArray>
#include <QMap>
#include <QSet>
#include <QString>

// What this computer last published to the server and took from it. It lives in the configuration folder, never
// in the synced data folder: two computers on one folder each know their own uploads, and a sync engine never has
// to choose between two versions of it.
struct SyncState
{
    struct Item
    {
        QString href;    // the path on the server
        QByteArray etag; // of the version that holds `published`; empty when the upload's answer named none
        DayEvent::Published published; // what the server holds of this day, as taken here: the merge base
        // An upload was started and its answer not yet seen: a version holding this is our own, not the phone's.
        bool publishing = false;
        DayEvent::Content sending;
        QString sendingStored;
    };
    struct Foreign
    {
        QByteArray etag;
        QString uid;
    };

    QString scheduleCollection; // the addresses the items belong to; another address starts afresh
    QString diaryCollection;
    QMap<QString, Item> items;      // by UID
    QMap<QString, Foreign> foreign; // events the phone made, by path
    QSet<QString> taken;            // UIDs of the phone's events already added to the notes
    QString lastSync;               // ISO time of the last pass that went through

    static QString path(const QString &appDataFolder);
    // A missing file is an empty state; a damaged one too (the next pass compares with the server again).
    static SyncState load(const QString &file);
    bool save(const QString &file, QString *error) const;
};
