/*
 * Sends requests to titled windows over local sockets and waits for the answer. Each call builds a
 * Connection with one deadline for the whole exchange. open connects to the socket path derived
 * from the title and retries every 20 ms or less while the listener is busy; ask sends the request
 * and waits for the four-byte little-endian answer. Waits run a nested event loop that user input
 * cannot reach, and readyRead, closed or the timer quits it. waitUntil polls its condition the
 * same way, adding a short sleep.
 */
#include "platform/WindowFinder.h"

#include "platform/RuntimeFolder.h"
#include "platform/UnixStream.h"
#include "platform/WindowWire.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// One connection to a titled window. Waits run a local event loop so that requests to our own windows are still
// served, as Windows delivers sent messages to a thread blocked in SendMessage.
class Connection
{
public:
    // The deadline starts here, so connecting and answering share one budget: of 2000 ms, a 1500
    // ms wait on a busy queue leaves 500 ms for the answer.
    explicit Connection(int timeoutMs) : m_deadline(timeoutMs)
    {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, &m_loop, &QEventLoop::quit);
    }

    ~Connection() { close(); }

    bool open(const QString &title)
    {
        if (!RuntimeFolder::ensure())
            return false;
        const QString path = WindowFinder::socketPath(title);
        for (;;) {
            switch (UnixStream::connectTo(path, &m_socket)) {
            case UnixStream::Connect::Connected:
                // Either signal ends the local loop, so waitFor can recheck its condition or see
                // that the stream has closed.
                QObject::connect(m_socket, &UnixStream::readyRead, &m_loop, &QEventLoop::quit);
                QObject::connect(m_socket, &UnixStream::closed, &m_loop, &QEventLoop::quit);
                return true;
            case UnixStream::Connect::Absent:
                return false;
            case UnixStream::Connect::Busy:
                // The window's queue is full: it is there, but takes its requests one after another.
                if (m_deadline.hasExpired())
                    return false;
                // The wait is 20 ms, or less if less time remains: with 7 ms left, it waits 7 ms.
                m_timer.start(int(qBound(qint64(0), m_deadline.remainingTime(), qint64(20))));
                m_loop.exec(QEventLoop::ExcludeUserInputEvents);
                break;
            }
        }
    }

    std::optional<quint32> ask(const QByteArray &request)
    {
        if (!m_socket->send(request))
            return std::nullopt;
        // The fixed-size answer may arrive in pieces, so the wait lasts until all four bytes are
        // there.
        if (!waitFor([this] { return m_socket->received().size() >= WindowWire::AnswerSize; }))
            return std::nullopt;
        const QByteArray answer = m_socket->take(WindowWire::AnswerSize);
        // Only the first four bytes are taken; anything after them stays in the stream.
        return qFromLittleEndian<quint32>(answer.constData());
    }

    void close()
    {
        // Deleting the stream also closes its socket.
        delete m_socket;
        m_socket = nullptr;
    }

private:
    bool waitFor(const std::function<bool()> &done)
    {
        while (!done()) {
            if (!m_socket->isOpen() || m_deadline.hasExpired())
                return false;
            // remainingTime is -1 for a deadline that never expires, and then only the socket ends
            // the wait.
            if (const qint64 left = m_deadline.remainingTime(); left >= 0)
                m_timer.start(int(left));
            m_loop.exec(QEventLoop::ExcludeUserInputEvents);
        }
        return true;
    }

    QDeadlineTimer m_deadline;
    UnixStream *m_socket = nullptr;
    QEventLoop m_loop;
    QTimer m_timer;
};

std::optional<quint32> exchange(const QString &title, const QByteArray &request, int timeoutMs)
{
    // An empty request, which textRequest returns for text too long to send, fails without
    // connecting.
    if (request.isEmpty())
        return std::nullopt;
    Connection connection(timeoutMs);
    if (!connection.open(title))
        return std::nullopt;
    return connection.ask(request);
}

} // namespace

bool WindowFinder::exists(const QString &title, int timeoutMs)
{
    Connection connection(timeoutMs);
    const bool found = connection.open(title);
    // exists only connects; nothing is sent before the stream closes.
    connection.close();
    return found;
}

bool WindowFinder::bringToFront(const QString &title, int timeoutMs)
{
    // Only an answer of exactly 1 counts; a missing answer compares unequal.
    return exchange(title, WindowWire::request(WindowWire::Activate), timeoutMs) == 1u;
}

WindowFinder::Front WindowFinder::askToFront(const QString &title, int timeoutMs)
{
    const std::optional<quint32> answer = exchange(title, WindowWire::request(WindowWire::Activate), timeoutMs);
    if (!answer)
        return Front::NoAnswer;
    return *answer == 1u ? Front::Came : Front::Refused;
}

bool WindowFinder::isInFront(const QString &title, int timeoutMs)
{
    return exchange(title, WindowWire::request(WindowWire::IsForeground), timeoutMs) == 1u;
}

std::optional<quint32> WindowFinder::sendText(const QString &title, const QString &text, int timeoutMs)
{
    return exchange(title, WindowWire::textRequest(text), timeoutMs);
}

QString WindowFinder::socketPath(const QString &title)
{
    // A SHA-256 in hex is 64 characters, so the file name has the same length whatever the title.
    const QByteArray hash = QCryptographicHash::hash(title.toUtf8(), QCryptographicHash::Sha256).toHex();
    return RuntimeFolder::path() + u"/"_s + QString::fromLatin1(hash);
}

bool WindowFinder::waitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QEventLoop loop;
        loop.processEvents(QEventLoop::ExcludeUserInputEvents, 20);
        // Each round handles pending events for up to 20 ms and then sleeps 20 ms, so the
        // condition is rechecked at most about 50 times a second.
        QThread::msleep(20);
    }
    return true;
}
