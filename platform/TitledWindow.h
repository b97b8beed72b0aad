#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QTimer;
class TitleLock;
class UnixListener;
class UnixStream;
class QWidget;
namespace WindowWire {
struct Request;
}

// Makes a top-level window reachable under its exact title, by this program and the others: they deliver texts to
// it, bring it to the front and ask whether it is in front. Requests are served on the event loop, also while this
// program itself waits for an answer (see WindowFinder).
class TitledWindow : public QObject
{
    Q_OBJECT
public:
    // Runs a delivered text at once; its result (1 done, 0 not) is the sender's answer. The answer is written as
    // soon as the handler returns, before any other event: what the handler posts runs after the sender has it.
    using Handler = std::function<quint32(const QString &text)>;

    // Connections served at once. Beyond that, the one that has waited longest for its request makes room; while
    // all of them are being answered, newcomers wait in the system's queue.
    static constexpr int kMaxConnections = 32;

    // window: the one that is activated and asked about; it may be null (then both answer 0).
    TitledWindow(QWidget *window, Handler handler, QObject *parent = nullptr);
    ~TitledWindow() override;

    enum class Registration {
        Registered,
        Held,     // a live window has the title
        Failed,   // the runtime folder is not safe or the socket cannot be made
        Declined, // switchOver said no
    };
    // Registers under title, replacing an earlier title; of several programs that try at once, exactly one gets it.
    // switchOver, when given, runs while both the earlier title and the new one are held (a rename moves its files
    // there): when it returns false the new title is given up. On anything but Registered the earlier title stays
    // registered.
    Registration registerTitle(const QString &title, QString *error = nullptr,
                               const std::function<bool()> &switchOver = {});
    bool listen(const QString &title, QString *error = nullptr)
    {
        return registerTitle(title, error) == Registration::Registered;
    }
    // Unregisters; requests already being served are still answered.
    void close();
    QString title() const;
    bool isListening() const;

    // How long a peer may take to send its whole request before it is dropped.
    void setRequestBound(int milliseconds) { m_requestBound = milliseconds; }

private:
    void accept(UnixListener *server);
    void serve(UnixStream *socket);
    int openConnections() const;
    bool dropLongestWaiting();
    void read(UnixStream *socket, QTimer *deadline);
    quint32 perform(const WindowWire::Request &request);

    QPointer<QWidget> m_window;
    Handler m_handler;
    UnixListener *m_server = nullptr;
    std::unique_ptr<TitleLock> m_lock;
    QString m_title;
    int m_requestBound = 3000;
    // Connections still waiting for their request, oldest first.
    QList<QPointer<UnixStream>> m_waiting;
};
