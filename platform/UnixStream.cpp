/*
 * Wraps local stream sockets in non-blocking descriptors that Qt socket notifiers drive.
 * UnixStream reads into m_received up to m_readLimit bytes. It pauses its read notifier when the
 * buffer is full and resumes it as take() drains the buffer. Sent bytes go to m_queued, and
 * writeQueued flushes them, turning on the write notifier only when the socket would block.
 * finish() closes through abort() and then emits closed. UnixListener binds and listens, and hands
 * out accepted connections as new UnixStreams; when descriptors run out it pauses its notifier on
 * a timer.
 */
#include "platform/UnixStream.h"

#include "common/FileIo.h"

#include <QFile>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// False when the path does not fit into a socket address.
bool socketAddress(const QString &path, sockaddr_un *address)
{
    const QByteArray encoded = QFile::encodeName(path);
    *address = {};
    address->sun_family = AF_UNIX;
    // The address is zeroed above, so the copied path keeps a terminating NUL; on Linux, where
    // sun_path holds 108 bytes, a 107-byte encoded path fits and a 108-byte one does not.
    if (encoded.isEmpty() || encoded.size() >= qsizetype(sizeof address->sun_path))
        return false;
    std::memcpy(address->sun_path, encoded.constData(), size_t(encoded.size()));
    return true;
}

// Descriptors that connections never take, so that a month or a page can still be opened, saved and backed up
// while peers crowd in.
constexpr rlim_t kReservedDescriptors = 16;

int newSocket()
{
    // Non-blocking so connect, recv and send never stall the event loop; close-on-exec so child
    // processes do not inherit the descriptor.
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
}

} // namespace

UnixStream::UnixStream(int fd, QObject *parent) : QObject(parent), m_fd(fd)
{
    m_readNotifier = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
    connect(m_readNotifier, &QSocketNotifier::activated, this, &UnixStream::readAvailable);
    m_writeNotifier = new QSocketNotifier(qintptr(fd), QSocketNotifier::Write, this);
    // A socket is writable nearly all the time, so this notifier stays off until a send finds the
    // socket full; enabled while idle, it would fire again and again.
    m_writeNotifier->setEnabled(false);
    connect(m_writeNotifier, &QSocketNotifier::activated, this, &UnixStream::writeQueued);
}

UnixStream::~UnixStream()
{
    // Destruction drops anything still queued, so bytes reach the peer only if the queue drained
    // before deletion.
    abort();
}

UnixStream::Connect UnixStream::connectTo(const QString &path, UnixStream **stream, QObject *parent)
{
    *stream = nullptr;
    sockaddr_un address;
    if (!socketAddress(path, &address))
        return Connect::Absent;
    const int fd = newSocket();
    if (fd < 0)
        return Connect::Absent;
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        // A local socket connects at once or not at all; EAGAIN means the listener's queue is full.
        const int error = errno;
        ::close(fd);
        // Every other failure, such as a socket file nobody listens on, is reported as Absent.
        return error == EAGAIN ? Connect::Busy : Connect::Absent;
    }
    *stream = new UnixStream(fd, parent);
    return Connect::Connected;
}

