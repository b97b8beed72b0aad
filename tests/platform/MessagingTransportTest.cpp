/*
 * Tests the local-socket messaging between titled windows: a TitledWindow listens under a title,
 * and the WindowFinder functions (socketPath, exists, sendText, bringToFront, isInFront) reach it
 * through the socket file named after that title. Most tests build Receiver objects, whose handler
 * records each delivered text and returns a preset answer, then compare what the sender got back
 * with what the handler saw. Some tests bypass the helpers with raw POSIX sockets or QLocalSocket
 * to plant a stale file, fill a listen queue or send malformed requests. One test drives a
 * separate echo-window process to exercise sends that nest across processes.
 */
#include "platform/RuntimeFolder.h"
#include "platform/TitledWindow.h"
#include "platform/WindowFinder.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>
#include <QWidget>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

using namespace Qt::StringLiterals;
using namespace WindowFinder;

namespace {

// A window that records what it is sent and answers as told.
struct Receiver
{
    QWidget window;
    QStringList texts;
    quint32 answer = 1;
    // The handler appends each text and returns the current value of answer, so a test may set
    // answer after construction but before sending; titled is declared last, so window and texts
    // already exist when it is built.
    TitledWindow titled{&window, [this](const QString &text) {
                            texts << text;
                            return answer;
                        }};
};

// Encodes a value as four little-endian bytes, the unit the raw requests in
// badRequestsAreDropped_data are built from; for example, number(1) gives the bytes 01 00 00 00.
QByteArray number(quint32 value)
{
    const quint32 little = qToLittleEndian(value);
    return QByteArray(reinterpret_cast<const char *>(&little), sizeof little);
}

} // namespace

class MessagingTransportTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void socketPathIsTheTitleHash();
    void deliversText_data();
    void deliversText();
    void tooLongTextIsNotSent();
    void findsOnlyListeningWindows();
    void renameMovesTheTitle();
    void liveTitleCannotBeTakenTwice();
    void staleSocketIsReplaced();
    void activatesAndReportsForeground();
    void activationBringsTheModalDialogForward();
    void nestedSendDoesNotLockUp();
    void nestedSendAcrossProcesses();
    void silentReceiverTimesOut();
    void fullQueueIsWaitedForWithinTheBound();
    void badRequestsAreDropped_data();
    void badRequestsAreDropped();
};

void MessagingTransportTest::socketPathIsTheTitleHash()
{
    // Outside programs compute the same name: SHA-256 of the UTF-8 bytes, lower-case hex.
    QCOMPARE(socketPath(u"Mirelo[Ombrelアプリ]"_s),
             RuntimeFolder::path() + u"/83c0f553f98591d871fc53a131344f3911e60d1fd26db046c0a45b459af72932"_s);
}

void MessagingTransportTest::deliversText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<uint>("answer");
    QTest::newRow("remote key") << u"122_2"_s << 1u;
    QTest::newRow("handler says no") << u"123_1"_s << 0u;
    QTest::newRow("japanese") << u"サブページ(1)_--時--分_①髙﨑"_s << 1u;
    QTest::newRow("outside CP932") << u"Müller 😀"_s << 1u;
    // An empty text must still arrive as one empty entry in texts, not as no call at all.
    QTest::newRow("empty") << QString() << 1u;
    QTest::newRow("long") << QString(30000, u'あ') << 1u;
    // One byte per 'a' plus the terminating NUL makes cbData 65524, and with the 12-byte header
    // the request is exactly 64 KiB; one more character is refused in tooLongTextIsNotSent.
    QTest::newRow("largest that fits") << QString(64 * 1024 - 13, u'a') << 1u;
}

