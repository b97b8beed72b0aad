/*
 * Speaks WebDAV and CalDAV to a calendar collection by building XML request bodies and headers and
 * reading 207 multistatus answers. Every request goes through send, which hands it to the
 * transport made by the network module, or, when the module could not be loaded, returns an answer
 * with status 0 and the load error. list and fetch pass the answer to parse, which sorts the
 * responses into the collection's own properties and its members by decoded path. put and remove
 * are conditional on the ETag given.
 */
#include "calendar/caldav/DavClient.h"

#include "calendar/caldav/NetModule.h"

#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace {

// Elements are matched by these namespace URIs, never by prefix, so whatever prefixes a server
// chooses work.
const QString kDav = u"DAV:"_s;
const QString kCalDav = u"urn:ietf:params:xml:ns:caldav"_s;

const QByteArray kXml = QByteArrayLiteral("application/xml; charset=utf-8");

// Asks for the ETag and data of each path; paths are percent-encoded but keep '/', '@' and ':', so
// "/cal/a b.ics" is sent as "/cal/a%20b.ics". An empty list gives a multiget with no hrefs.
QByteArray multigetBody(const QStringList &paths)
{
    QByteArray body = "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                      "<c:calendar-multiget xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\">"
                      "<d:prop><d:getetag/><c:calendar-data/></d:prop>";
    for (const QString &path : paths)
        body += "<d:href>" + QUrl::toPercentEncoding(path, "/@:") + "</d:href>";
    return body + "</c:calendar-multiget>";
}

} // namespace

// The transport is made only when the module's parts load; otherwise parts fills m_loadError and
// m_transport stays empty.
DavClient::DavClient(const QString &user, const QString &password, const std::atomic<bool> &stop)
{
    if (const NetParts *parts = NetModule::parts(&m_loadError))
        m_transport.reset(parts->transport(user, password, stop));
}

DavClient::~DavClient() = default;

// Only the path is replaced: scheme, host, port and user stay those of the collection.
QUrl DavClient::urlOf(const QUrl &collection, const QString &path)
{
    QUrl url = collection;
    url.setPath(path);
    return url;
}

// Fully decoded, so "%40" and "@" give the same path and keys from parse and from this function
// compare equal.
QString DavClient::pathOf(const QUrl &url)
{
    return url.path(QUrl::FullyDecoded);
}

DavClient::Answer DavClient::send(const QByteArray &verb, const QUrl &url, const QByteArray &body,
                                  const DavHeaders &headers)
{
    if (m_transport)
        return m_transport->send(verb, url, body, headers);
    // Without the module no request goes out: the pass ends as if the server could not be reached, with the reason.
    Answer answer;
    answer.error = m_loadError;
    return answer;
}

DavClient::Listing DavClient::list(const QUrl &collection, int depth)
{
    const QByteArray body = "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                            "<d:propfind xmlns:d=\"DAV:\"><d:prop><d:resourcetype/><d:displayname/><d:getetag/>"
                            "</d:prop></d:propfind>";
    return parse(send("PROPFIND", collection, body, {{"Depth", QByteArray::number(depth)}, {"Content-Type", kXml}}),
                 collection);
}

DavClient::Listing DavClient::fetch(const QUrl &collection, const QStringList &paths)
{
    return parse(send("REPORT", collection, multigetBody(paths), {{"Depth", "1"}, {"Content-Type", kXml}}), collection);
}

DavClient::Answer DavClient::put(const QUrl &url, const QByteArray &object, const QByteArray &ifMatch)
{
    DavHeaders headers{{"Content-Type", "text/calendar; charset=utf-8"}};
    // With If-None-Match: * the PUT only succeeds when nothing exists at url yet.
    if (ifMatch.isEmpty())
        headers.append(qMakePair(QByteArray("If-None-Match"), QByteArray("*")));
    else
        headers.append(qMakePair(QByteArray("If-Match"), ifMatch));
    return send("PUT", url, object, headers);
}

DavClient::Answer DavClient::remove(const QUrl &url, const QByteArray &ifMatch)
{
    return send("DELETE", url, QByteArray(), {{"If-Match", ifMatch}});
}

DavClient::Listing DavClient::parse(const Answer &answer, const QUrl &collection)
{
    Listing listing;
    listing.answer = answer;
    // Anything but 207 Multi-Status leaves the listing empty, carrying the answer only.
    if (answer.status != 207)
        return listing;
    const QString self = pathOf(collection);
    QXmlStreamReader xml(answer.body);
    QString href;
    Resource resource;
    bool calendar = false;
    QString name;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QStringView local = xml.name();
            const QStringView ns = xml.namespaceUri();
            if (ns == kDav && local == u"response") {
                // Per-response state is reset at each response's start, so nothing leaks from one
                // member into the next.
                href.clear();
                resource = {};
                calendar = false;
                name.clear();
            } else if (ns == kDav && local == u"href" && href.isEmpty()) {
                // Decoded, as pathOf decodes, so members are keyed the same way as paths built by
                // the caller.
                href = QUrl::fromPercentEncoding(xml.readElementText().trimmed().toUtf8());
                // Some servers answer with the whole address.
                if (href.startsWith(u"http"_s))
                    href = QUrl(href).path();
            } else if (ns == kDav && local == u"getetag") {
                resource.etag = xml.readElementText().trimmed().toUtf8();
            } else if (ns == kCalDav && local == u"calendar-data") {
                resource.data = xml.readElementText().toUtf8();
            } else if (ns == kCalDav && local == u"calendar") {
                calendar = true;
            } else if (ns == kDav && local == u"displayname") {
                name = xml.readElementText();
            }
        } else if (xml.isEndElement() && xml.namespaceUri() == kDav && xml.name() == u"response") {
            // A 404 member of a multiget has no data: it is not listed.
            if (href == self || href + u'/' == self || href == self + u'/') {
                // The collection's own response, matched with or without a trailing slash: self
                // "/dav/cal/" matches href "/dav/cal" through href + '/'.
                listing.isCalendar = calendar;
                listing.name = name;
            } else if (!href.isEmpty() && !href.endsWith(u'/') &&
                       (!resource.etag.isEmpty() || !resource.data.isEmpty())) {
                // A repeated href replaces the earlier entry.
                listing.members.insert(href, resource);
            }
        }
    }
    // Malformed XML turns the listing into a failed answer, status 0 with the reader's reason,
    // though members read before the error remain.
    if (xml.hasError()) {
        listing.answer.status = 0;
        listing.answer.error = xml.errorString();
    }
    return listing;
}
