/*
 * Drives a SubPageWindow, built through EditorFixture, to the end the system asks for. One case
 * mounts a small tmpfs on the sub-page folder and fills it, so that closing cannot save. It then
 * checks that the old file, the typed text and the window all survive, and that a SIGTERM passed
 * through ShutdownSignals to requestShutdown puts the text into a rescue file instead. The other
 * case raises the signal while a box or dialog is open (at start-up, on delete or on the title
 * change) and expects the page saved in place, the window ended and no rescue file.
 */
#include "common/TextFile.h"
#include "platform/ShutdownSignals.h"
#include "platform/ToolBar.h"
#include "platform/WindowFinder.h"
#include "subpage/SubPageFile.h"
#include "subpage/SubPageWindow.h"
#include "support/ChildLookup.h"
#include "support/EditorFixture.h"
#include "support/NamedLookup.h"

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

// The editor told to end by the system: on a full disk, and while one of its boxes is open.
class SubPageShutdownTest : public QObject, private EditorFixture
{
    Q_OBJECT

private Q_SLOTS:
    void init() { setUp(); }
    void cleanup() { tearDown(); }
    void fullDiskKeepsTheWindowAndASignalRescues();
    void signalWhileABoxIsOpen_data();
    void signalWhileABoxIsOpen();
};

void SubPageShutdownTest::fullDiskKeepsTheWindowAndASignalRescues()
{
    if (::geteuid() != 0)
        QSKIP("Mounting a small file system for the sub-page folder needs root");
    // A 64 KiB tmpfs is filled by the loop below, so the save on close finds no room.
    if (QProcess::execute(u"mount"_s, {u"-t"_s, u"tmpfs"_s, u"-o"_s, u"size=64k"_s, u"tmpfs"_s, m_sub}) != 0)
        QSKIP("Could not mount a tmpfs on the sub-page folder");
    // Set only once the mount has succeeded.
    m_mounted = m_sub;

    m_window = open(kName);
    QVERIFY(m_window);
    QFile page(sub(kName));
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QByteArray written = page.readAll();
    page.close();
    // Opening wrote the page file; its bytes are kept to prove below that the failed save left it
    // whole.
    QCOMPARE(written.count("\r\n"), 22);
    // Fill what is left of the disk.
    const int fd = ::open(QFile::encodeName(m_sub + u"/.filler"_s).constData(), O_WRONLY | O_CREAT, 0600);
    QVERIFY(fd >= 0);
    const QByteArray block(4096, 'x');
    // Writes 4096-byte blocks until write returns 0 or -1, that is until the tmpfs is full.
    while (::write(fd, block.constData(), size_t(block.size())) > 0) {
    }
    ::close(fd);

    auto *text = named<QPlainTextEdit>(*m_window, u"本文"_s);
    // 6000 three-byte characters are 18000 bytes in UTF-8, more than the filled disk can take.
    text->setPlainText(QString(6000, u'字'));
    m_window->close();

    // The old file is whole, the user was told why, and the text is still there to save again or copy.
    QVERIFY(page.open(QIODevice::ReadOnly));
    QCOMPARE(page.readAll(), written);
    page.close();
    QCOMPARE(m_prompt.shown.size(), 1);
    QCOMPARE(m_prompt.shown[0].icon, BoxIcon::Error);
    QCOMPARE(m_prompt.shown[0].title, kName);
    QVERIFY2(m_prompt.shown[0].text.contains(u"ディスクの空き容量が足りません"_s), qPrintable(m_prompt.shown[0].text));
    QVERIFY(m_window->isVisible());
    QVERIFY(!m_window->hasEnded());
    QCOMPARE(text->toPlainText(), QString(6000, u'字'));
    QVERIFY(WindowFinder::exists(kName, 1000));
    QVERIFY(QDir(rescueFolder()).entryList(QDir::Files).isEmpty());

    // SIGTERM cannot ask anybody: the page goes into a rescue file and the editor ends.
    ShutdownSignals signalsToEnd;
    // QTRY_VERIFY below keeps the event loop running, so the request raised by the signal can
    // reach the window.
    connect(&signalsToEnd, &ShutdownSignals::shutdownRequested, m_window.get(), &SubPageWindow::requestShutdown);
    ::raise(SIGTERM);
    QTRY_VERIFY(m_window->hasEnded());
    // Still one box: ending on the signal shows no second error.
    QCOMPARE(m_prompt.shown.size(), 1);
    QVERIFY(!m_window->isVisible());
    QVERIFY(!WindowFinder::exists(kName, 1000));
    const QStringList rescued = QDir(rescueFolder()).entryList(QDir::Files);
    QCOMPARE(rescued.size(), 1);
    QVERIFY2(rescued[0].startsWith(kName + u'_'), qPrintable(rescued[0]));
    SubPage expected;
    expected.text = QString(6000, u'字');
    // The rescue file has the page's line form, holding the text with no persons.
    QCOMPARE(TextFile::readLines(rescueFolder() + u'/' + rescued[0]), SubPageFile::toLines(expected));
}

