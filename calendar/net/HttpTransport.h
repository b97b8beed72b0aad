#pragma once

#include "calendar/caldav/DavTransport.h"

#include <memory>

class QNetworkAccessManager;

// The server's requests through Qt Network, with the account's user and password offered once per request.
class HttpTransport : public DavTransport
{
public:
    HttpTransport(const QString &user, const QString &password, const std::atomic<bool> &stop);
    ~HttpTransport() override;

    DavAnswer send(const QByteArray &verb, const QUrl &url, const QByteArray &body, const DavHeaders &headers) override;

private:
    QString m_user;
    QString m_password;
    const std::atomic<bool> &m_stop;
    std::unique_ptr<QNetworkAccessManager> m_network;
};