void MessagingTransportTest::deliversText()
{
    QFETCH(QString, text);
    QFETCH(uint, answer);
    Receiver receiver;
    receiver.answer = answer;
    QVERIFY(receiver.titled.listen(u"Mirelo[Ombrelアプリ]"_s));

    const std::optional<quint32> got = sendText(u"Mirelo[Ombrelアプリ]"_s, text);
    QVERIFY(got);
    QCOMPARE(*got, answer);
    // Checked before any further event: the handler has run by the time the answer arrives.
    QCOMPARE(receiver.texts, QStringList{text});
}

void MessagingTransportTest::tooLongTextIsNotSent()
{
    Receiver receiver;
    QVERIFY(receiver.titled.listen(u"long"_s));
    QVERIFY(!sendText(u"long"_s, QString(64 * 1024 - 12, u'a')));
    QVERIFY(!sendText(u"long"_s, QString(32 * 1024 - 6, u'あ')));
    // sendText returned no value for both texts, and the handler was never called.
    QCOMPARE(receiver.texts, QStringList());
}

void MessagingTransportTest::findsOnlyListeningWindows()
{
    // Timed so that a title with no socket fails at once instead of running into a connect
    // timeout.
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!exists(u"Pellam[Ombrelアプリ]"_s));
    QVERIFY(!sendText(u"Pellam[Ombrelアプリ]"_s, u"122_1"_s));
    QVERIFY(!bringToFront(u"Pellam[Ombrelアプリ]"_s));
    QVERIFY2(clock.elapsed() < 1000, "a missing window must not be waited for");

    Receiver receiver;
    QVERIFY(receiver.titled.listen(u"Pellam[Ombrelアプリ]"_s));
    QVERIFY(exists(u"Pellam[Ombrelアプリ]"_s));
    // A trailing space gives a different title and so a different socket path, which nobody
    // listens on.
    QVERIFY(!exists(u"Pellam[Ombrelアプリ] "_s));
    QCOMPARE(sendText(u"Pellam[Ombrelアプリ]"_s, u"122_1"_s), 1u);
    QCOMPARE(receiver.texts, QStringList{u"122_1"_s}); // looking it up delivered nothing

    receiver.titled.close();
    QVERIFY(!exists(u"Pellam[Ombrelアプリ]"_s));
    // close removes the socket file as well as stopping the listener.
    QVERIFY(!QFileInfo::exists(socketPath(u"Pellam[Ombrelアプリ]"_s)));
}

void MessagingTransportTest::renameMovesTheTitle()
{
    Receiver receiver;
    // Calling listen again on a window that already listens renames it: the new title is served,
    // and the old title's socket file is removed.
    QVERIFY(receiver.titled.listen(u"2024/05/06_--時--分_サブページ"_s));
    QVERIFY(receiver.titled.listen(u"2024/05/06_--時--分_会議"_s));
    QCOMPARE(receiver.titled.title(), u"2024/05/06_--時--分_会議"_s);
    QVERIFY(!exists(u"2024/05/06_--時--分_サブページ"_s));
    QVERIFY(!QFileInfo::exists(socketPath(u"2024/05/06_--時--分_サブページ"_s)));
    QCOMPARE(sendText(u"2024/05/06_--時--分_会議"_s, u"123_1"_s), 1u);
    QCOMPARE(receiver.texts, QStringList{u"123_1"_s});
}

void MessagingTransportTest::liveTitleCannotBeTakenTwice()
{
    Receiver first;
    Receiver second;
    QVERIFY(first.titled.listen(u"taken"_s));
    QVERIFY(second.titled.listen(u"own"_s));

    QString error;
    // When a live window owns the title, listen fails and reports the reason through the optional
    // error string.
    QVERIFY(!second.titled.listen(u"taken"_s, &error));
    QVERIFY(!error.isEmpty());
    // The failed rename keeps the old title, and the owner of "taken" was not disturbed.
    QCOMPARE(second.titled.title(), u"own"_s);
    QVERIFY(exists(u"own"_s));
    QCOMPARE(sendText(u"taken"_s, u"122_2"_s), 1u);
    QCOMPARE(first.texts, QStringList{u"122_2"_s});
    QCOMPARE(second.texts, QStringList());
}

