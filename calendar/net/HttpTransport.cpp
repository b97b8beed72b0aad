/*
 * Sends one CalDAV request at a time and blocks until it is done: send runs a local event loop
 * until the reply finishes, then copies the status, ETag and body into a DavAnswer. The
 * authenticationRequired handler offers the user and password at most once per reply. While send
 * waits, a timer checks the shared stop flag and aborts the transfer once the flag is set.
 */
#include "calendar/net/HttpTransport.h"

#include <QAuthenticator>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

namespace {

// A server that says nothing for this long is taken as gone; the next pass tries again.
constexpr int kTransferTimeoutMs = 30000;
// How often send checks the stop flag while it waits.
constexpr int kStopLookMs = 100;

} // namespace

HttpTransport::HttpTransport(const QString &user, const QString &password, const std::atomic<bool> &stop)
    : m_user(user), m_password(password), m_stop(stop), m_network(std::make_unique<QNetworkAccessManager>())
{
    m_network->setAutoDeleteReplies(true);
    QObject::connect(m_network.get(), &QNetworkAccessManager::authenticationRequired, m_network.get(),
                     [this](QNetworkReply *reply, QAuthenticator *auth) {
                         // Offered once per request: a refused password ends the request with 401.
                         if (reply->property("mireloAsked").toBool())
                             return;
                         reply->setProperty("mireloAsked", true);
                         auth->setUser(m_user);
                         auth->setPassword(m_password);
                     });
}

HttpTransport::~HttpTransport() = default;

DavAnswer HttpTransport::send(const QByteArray &verb, const QUrl &url, const QByteArray &body,
                              const DavHeaders &headers)
{
    DavAnswer answer;
    // If stop is already set, no request goes out and a default-constructed answer is returned.
    if (m_stop.load())
        return answer;
    QNetworkRequest request(url);
    request.setTransferTimeout(kTransferTimeoutMs);
    // AlwaysNetwork bypasses any cache, so the ETags and bodies come from the server.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    QNetworkReply *reply = m_network->sendCustomRequest(request, verb, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The program's end does not wait for a slow server.
    QTimer stopLook;
    QObject::connect(&stopLook, &QTimer::timeout, &loop, [&] {
        if (m_stop.load())
            reply->abort();
    });
    stopLook.start(kStopLookMs);
    // If the reply has already finished, exec is skipped, so the loop cannot wait for a finished
    // signal that has already passed.
    if (!reply->isFinished())
        loop.exec();
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Status 0 means no HTTP answer arrived, for example after an abort, a timeout or a network
    // error. Only then is error filled in.
    if (answer.status == 0)
        answer.error = reply->errorString();
    answer.etag = reply->rawHeader("ETag");
    answer.body = reply->readAll();
    return answer;
}
