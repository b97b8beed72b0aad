#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <atomic>

// One answer of the server.
struct DavAnswer
{
    int status = 0;  // the HTTP status; 0 when no answer came
    QString error;   // the network's reason when no answer came
    QByteArray etag; // of a PUT's new version, when the server names it
    QByteArray body;
    bool ok() const { return status >= 200 && status < 300; }
};

using DavHeaders = QList<QPair<QByteArray, QByteArray>>;

// Sends one request at a time and waits for its answer on the calling thread, within a time limit, cut short when
// the stop flag is raised. It lives in the network module (NetModule.h).
class DavTransport
{
public:
    virtual ~DavTransport() = default;
    virtual DavAnswer send(const QByteArray &verb, const QUrl &url, const QByteArray &body,
                           const DavHeaders &headers) = 0;
};
