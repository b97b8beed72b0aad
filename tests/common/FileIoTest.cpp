/*
 * Tests FileIo. readAll reads a file only up to a size bound, and must refuse FIFOs, sockets,
 * folders and endless devices without hanging or reading everything. writeAll must flush the file,
 * rename it into place and then flush the folder. setFaultHook shows that order: the hook sees
 * each Call with its target and returns 0 to let it go ahead, or an errno to make it fail. Each
 * hook is cleared with an empty function before the next check. reason is checked to give worded
 * text for every errno the C library knows.
 */
#include "common/FileIo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

class FileIoTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readIsBounded_data();
    void readIsBounded();
    void folderIsFlushedAfterTheRename();
    void everySystemErrorHasAReason();
};

namespace {

// A socket file in the place of a file, as a program listening there leaves it.
bool bindSocket(const QString &path)
{
    // The socket is only needed to leave a socket file at the path; it is closed at once, and the
    // file stays behind after bind.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    // sun_path needs room for a terminating NUL, which the zeroed address supplies, so a name as
    // long as the buffer is refused.
    if (fd < 0 || size_t(name.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

} // namespace

void FileIoTest::readIsBounded_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("failure");
    const int none = int(FileIo::ReadFailure::None), unreadable = int(FileIo::ReadFailure::Unreadable);
    const int tooLarge = int(FileIo::ReadFailure::TooLarge);
    QTest::newRow("small file") << u"small"_s << none;
    QTest::newRow("exactly the bound") << u"bound"_s << none;
    QTest::newRow("one byte over the bound") << u"over"_s << tooLarge;
    // resize gives a file of 200 GiB with no data written; readAll must reject it from its size
    // alone, not by reading up to the bound.
    QTest::newRow("huge sparse file") << u"huge"_s << tooLarge;
    QTest::newRow("folder") << u"folder"_s << unreadable;
    // Opening a FIFO for reading blocks until a writer appears, so readAll must refuse it as
    // unreadable instead of waiting.
    QTest::newRow("pipe without a writer") << u"pipe"_s << unreadable;
    // /dev/zero never reaches end of file. It counts as unreadable, not too large, so the refusal
    // cannot depend on bytes read.
    QTest::newRow("endless device") << u"device"_s << unreadable;
    QTest::newRow("socket") << u"socket"_s << unreadable;
}

void FileIoTest::readIsBounded()
{
    QFETCH(QString, kind);
    QFETCH(int, failure);
    constexpr qint64 bound = 1000;
    QTemporaryDir dir;
    QString path = dir.filePath(u"file"_s);
    const auto make = [&](qint64 size) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(size));
    };
    // Each kind puts a different object at the same path; the "device" kind points the path at
    // /dev/zero instead.
    if (kind == u"small"_s)
        make(10);
    else if (kind == u"bound"_s)
        make(bound);
    else if (kind == u"over"_s)
        make(bound + 1);
    else if (kind == u"huge"_s)
        make(200LL << 30);
    else if (kind == u"folder"_s)
        QVERIFY(QDir().mkpath(path));
    else if (kind == u"pipe"_s)
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == u"socket"_s)
        QVERIFY(bindSocket(path));
    else
        path = u"/dev/zero"_s;

    QString error;
    FileIo::ReadFailure why = FileIo::ReadFailure::None;
    // why and error are set through pointers; why starts as None so that a success must leave it
    // there.
    const std::optional<QByteArray> bytes = FileIo::readAll(path, bound, &error, &why);
    QCOMPARE(int(why), failure);
    QCOMPARE(bytes.has_value(), failure == int(FileIo::ReadFailure::None));
    // A successful read returns the whole file, so its length matches the size on disk, which is
    // 10 or exactly the bound.
    if (bytes)
        QCOMPARE(bytes->size(), QFileInfo(path).size());
    else
        QVERIFY(error.contains(QDir::toNativeSeparators(path)));
    // Whatever the failure, the message must give a real reason rather than the generic "system
    // error" wording.
    QVERIFY2(!error.contains(u"システムエラー"_s), qPrintable(error));
    if (failure == int(FileIo::ReadFailure::TooLarge))
        QVERIFY(error.contains(u"ファイルが大きすぎます"_s));
}

void FileIoTest::folderIsFlushedAfterTheRename()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"note"_s);
    QStringList calls;
    // This hook only records Sync and Rename calls and returns 0, so every call goes through and
    // writeAll succeeds.
    FileIo::setFaultHook([&](FileIo::Call call, const QString &target) {
        if (call == FileIo::Call::Sync || call == FileIo::Call::Rename)
            calls.append(call == FileIo::Call::Sync ? u"sync"_s : u"rename"_s);
        Q_UNUSED(target);
        return 0;
    });
    QVERIFY(FileIo::writeAll(path, "text"));
    // Clearing the hook keeps later calls in this test, and other tests, from being recorded or
    // failed.
    FileIo::setFaultHook({});
    // The file reaches the disk, then its name, then the folder that holds the name.
    QCOMPARE(calls, (QStringList{u"sync"_s, u"rename"_s, u"sync"_s}));

    // A folder that cannot be flushed is a failed save: a crash could still undo the rename.
    FileIo::setFaultHook([n = 0](FileIo::Call call, const QString &) mutable {
        // n counts Sync calls; the second one is the folder flush in the order checked above, and
        // it fails with EIO.
        return call == FileIo::Call::Sync && ++n == 2 ? EIO : 0;
    });
    QString error;
    QVERIFY(!FileIo::writeAll(path, "more", &error));
    FileIo::setFaultHook({});
    // The EIO failure must show up as the read/write error message, not as a generic one.
    QVERIFY(error.contains(u"読み書きのエラーが発生しました"_s));

    // So is a folder that cannot even be opened to be flushed (out of descriptors, say).
    FileIo::setFaultHook(
        [](FileIo::Call call, const QString &) { return call == FileIo::Call::OpenFolder ? EMFILE : 0; });
    error.clear();
    QVERIFY(!FileIo::writeAll(path, "again", &error));
    FileIo::setFaultHook({});
    // The error names the file being saved, in native separators, even though the failing call was
    // on its folder.
    QVERIFY(error.contains(QDir::toNativeSeparators(path)));
}

// The user reads the system's reason in words, whatever errno a file or socket call gives.
void FileIoTest::everySystemErrorHasAReason()
{
    int known = 0;
    for (int number = 1; number < 200; ++number) {
        // Numbers for which the C library has no text are skipped, so only real errno values are
        // checked.
        if (QByteArray(std::strerror(number)).startsWith("Unknown error"))
            continue;
        ++known;
        const QString reason = FileIo::reason(number);
        // On failure the message shows the number, the system's own text and FileIo's reason side
        // by side.
        QVERIFY2(!reason.contains(u"システムエラー"_s) && !reason.contains(QString::number(number)),
                 qPrintable(u"%1 (%2): %3"_s.arg(number).arg(QString::fromLocal8Bit(std::strerror(number)), reason)));
    }
    // A count above 100 shows the loop really went over the system's error list rather than
    // skipping it all.
    QVERIFY(known > 100); // the system's list was there to go through
}

QTEST_GUILESS_MAIN(FileIoTest)
#include "FileIoTest.moc"
