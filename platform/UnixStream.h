#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QObject>
#include <QString>

class QSocketNotifier;
class QTimer;

// One end of a local stream socket, non-blocking and served by the event loop. Kept to the few calls the titled
// windows need, so that the programs do without a network library at start-up.
class UnixStream : public QObject
{
    Q_OBJECT
public:
    // Takes over a connected descriptor.
    explicit UnixStream(int fd, QObject *parent = nullptr);
    ~UnixStream() override;

    enum class Connect { Connected, Busy, Absent };
    // Connects to the socket file at path without waiting: Busy when the listener's queue is full (try again),
    // Absent when nobody listens there.
    static Connect connectTo(const QString &path, UnixStream **stream, QObject *parent = nullptr);

    bool isOpen() const { return m_fd >= 0; }
    // Whether the peer runs as this program's user.
    bool peerIsSameUser() const;

    // Whether the descriptor is one of the last few the process may open: those are kept for its own files.
    bool holdsReservedDescriptor() const;
    // Whether bytes have arrived, taken or still waiting in the system.
    bool hasReceived() const;

    // What has arrived and not been taken. Reading stops while this holds readLimit bytes.
    const QByteArray &received() const { return m_received; }
    QByteArray take(qsizetype size);
    void setReadLimit(qsizetype bytes) { m_readLimit = bytes; }
    // Stops or resumes delivering readyRead.
    void setReading(bool on);

    // Queues the bytes; what the socket cannot take now is sent as it drains. False when the stream is closed.
    bool send(QByteArrayView bytes);
    // Closes once everything queued has been sent.
    void closeAfterSending();
    // Closes now, dropping what is queued.
    void abort();

Q_SIGNALS:
    void readyRead();
    // The peer closed, an error ended the stream, or a close after sending is through. Not emitted by abort().
    void closed();

private:
    void readAvailable();
    void writeQueued();
    void finish();

    int m_fd = -1;
    QSocketNotifier *m_readNotifier = nullptr;
    QSocketNotifier *m_writeNotifier = nullptr;
    QByteArray m_received;
    QByteArray m_queued;
    qsizetype m_readLimit = 1 << 20;
    bool m_closeWhenSent = false;
};

// A listening local stream socket at a path.
class UnixListener : public QObject
{
    Q_OBJECT
public:
    explicit UnixListener(QObject *parent = nullptr);
    ~UnixListener() override;

    // Binds to path, which must not exist. The error is the system's reason in Japanese.
    bool listen(const QString &path, QString *error = nullptr);
    // Stops listening and removes the socket file.
    void close();
    bool isListening() const { return m_fd >= 0; }

    // How long a listener that found no descriptor for a connection waits before it tries again.
    static constexpr int kRestAfterShortage = 250;

    enum class Accept { Taken, NoneWaiting, OutOfDescriptors };
    // Takes a connection that has come in. OutOfDescriptors: the process may open no more; the connection stays
    // queued and the listener rests a while (see rest) rather than being woken for it again and again.
    Accept accept(UnixStream **stream);

    // Stops announcing connections; they wait in the system's queue meanwhile.
    void setAccepting(bool on);
    // Stops announcing connections for a while.
    void rest(int milliseconds = kRestAfterShortage);

Q_SIGNALS:
    void newConnection();

private:
    int m_fd = -1;
    QString m_path;
    QSocketNotifier *m_notifier = nullptr;
    QTimer *m_resting = nullptr;
};
