#pragma once

#include "calendar/caldav/DavTransport.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <atomic>
#include <memory>

// The few WebDAV and CalDAV requests a calendar collection needs, each waited for on the calling thread (the sync's
// own, never the window's) within a time limit, and cut short when the stop flag is raised.
class DavClient
{
public:
    DavClient(const QString &user, const QString &password, const std::atomic<bool> &stop);
    ~DavClient();

    using Answer = DavAnswer;

    struct Resource
    {
        QByteArray etag;
        QByteArray data; // the calendar object, when asked for
    };
    struct Listing
    {
        Answer answer;
        bool isCalendar = false;         // the collection itself is a calendar
        QString name;                    // its display name
        QMap<QString, Resource> members; // by path
    };

    // PROPFIND: the collection (depth 0) or its members' ETags as well (depth 1).
    Listing list(const QUrl &collection, int depth);
    // calendar-multiget: the members' objects and ETags, by path.
    Listing fetch(const QUrl &collection, const QStringList &paths);
    // A conditional PUT: ifMatch the version it replaces, or empty for a new member (If-None-Match: *).
    Answer put(const QUrl &url, const QByteArray &object, const QByteArray &ifMatch);
    // A conditional DELETE of the version named.
    Answer remove(const QUrl &url, const QByteArray &ifMatch);

    // The address of a path on the collection's server.
    static QUrl urlOf(const QUrl &collection, const QString &path);
    // A path as the members are listed by: decoded, so the server's spelling of '@' does not matter.
    static QString pathOf(const QUrl &url);

private:
    Answer send(const QByteArray &verb, const QUrl &url, const QByteArray &body, const DavHeaders &headers);
    Listing parse(const Answer &answer, const QUrl &collection);

    std::unique_ptr<DavTransport> m_transport; // none when the network module cannot be loaded
    QString m_loadError;
};
