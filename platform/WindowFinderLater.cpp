// Asking a titled window without a local event loop: the answer comes back through the caller's event loop, so
// nothing the program does meanwhile (a save when typing pauses, a watch on the disk) runs inside a wait.
#include "platform/WindowFinder.h"

#include "platform/RuntimeFolder.h"
#include "platform/UnixStream.h"
#include "platform/WindowWire.h"

#include <QDeadlineTimer>
#include <QObject>
#include <QTimer>
#include <QtEndian>

namespace {

// One request on its way; it ends itself once it has answered, and with its context.
class PendingRequest : public QObject
{
public:
    using Done = std::function<void(std::optional<quint32>)>;

    // An empty request only looks whether the window listens: the answer is then 1.
    PendingRequest(const QString &title, QByteArray request, int timeoutMs, QObject *context, Done done)
        : QObject(context), m_path(WindowFinder::socketPath(title)), m_request(std::move(request)),
          m_deadline(timeoutMs), m_done(std::move(done))
    {
        m_retry.setSingleShot(true);
        connect(&m_retry, &QTimer::timeout, this, &PendingRequest::connectNow);
        m_timeout.setSingleShot(true);
        connect(&m_timeout, &QTimer::timeout, this, [this] { finish(std::nullopt); });
        m_timeout.start(timeoutMs);
        // Never answered within the call: the caller's state is whole when the answer comes.
        m_retry.start(0);
    }

private:
    void connectNow()
    {
        if (!RuntimeFolder::ensure())
            return finish(std::nullopt);
        switch (UnixStream::connectTo(m_path, &m_socket, this)) {
        case UnixStream::Connect::Absent:
            return finish(std::nullopt);
        case UnixStream::Connect::Busy:
            // The window's queue is full: it is there, but takes its requests one after another.
            if (m_deadline.hasExpired())
                return finish(std::nullopt);
            m_retry.start(int(qBound(qint64(0), m_deadline.remainingTime(), qint64(20))));
            return;
        case UnixStream::Connect::Connected:
            break;
        }
        if (m_request.isEmpty())
            return finish(1u);
        connect(m_socket, &UnixStream::readyRead, this, &PendingRequest::read);
        connect(m_socket, &UnixStream::closed, this, [this] { finish(std::nullopt); });
        if (!m_socket->send(m_request))
            finish(std::nullopt);
    }

    void read()
    {
        if (m_socket->received().size() < WindowWire::AnswerSize)
            return;
        const QByteArray answer = m_socket->take(WindowWire::AnswerSize);
        finish(qFromLittleEndian<quint32>(answer.constData()));
    }

    void finish(std::optional<quint32> answer)
    {
        if (m_finished)
            return;
        m_finished = true;
        m_retry.stop();
        m_timeout.stop();
        if (m_socket)
            m_socket->abort();
        deleteLater();
        m_done(answer);
    }

    QString m_path;
    QByteArray m_request;
    QDeadlineTimer m_deadline;
    Done m_done;
    UnixStream *m_socket = nullptr;
    QTimer m_retry;
    QTimer m_timeout;
    bool m_finished = false;
};

} // namespace

void WindowFinder::existsLater(const QString &title, int timeoutMs, QObject *context,
                               const std::function<void(bool)> &done)
{
    new PendingRequest(title, QByteArray(), timeoutMs, context,
                       [done](std::optional<quint32> answer) { done(answer.has_value()); });
}

void WindowFinder::bringToFrontLater(const QString &title, int timeoutMs, QObject *context,
                                     const std::function<void(bool)> &done)
{
    new PendingRequest(title, WindowWire::request(WindowWire::Activate), timeoutMs, context,
                       [done](std::optional<quint32> answer) { done(answer == 1u); });
}