bool UnixStream::peerIsSameUser() const
{
    ucred peer{};
    socklen_t size = sizeof peer;
    // SO_PEERCRED gives the peer's credentials from when it connected; a closed stream, a failed
    // query or a short answer all count as another user.
    return m_fd >= 0 && ::getsockopt(m_fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer &&
           peer.uid == ::getuid();
}

bool UnixStream::holdsReservedDescriptor() const
{
    rlimit limit{};
    // There is no reserve without a finite soft limit or on a closed stream. With a limit of 1024,
    // descriptors from 1008 up count as reserved, since 1008 + 16 >= 1024.
    if (m_fd < 0 || ::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return false;
    // New descriptors take the lowest free number: one this high means that the ones below are all in use.
    return rlim_t(m_fd) + kReservedDescriptors >= limit.rlim_cur;
}

bool UnixStream::hasReceived() const
{
    int waiting = 0;
    // FIONREAD counts bytes still in the system's buffer that readAvailable has not pulled in, for
    // example while reading is paused.
    return !m_received.isEmpty() || (m_fd >= 0 && ::ioctl(m_fd, FIONREAD, &waiting) == 0 && waiting > 0);
}

QByteArray UnixStream::take(qsizetype size)
{
    // Asking for more than has arrived returns only what there is; once the buffer drops below the
    // limit, reading that readAvailable stopped resumes.
    QByteArray taken = m_received.first(qMin(size, m_received.size()));
    m_received.remove(0, taken.size());
    if (m_fd >= 0 && m_received.size() < m_readLimit)
        m_readNotifier->setEnabled(true);
    return taken;
}

void UnixStream::setReading(bool on)
{
    if (m_fd >= 0)
        m_readNotifier->setEnabled(on && m_received.size() < m_readLimit);
}

bool UnixStream::send(QByteArrayView bytes)
{
    // Once a close after sending is pending, no more bytes are accepted, because the close happens
    // as soon as the queue empties.
    if (m_fd < 0 || m_closeWhenSent)
        return false;
    m_queued.append(bytes.data(), bytes.size());
    // Sends at once; what the socket will not take stays queued for the write notifier.
    writeQueued();
    return true;
}

void UnixStream::closeAfterSending()
{
    if (m_fd < 0)
        return;
    m_closeWhenSent = true;
    // With nothing queued the stream ends now; otherwise writeQueued ends it when the queue
    // empties.
    if (m_queued.isEmpty())
        finish();
}

void UnixStream::abort()
{
    if (m_fd < 0)
        return;
    // The notifiers are turned off before the descriptor closes, so none fires for a number the
    // system may hand out again.
    m_readNotifier->setEnabled(false);
    m_writeNotifier->setEnabled(false);
    ::close(m_fd);
    m_fd = -1;
    // Received bytes are kept, so what arrived before the close can still be taken.
    m_queued.clear();
}

void UnixStream::readAvailable()
{
    // A readyRead receiver may delete this stream; the guard lets the end-of-stream step detect
    // that.
    const QPointer<UnixStream> alive(this);
    bool arrived = false;
    bool ended = false;
    while (m_fd >= 0 && m_received.size() < m_readLimit) {
        char chunk[16384];
        // Each recv asks for at most one chunk and the room left under the limit: with the 1 MiB
        // default and 1,040,000 bytes held, room is 8,576.
        const qsizetype room = qMin<qsizetype>(sizeof chunk, m_readLimit - m_received.size());
        const ssize_t got = ::recv(m_fd, chunk, size_t(room), 0);
        if (got > 0) {
            m_received.append(chunk, got);
            arrived = true;
            continue;
        }
        // A signal interrupted the call, and the read is simply retried.
        if (got < 0 && errno == EINTR)
            continue;
        // 0: the peer closed. Any error but "nothing more yet" ends the stream too.
        ended = got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
        break;
    }
    // Reading stops at the limit, because the notifier would otherwise keep firing for bytes left
    // unread.
    if (m_fd >= 0 && m_received.size() >= m_readLimit)
        m_readNotifier->setEnabled(false);
    // readyRead goes out before closed, so data that came with the end is seen first.
    if (arrived)
        Q_EMIT readyRead();
    // finish is skipped if a readyRead receiver deleted or aborted the stream.
    if (ended && alive && m_fd >= 0)
        finish();
}

void UnixStream::writeQueued()
{
    while (m_fd >= 0 && !m_queued.isEmpty()) {
        // MSG_NOSIGNAL turns a vanished peer into an error return instead of a SIGPIPE that would
        // end the process.
        const ssize_t sent = ::send(m_fd, m_queued.constData(), size_t(m_queued.size()), MSG_NOSIGNAL);
        if (sent > 0) {
            // A partial send removes only the bytes that went out, and the loop offers the rest.
            m_queued.remove(0, sent);
            continue;
        }
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // Socket full: the write notifier calls writeQueued again once the peer has read.
            m_writeNotifier->setEnabled(true);
            return;
        }
        // The peer is gone: nothing queued can reach it.
        finish();
        return;
    }
    if (m_fd < 0)
        return;
    // The queue is empty, so the notifier goes off again, and a pending close after sending
    // happens now.
    m_writeNotifier->setEnabled(false);
    if (m_closeWhenSent)
        finish();
}

void UnixStream::finish()
{
    // abort runs first, so closed receivers find the stream already shut and may delete it.
    abort();
    Q_EMIT closed();
}

UnixListener::UnixListener(QObject *parent) : QObject(parent)
{}

UnixListener::~UnixListener()
{
    close();
}

bool UnixListener::listen(const QString &path, QString *error)
{
    // Closing first removes the socket file of any earlier listen.
    close();
    sockaddr_un address;
    if (!socketAddress(path, &address)) {
        if (error)
            *error = u"パスが長すぎます"_s;
        return false;
    }
    const int fd = newSocket();
    // bind fails when a file already exists at the path.
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 ||
        ::listen(fd, SOMAXCONN) != 0) {
        // errno is saved before close can overwrite it.
        const int reason = errno;
        if (fd >= 0)
            ::close(fd);
        if (error)
            *error = FileIo::reason(reason);
        return false;
    }
    m_fd = fd;
    m_path = path;
    m_notifier = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &UnixListener::newConnection);
    m_resting = new QTimer(this);
    m_resting->setSingleShot(true);
    // The rest timer lives as long as the socket and turns accepting back on when it fires.
    connect(m_resting, &QTimer::timeout, this, [this] { setAccepting(true); });
    return true;
}

void UnixListener::close()
{
    if (m_fd < 0)
        return;
    // Later: this may run inside the notifier's own signal.
    m_notifier->setEnabled(false);
    m_notifier->deleteLater();
    m_notifier = nullptr;
    delete m_resting;
    m_resting = nullptr;
    ::close(m_fd);
    m_fd = -1;
    // Removing the file lets a later listen bind to the same path.
    QFile::remove(m_path);
}

UnixListener::Accept UnixListener::accept(UnixStream **stream)
{
    *stream = nullptr;
    if (m_fd < 0)
        return Accept::NoneWaiting;
    for (;;) {
        // accept4 gives the new descriptor the same non-blocking and close-on-exec flags that
        // newSocket uses.
        const int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd >= 0) {
            *stream = new UnixStream(fd);
            return Accept::Taken;
        }
        switch (errno) {
        case EINTR:
        case ECONNABORTED:
            // A connection dropped before it was taken is skipped, and the next one is tried.
            continue;
        case EMFILE:
        case ENFILE:
        case ENOBUFS:
        case ENOMEM:
            // The queue stays readable until the connection is taken: without a rest this would spin.
            rest();
            return Accept::OutOfDescriptors;
        default:
            // EAGAIN means the queue is empty; other errors are reported the same way.
            return Accept::NoneWaiting;
        }
    }
}

void UnixListener::setAccepting(bool on)
{
    if (m_fd < 0)
        return;
    if (on)
        m_resting->stop();
    m_notifier->setEnabled(on);
}

void UnixListener::rest(int milliseconds)
{
    if (m_fd < 0)
        return;
    m_notifier->setEnabled(false);
    // Starting the timer again restarts a rest that is already running.
    m_resting->start(milliseconds);
}