void SubPageShutdownTest::signalWhileABoxIsOpen_data()
{
    QTest::addColumn<QString>("when");
    QTest::newRow("start-up message") << u"start-up"_s;
    QTest::newRow("delete question") << u"delete"_s;
    QTest::newRow("title dialog") << u"title dialog"_s;
    QTest::newRow("message over the title dialog") << u"message over the title dialog"_s;
}

void SubPageShutdownTest::signalWhileABoxIsOpen()
{
    QFETCH(QString, when);
    ShutdownSignals signalsToEnd;
    // Each window built here is wired to the same ShutdownSignals before it starts, so a signal
    // during startUp or under a modal box already reaches it.
    const auto openConnected = [&] {
        auto window = std::make_unique<SubPageWindow>(
            SubPageServices{m_prompt,
                            m_launcher,
                            {m_program, m_dir->path() + u"/home"_s, m_dir->path() + u"/config"_s, m_dir->path()}});
        connect(&signalsToEnd, &ShutdownSignals::shutdownRequested, window.get(), &SubPageWindow::requestShutdown);
        return window;
    };

    if (when == u"start-up"_s) {
        // A file that cannot be a page: the start-up warns, and the signal comes while it does.
        QVERIFY(TextFile::writeLines(sub(kName), {u"only one line"_s}));
        // Set before startUp, so the signal arrives while the start-up warning is being asked.
        m_prompt.signalOnAsk = true;
        m_window = openConnected();
        QVERIFY(m_window->startUp(kName));
        QCOMPARE(m_prompt.shown.size(), 1);
        QVERIFY(m_window->hasEnded());
        QVERIFY(!WindowFinder::exists(kName, 1000));
        // Nothing was changed, so the unreadable file is kept as it was.
        QCOMPARE(*TextFile::readLines(sub(kName)), QStringList{u"only one line"_s});
        return;
    }

    m_window = openConnected();
    QVERIFY(m_window->startUp(kName));
    m_window->show();
    QTest::keyClicks(named<QPlainTextEdit>(*m_window, u"本文"_s), u"typed"_s);
    // Set only after typing, so the page has unsaved text when the box asks.
    m_prompt.signalOnAsk = true;
    if (when == u"delete"_s) {
        QTest::mouseClick(named<ToolImage>(*m_window, u"サブページ削除"_s), Qt::LeftButton);
        QCOMPARE(m_prompt.shown.size(), 1);
        QVERIFY(!m_window->pageDeleted());
    } else {
        // A zero-delay timer runs once the click below has opened the modal title dialog and its
        // event loop is turning, so activeModalWidget finds it.
        QTimer::singleShot(0, this, [when] {
            QWidget *dialog = QApplication::activeModalWidget();
            QVERIFY(dialog);
            if (when == u"title dialog"_s)
                ::raise(SIGTERM);
            else // the page's own name is taken: a message over the dialog
                QTest::mouseClick(named<QPushButton>(*dialog, u"OK"_s), Qt::LeftButton);
        });
        QTest::mouseClick(named<QPushButton>(*m_window, u"変更"_s), Qt::LeftButton);
        // mouseClick returns only after the dialog's loop has ended, and no modal widget may be
        // left behind.
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }
    QVERIFY(m_window->hasEnded());
    QVERIFY(!m_window->isVisible());
    QVERIFY(!WindowFinder::exists(kName, 1000));
    // The disk has room here, so ending saves the typed text into the page itself rather than into
    // a rescue file.
    const auto page = SubPageFile::load(sub(kName));
    QVERIFY(page);
    QCOMPARE(page->text, u"typed"_s);
    QVERIFY(QDir(rescueFolder()).entryList(QDir::Files).isEmpty());
}

QTEST_MAIN(SubPageShutdownTest)
#include "SubPageShutdownTest.moc"
