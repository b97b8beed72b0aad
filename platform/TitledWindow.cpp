#include "platform/TitledWindow.h"

#include "platform/PlatformChoice.h"
#include "platform/RuntimeFolder.h"
#include "platform/TitleLock.h"
#include "platform/UnixStream.h"
#include "platform/WindowFinder.h"
#include "platform/WindowWire.h"

#include <QApplication>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <algorithm>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

void drop(UnixStream *socket)
{
    socket->abort();
    socket->deleteLater();
}

// Whether a live listener holds the socket. A file nobody listens on refuses the connection and is stale.
bool held(const QString &path)
{
    UnixStream *probe = nullptr;
    const UnixStream::Connect outcome = UnixStream::connectTo(path, &probe);
    delete probe;
    return outcome != UnixStream::Connect::Absent;
}

} // namespace

TitledWindow::TitledWindow(QWidget *window, Handler handler, QObject *parent)
    : QObject(parent), m_window(window), m_handler(std::move(handler))
{}

TitledWindow::~TitledWindow()
{
    close();
}

TitledWindow::Registration TitledWindow::registerTitle(const QString &title, QString *error,
                                                       const std::function<bool()> &switchOver)
{
    if (m_server && m_title == title)
        return !switchOver || switchOver() ? Registration::Registered : Registration::Declined;
    if (!RuntimeFolder::ensure(error))
        return Registration::Failed;
    const QString path = WindowFinder::socketPath(title);
    const auto refuse = [&] {
        if (error)
            *error = u"「%1」という名前のウィンドウがすでに開いています"_s.arg(title);
        return Registration::Held;
    };
    std::unique_ptr<TitleLock> lock;
    QString reason;
    switch (TitleLock::acquire(path, &lock, &reason)) {
    case TitleLock::Outcome::Acquired:
        break;
    case TitleLock::Outcome::Held:
        return refuse();
    case TitleLock::Outcome::Failed:
        if (error)
            *error = u"ウィンドウ「%1」を登録できません（%2）"_s.arg(title, reason);
        return Registration::Failed;
    }
    // Under the lock nobody else touches the socket. A live one belongs to a program that registers without the
    // lock; anything else there was left by a program that ended without cleaning up.
    if (held(path))
        return refuse();
    ::unlink(QFile::encodeName(path).constData());
    auto server = std::make_unique<UnixListener>(this);
    if (!server->listen(path, &reason)) {
        if (error)
            *error = u"ウィンドウ「%1」を登録できません（%2: %3）"_s.arg(title, path, reason);
        return Registration::Failed;
    }
    if (switchOver && !switchOver())
        return Registration::Declined; // the socket goes before its lock
    UnixListener *listener = server.release();
    connect(listener, &UnixListener::newConnection, this, [this, listener] { accept(listener); });
    close();
    m_server = listener;
    m_lock = std::move(lock);
    m_title = title;
    return Registration::Registered;
}

void TitledWindow::close()
{
    if (!m_server)
        return;
    m_server->close(); // removes the socket file now
    // Later: this may run inside a handler that the server's own signal started.
    m_server->deleteLater();
    m_server = nullptr;
    // Only with the socket gone: the next owner must not find a live one that is about to vanish.
    m_lock.reset();
    m_title.clear();
}

QString TitledWindow::title() const
{
    return m_title;
}

bool TitledWindow::isListening() const
{
    return m_server != nullptr;
}

void TitledWindow::accept(UnixListener *server)
{
    // A few at a time: a flood of connections must not keep the event loop from the requests already in.
    for (int taken = 0; taken < kMaxConnections; ++taken) {
        if (openConnections() >= kMaxConnections && !dropLongestWaiting()) {
            // Resumed when one of them is through.
            server->setAccepting(false);
            return;
        }
        UnixStream *socket = nullptr;
        switch (server->accept(&socket)) {
        case UnixListener::Accept::NoneWaiting:
            return;
        case UnixListener::Accept::OutOfDescriptors:
            if (!dropLongestWaiting())
                return; // the listener rests meanwhile
            server->setAccepting(true);
            continue;
        case UnixListener::Accept::Taken:
            break;
        }
        // Owned by this object, so that a rename does not cut off requests in flight.
        socket->setParent(this);
        if (socket->holdsReservedDescriptor() && !dropLongestWaiting()) {
            drop(socket);
            server->rest();
            return;
        }
        serve(socket);
    }
}

