#include "platform/RuntimeFolder.h"
#include "platform/TitledWindow.h"
#include "platform/UnixStream.h"
#include "platform/WindowFinder.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QScopeGuard>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const QString kTitle = u"Mirelo[Ombrelアプリ]"_s;

// A same-user program that connects many times and sends nothing, from a process of its own so that its
// descriptors do not count against ours.
class IdlePeers
{
public:
    ~IdlePeers()
    {
        if (m_child > 0) {
            ::kill(m_child, SIGKILL);
            ::waitpid(m_child, nullptr, 0);
        }
        if (m_done >= 0)
            ::close(m_done);
    }

    // True once count connections are made (taken or queued by the listener); the caller's event loop runs
    // meanwhile, as the listener needs it.
    bool connect(const QString &path, int count)
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return false;
        const QByteArray name = QFile::encodeName(path);
        m_child = ::fork();
        if (m_child == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            ::close(fds[0]);
            rlimit limit{};
            ::getrlimit(RLIMIT_NOFILE, &limit);
            limit.rlim_cur = limit.rlim_max;
            ::setrlimit(RLIMIT_NOFILE, &limit);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
            for (int i = 0; i < count; ++i) {
                const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
                if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0)
                    ::_exit(1);
            }
            const char done = 1;
            if (::write(fds[1], &done, 1) != 1)
                ::_exit(1);
            for (;;)
                ::pause();
        }
        ::close(fds[1]);
        m_done = fds[0];
        if (m_child < 0)
            return false;
        QDeadlineTimer bound(30000);
        pollfd ready{m_done, POLLIN, 0};
        while (::poll(&ready, 1, 0) == 0 && !bound.hasExpired())
            QTest::qWait(20);
        char done = 0;
        return (ready.revents & POLLIN) && ::read(m_done, &done, 1) == 1;
    }

private:
    pid_t m_child = -1;
    int m_done = -1;
};

// How often the event loop turns within the time: a loop woken for ever by the same descriptor turns thousands
// of times a second, an idle one a few times. Counted without a timer of Qt's, which such a loop starves.
int loopTurns(int milliseconds)
{
    QTimer tick; // wakes an idle loop, so that the count ends in time
    tick.start(50);
    int turns = 0;
    for (QDeadlineTimer bound(milliseconds); !bound.hasExpired(); ++turns)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return turns;
}

// The window has taken in every peer of the crowd, keeping the newest and dropping the idle ones it had no room for:
// none waits in its listener's queue.
bool crowdTakenIn(const TitledWindow &titled)
{
    const auto *listener = titled.findChild<UnixListener *>(QString(), Qt::FindDirectChildrenOnly);
    const auto *notifier =
        listener ? listener->findChild<QSocketNotifier *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!notifier)
        return false;
    pollfd queue{int(notifier->socket()), POLLIN, 0};
    return ::poll(&queue, 1, 0) == 0;
}

bool setDescriptorLimit(rlim_t soft)
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_max < soft)
        return false;
    limit.rlim_cur = soft;
    return ::setrlimit(RLIMIT_NOFILE, &limit) == 0;
}

} // namespace

// A titled window among more peers than the process has descriptors for.
class ConnectionLimitsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void crowdOfIdlePeers_data();
    void crowdOfIdlePeers();
    void shortOfDescriptors_data();
    void shortOfDescriptors();

private:
    rlimit m_limit{};
    QWidget m_window;
    QStringList m_texts;
    std::unique_ptr<TitledWindow> m_titled;
};

void ConnectionLimitsTest::init()
{
    QVERIFY(::getrlimit(RLIMIT_NOFILE, &m_limit) == 0);
    m_texts.clear();
    m_titled = std::make_unique<TitledWindow>(&m_window, [this](const QString &text) {
        m_texts << text;
        return 1u;
    });
    QVERIFY(m_titled->listen(kTitle));
}

void ConnectionLimitsTest::cleanup()
{
    m_titled.reset();
    ::setrlimit(RLIMIT_NOFILE, &m_limit);
}

void ConnectionLimitsTest::crowdOfIdlePeers_data()
{
    QTest::addColumn<int>("descriptors");
    QTest::addColumn<int>("peers");
    QTest::newRow("usual limit") << 1024 << 1100;
    QTest::newRow("low limit") << 64 << 200;
}

void ConnectionLimitsTest::crowdOfIdlePeers()
{
    QFETCH(int, descriptors);
    QFETCH(int, peers);
    if (m_limit.rlim_max < rlim_t(peers) + 64)
        QSKIP("the peers need more descriptors than the system grants");
    QVERIFY(setDescriptorLimit(rlim_t(descriptors)));
    IdlePeers crowd;
    QVERIFY(crowd.connect(WindowFinder::socketPath(kTitle), peers));
    QVERIFY(QTest::qWaitFor([this] { return crowdTakenIn(*m_titled); }, 30000));

    // The program can still open its files while the crowd holds on.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    {
        std::vector<int> files;
        const auto closeFiles = qScopeGuard([&files] {
            for (int fd : files)
                ::close(fd);
        });
        for (int i = 0; i < 8; ++i) {
            files.push_back(::open(QFile::encodeName(dir.filePath(QString::number(i))).constData(),
                                   O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
            QVERIFY2(files.back() >= 0, std::strerror(errno));
        }
    }

    QVERIFY2(loopTurns(1000) < 200, "the event loop must rest while nothing can be served");
    QCOMPARE(WindowFinder::sendText(kTitle, u"122_2"_s, 5000), 1u);
    QCOMPARE(m_texts, QStringList{u"122_2"_s});
}

void ConnectionLimitsTest::shortOfDescriptors_data()
{
    QTest::addColumn<int>("left"); // descriptors still free, all of them among those kept for files
    QTest::newRow("none left") << 0;
    QTest::newRow("only the reserve") << 4;
}

void ConnectionLimitsTest::shortOfDescriptors()
{
    QFETCH(int, left);
    QVERIFY(setDescriptorLimit(64));
    // The descriptors are taken, as by a program that leaks them.
    std::vector<int> fillers;
    const auto release = qScopeGuard([&fillers] {
        for (int fd : fillers)
            ::close(fd);
    });
    const auto fill = [&fillers] {
        for (int fd; (fd = ::fcntl(0, F_DUPFD_CLOEXEC, 0)) >= 0;)
            fillers.push_back(fd);
        return errno == EMFILE;
    };
    QVERIFY(fill());
    // Room for the child's pipe only; the peers then wait in the listener's queue.
    for (int i = 0; i < 3; ++i) {
        ::close(fillers.back());
        fillers.pop_back();
    }
    IdlePeers peers;
    QVERIFY(peers.connect(WindowFinder::socketPath(kTitle), 20));
    QVERIFY(fill());
    for (int i = 0; i < left; ++i) {
        ::close(fillers.back());
        fillers.pop_back();
    }

    QVERIFY2(loopTurns(1000) < 200, "a connection that cannot be taken must not wake the loop again and again");

    // Once descriptors are free again, the window answers within the usual wait.
    for (int fd : fillers)
        ::close(fd);
    fillers.clear();
    QCOMPARE(WindowFinder::sendText(kTitle, u"123_1"_s, 5000), 1u);
    QCOMPARE(m_texts, QStringList{u"123_1"_s});
}

QTEST_MAIN(ConnectionLimitsTest)
#include "ConnectionLimitsTest.moc"