void MessagingTransportTest::staleSocketIsReplaced()
{
    // What a crashed program leaves behind: a socket file nobody listens on.
    QVERIFY(RuntimeFolder::ensure());
    const QByteArray path = QFile::encodeName(socketPath(u"crashed"_s));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(fd >= 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path must also hold the terminating zero byte, which the zero-initialisation of address
    // supplies.
    QVERIFY(size_t(path.size()) < sizeof address.sun_path);
    std::memcpy(address.sun_path, path.constData(), path.size());
    // bind creates the socket file, and closing the descriptor without unlinking it leaves the
    // file on disk with no listener.
    QCOMPARE(::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
    ::close(fd);
    QVERIFY(QFileInfo::exists(QFile::decodeName(path)));
    // The file exists, yet exists() is false: a leftover file with nothing listening counts as
    // absent.
    QVERIFY(!exists(u"crashed"_s));

    Receiver receiver;
    // listen has to replace the stale file before it can bind the same path.
    QVERIFY(receiver.titled.listen(u"crashed"_s));
    QCOMPARE(sendText(u"crashed"_s, u"122_2"_s), 1u);
    QCOMPARE(receiver.texts, QStringList{u"122_2"_s});
}

void MessagingTransportTest::activatesAndReportsForeground()
{
    Receiver receiver;
    QVERIFY(receiver.titled.listen(u"front"_s));
    QWidget other;
    receiver.window.show();
    other.show();
    other.activateWindow();
    QTRY_VERIFY(other.isActiveWindow());
    // Another window is active, so isInFront is false even though the receiver's window is shown.
    QVERIFY(!isInFront(u"front"_s));

    receiver.window.showMinimized();
    // bringToFront also restores a minimized window, as the next check shows.
    QVERIFY(bringToFront(u"front"_s));
    QVERIFY(!receiver.window.isMinimized());
    QTRY_VERIFY(receiver.window.isActiveWindow());
    QVERIFY(isInFront(u"front"_s));
    // Activation delivers no text, so the handler sees nothing.
    QCOMPARE(receiver.texts, QStringList());

    // A TitledWindow without a widget still listens and can be found, but it has nothing to raise
    // or to report as in front.
    TitledWindow windowless(nullptr, {});
    QVERIFY(windowless.listen(u"no window"_s));
    QVERIFY(exists(u"no window"_s));
    QVERIFY(!bringToFront(u"no window"_s));
    QVERIFY(!isInFront(u"no window"_s));
}

void MessagingTransportTest::activationBringsTheModalDialogForward()
{
    Receiver receiver;
    QVERIFY(receiver.titled.listen(u"with dialog"_s));
    receiver.window.show();
    QDialog dialog(&receiver.window);
    dialog.setModal(true);
    dialog.show();
    QWidget other;
    other.show();
    other.activateWindow();
    QTRY_VERIFY(other.isActiveWindow());

    QVERIFY(bringToFront(u"with dialog"_s));
    // The dialog, which blocks its window, is what comes to the front; the window counts as in front with it.
    QTRY_VERIFY(dialog.isActiveWindow());
    QVERIFY(isInFront(u"with dialog"_s));
}

void MessagingTransportTest::nestedSendDoesNotLockUp()
{
    // The test sends to B; B's handler sends to A in this same process while the first send still waits.
    Receiver a;
    QWidget windowB;
    // B's handler blocks in its own send to A, which must be served in this same process
    // meanwhile; the inner 2000 ms bound lies inside the outer 4000 ms one, and value_or(0) turns
    // a failed inner send into 0, which fails the comparison below.
    TitledWindow b(&windowB, [](const QString &text) { return sendText(u"A"_s, text + u"!"_s, 2000).value_or(0); });
    QVERIFY(a.titled.listen(u"A"_s));
    QVERIFY(b.listen(u"B"_s));

    QCOMPARE(sendText(u"B"_s, u"123_1"_s, 4000), 1u);
    QCOMPARE(a.texts, QStringList{u"123_1!"_s});
}

void MessagingTransportTest::nestedSendAcrossProcesses()
{
    Receiver here;
    QVERIFY(here.titled.listen(u"transport test"_s));
    QProcess echo;
    echo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The helper's arguments are its own title and the title it sends back to, which is the one
    // "here" listens on.
    echo.start(QStringLiteral(ECHO_WINDOW), {u"echo window"_s, u"transport test"_s});
    // Kills the helper if a check returns early, so the process does not outlive the test.
    const auto stop = qScopeGuard([&echo] {
        if (echo.state() != QProcess::NotRunning) {
            echo.kill();
            echo.waitForFinished();
        }
    });
    // The helper prints "ready" once it listens; a send before that would find no window.
    QVERIFY(echo.waitForReadyRead(10000));
    QCOMPARE(echo.readLine().trimmed(), "ready");

    // The echo window answers only after its own send back to us was served while we waited.
    const QString text = u"日本語のテキスト①"_s;
    QCOMPARE(sendText(u"echo window"_s, text), 1u);
    QCOMPARE(here.texts, QStringList{text});

    // We stop waiting before the echo window answers; its late answer to a closed connection must not harm it.
    QVERIFY(!sendText(u"echo window"_s, u"wait"_s, 200));
    QVERIFY(echo.waitForReadyRead(10000));
    QCOMPARE(echo.readLine().trimmed(), "answered");
    // A further send still succeeds, so the helper survived answering on the closed connection.
    QCOMPARE(sendText(u"echo window"_s, u"again"_s), 1u);
    QCOMPARE(here.texts, (QStringList{text, u"again"_s}));

    // "quit" is still answered with 1 before the helper exits with code 0.
    QCOMPARE(sendText(u"echo window"_s, u"quit"_s), 1u);
    // It may have ended while we waited for its answer; waitForFinished says false for a process already seen ended.
    QVERIFY(echo.state() == QProcess::NotRunning || echo.waitForFinished(5000));
    QCOMPARE(echo.exitStatus(), QProcess::NormalExit);
    QCOMPARE(echo.exitCode(), 0);
}

void MessagingTransportTest::silentReceiverTimesOut()
{
    // A listener that never answers: every wait must end by its bound.
    QVERIFY(RuntimeFolder::ensure());
    // A QLocalServer accepts connections but never reads or answers, so the socket is live but
    // silent.
    QLocalServer mute;
    QVERIFY(mute.listen(socketPath(u"mute"_s)));
    QElapsedTimer clock;
    clock.start();
    // exists counts a listener that accepts as present even though it never answers.
    QVERIFY(exists(u"mute"_s, 300));
    QVERIFY(!sendText(u"mute"_s, u"122_2"_s, 300));
    QVERIFY(!isInFront(u"mute"_s, 300));
    QVERIFY(!bringToFront(u"mute"_s, 300));
    // Four waits of 300 ms each, with slack, must stay under 3 s.
    QVERIFY(clock.elapsed() < 3000);
}

void MessagingTransportTest::fullQueueIsWaitedForWithinTheBound()
{
    // A listener that takes no connection off its queue: once the queue is full, connecting is refused for now.
    QVERIFY(RuntimeFolder::ensure());
    const QByteArray path = QFile::encodeName(socketPath(u"busy"_s));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(fd >= 0);
    const auto closeListener = qScopeGuard([&] {
        ::close(fd);
        ::unlink(path.constData());
    });
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), path.size());
    QCOMPARE(::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
    // Backlog 0 lets the queue fill after very few connections, and accept is never called on this
    // listener until the end.
    QCOMPARE(::listen(fd, 0), 0);
    std::vector<int> waiting;
    const auto closeWaiting = qScopeGuard([&] {
        for (int w : waiting)
            ::close(w);
    });
    // Non-blocking connects fill the queue until one is refused with EAGAIN, which signals a full
    // backlog for Unix-domain sockets; the refused socket is also kept in waiting, so the guard
    // closes it.
    for (;;) {
        const int w = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
        QVERIFY(w >= 0);
        waiting.push_back(w);
        if (::connect(w, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
            QCOMPARE(errno, EAGAIN);
            break;
        }
        // Caps the loop, so a system that never refuses makes the test fail instead of spinning.
        QVERIFY(waiting.size() < 100);
    }

    QElapsedTimer clock;
    clock.start();
    QVERIFY(!sendText(u"busy"_s, u"122_2"_s, 300));
    // sendText keeps waiting on a refused connect until its 300 ms bound instead of failing at
    // once, hence at least 250 ms and well under 2 s.
    QVERIFY(clock.elapsed() >= 250);
    QVERIFY(clock.elapsed() < 2000);
    // Once the listener takes a connection, there is room again.
    const int taken = ::accept(fd, nullptr, nullptr);
    QVERIFY(taken >= 0);
    ::close(taken);
    // Once accept frees a slot, a new connection gets in again.
    QVERIFY(exists(u"busy"_s, 300));
}

void MessagingTransportTest::badRequestsAreDropped_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("waitsForBound"); // false: dropped as soon as it is seen

    // The start of a text request: operation 1, then a zero field, each four bytes; cbData and the
    // text follow.
    const QByteArray text = number(1) + number(0);
    QTest::newRow("unknown operation") << number(7) << false;
    QTest::newRow("operation 0") << number(0) << false;
    QTest::newRow("activate with more bytes") << number(2) + "x" << false;
    QTest::newRow("cbData 0") << text + number(0) << false;
    QTest::newRow("cbData over 64 KiB") << text + number(70000) << false;
    // The 12 header bytes plus cbData 65525 make 65537, one byte past 64 KiB.
    QTest::newRow("request over 64 KiB") << text + number(64 * 1024 - 11) << false;
    QTest::newRow("text without NUL") << text + number(5) + "122_2" << false;
    QTest::newRow("bytes after the NUL") << text + number(6) + QByteArray("122_2\0x", 7) << false;
    // The last three rows are incomplete rather than malformed, so the receiver can only drop them
    // when its request bound runs out.
    QTest::newRow("nothing sent") << QByteArray() << true;
    QTest::newRow("truncated header") << text.first(6) << true;
    QTest::newRow("cbData larger than sent") << text + number(10) + "122_" << true;
}

void MessagingTransportTest::badRequestsAreDropped()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, waitsForBound);
    Receiver receiver;
    // Incomplete rows get a 500 ms bound and malformed rows 60 s, so a malformed request dropped
    // within the 5 s below must have been rejected on its bytes, not by the bound.
    receiver.titled.setRequestBound(waitsForBound ? 500 : 60000);
    QVERIFY(receiver.titled.listen(u"target"_s));

    QLocalSocket bad;
    bad.connectToServer(socketPath(u"target"_s));
    QVERIFY(bad.waitForConnected(1000));
    bad.write(bytes);
    bad.flush();

    // Others are served meanwhile.
    QCOMPARE(sendText(u"target"_s, u"122_2"_s, 2000), 1u);
    // An incomplete request keeps its connection open until its bound ends, even after the good
    // request has been served.
    if (waitsForBound)
        QCOMPARE(bad.state(), QLocalSocket::ConnectedState);
    QTRY_COMPARE_WITH_TIMEOUT(bad.state(), QLocalSocket::UnconnectedState, 5000);
    QCOMPARE(bad.readAll(), QByteArray()); // no answer
    QCOMPARE(receiver.texts, QStringList{u"122_2"_s});
    // The receiver still serves requests after dropping the bad one.
    QCOMPARE(sendText(u"target"_s, u"123_1"_s, 2000), 1u);
}

QTEST_MAIN(MessagingTransportTest)
#include "MessagingTransportTest.moc"