void TitledWindow::serve(UnixStream *socket)
{
    // The runtime folder keeps others out already; this also holds if its mode is ever loosened.
    if (!socket->peerIsSameUser()) {
        drop(socket);
        return;
    }
    // A request can never be longer: one byte more is enough to see that it is malformed.
    socket->setReadLimit(WindowWire::MaxRequest + 1);
    auto *deadline = new QTimer(socket);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, socket, [socket] { drop(socket); });
    connect(socket, &UnixStream::readyRead, this, [this, socket, deadline] { read(socket, deadline); });
    // A peer that only looked whether the title exists closes without a request.
    connect(socket, &UnixStream::closed, this, [socket] { socket->deleteLater(); });
    connect(socket, &QObject::destroyed, this, [this] {
        if (m_server)
            m_server->setAccepting(true);
    });
    m_waiting.append(socket);
    deadline->start(m_requestBound);
}

int TitledWindow::openConnections() const
{
    int open = 0;
    for (const UnixStream *socket : findChildren<UnixStream *>(Qt::FindDirectChildrenOnly))
        open += socket->isOpen() ? 1 : 0;
    return open;
}

bool TitledWindow::dropLongestWaiting()
{
    m_waiting.removeIf([](const QPointer<UnixStream> &socket) { return !socket || !socket->isOpen(); });
    if (m_waiting.isEmpty())
        return false;
    // A peer that has sent nothing goes first: a real request arrives with its connection.
    auto victim = std::find_if(m_waiting.cbegin(), m_waiting.cend(),
                               [](const QPointer<UnixStream> &socket) { return !socket->hasReceived(); });
    if (victim == m_waiting.cend())
        victim = m_waiting.cbegin();
    UnixStream *socket = *victim;
    m_waiting.erase(victim);
    drop(socket);
    return true;
}

void TitledWindow::read(UnixStream *socket, QTimer *deadline)
{
    WindowWire::Request request;
    switch (WindowWire::parse(socket->received(), &request)) {
    case WindowWire::Status::Incomplete:
        return;
    case WindowWire::Status::Malformed:
        drop(socket);
        return;
    case WindowWire::Status::Complete:
        break;
    }
    deadline->stop();
    m_waiting.removeOne(socket);
    // The handler may wait for answers itself and so run the event loop: no second read of this request, and the
    // socket stays until the answer is written even if the peer has given up meanwhile.
    disconnect(socket, &UnixStream::readyRead, this, nullptr);
    disconnect(socket, &UnixStream::closed, this, nullptr);
    socket->setReading(false);
    const QPointer<UnixStream> alive(socket);
    const quint32 value = perform(request);
    if (!alive)
        return; // this object went away during the handler
    connect(socket, &UnixStream::closed, socket, &QObject::deleteLater);
    // A peer that has given up is gone: the answer is dropped and the socket goes all the same.
    if (!socket->send(WindowWire::answer(value))) {
        socket->deleteLater();
        return;
    }
    socket->closeAfterSending();
}

quint32 TitledWindow::perform(const WindowWire::Request &request)
{
    switch (request.operation) {
    case WindowWire::DeliverText: {
        // A copy: the handler may destroy this object.
        const Handler handler = m_handler;
        return handler ? handler(request.text) : 0;
    }
    case WindowWire::Activate:
        if (!m_window)
            return 0;
        // Restores a minimised window; a maximised one stays maximised.
        m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
        m_window->show();
        m_window->raise();
        m_window->activateWindow();
        // A modal dialog of the program stays in front of its window: it is what the user must answer first.
        if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != m_window) {
            modal->raise();
            modal->activateWindow();
        }
        // Asked for all the same; the peer learns when the platform will not let it happen.
        return PlatformChoice::canBringForward(QGuiApplication::platformName()) ? 1 : 0;
    case WindowWire::IsForeground: {
        if (!m_window)
            return 0;
        const QWidget *active = QApplication::activeWindow();
        return active && (active == m_window->window() || active == QApplication::activeModalWidget()) ? 1 : 0;
    }
    }
    return 0;
}
