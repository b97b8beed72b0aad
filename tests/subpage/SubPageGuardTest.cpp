/*
 * Drives SubPageWindow in a temporary folder tree to test what keeps it from writing over pages: a
 * second editor for a name already open, a rename onto a name in use, and a page file that cannot
 * be read. Windows come from open, which puts the scripted prompt, the recording launcher, the
 * folder paths and an optional read hook into SubPageServices. init rebuilds the folders and
 * resets the prompt and hook before each slot; cleanup deletes the tree. Results are checked on
 * the prompt log, WindowFinder and the bytes on disk.
 */
#include "common/TextFile.h"
#include "platform/WindowFinder.h"
#include "subpage/SubPageFile.h"
#include "subpage/SubPageWindow.h"
#include "support/ChildLookup.h"
#include "support/NamedLookup.h"
#include "support/TestDoubles.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Page names, used both as file names under Sub and as window titles; kOther is what the rename
// tests try to rename to.
const QString kName = u"2026年12月12日_--時--分_サブページ"_s;
const QString kOther = u"2026年12月12日_--時--分_Ｂ"_s;

// Returns the file's bytes, or empty bytes when it cannot be opened, so a missing file compares
// equal to an empty one.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// What keeps the editor from writing over a page: one editor per page and per name, never over a file it could not
// read.
class SubPageGuardTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void secondEditorBringsTheFirstForward();
    void refusedRenameChangesNothing_data();
    void refusedRenameChangesNothing();
    void unreadablePageIsNeverWrittenOver_data();
    void unreadablePageIsNeverWrittenOver();

private:
    std::unique_ptr<SubPageWindow> open(const QString &name);
    // Path of a page's file in the Sub folder made by init.
    QString sub(const QString &name) const { return m_dir->path() + u"/home/Mirelo_Data/Sub/"_s + name; }
    // Path of the album data of the same name, which a rename deals with too.
    QString album(const QString &name) const { return m_dir->path() + u"/home/Ferrow_Data/"_s + name; }

    std::unique_ptr<QTemporaryDir> m_dir;
    ScriptedPrompt m_prompt;
    RecordingLauncher m_launcher;
    // When set, stands in for file reading in windows opened afterwards; init clears it.
    SubPageFile::Reader m_read;
};

void SubPageGuardTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // The folders are made afresh for each test.
    for (const QString &folder : {u"/Mirelo"_s, u"/home/Mirelo_Data/Sub"_s, u"/home/Ferrow_Data"_s})
        QDir().mkpath(m_dir->path() + folder);
    m_prompt = ScriptedPrompt();
    m_read = {};
}

void SubPageGuardTest::cleanup()
{
    m_dir.reset();
}

std::unique_ptr<SubPageWindow> SubPageGuardTest::open(const QString &name)
{
    SubPageServices services{
        m_prompt,
        m_launcher,
        {m_dir->path() + u"/Mirelo"_s, m_dir->path() + u"/home"_s, m_dir->path() + u"/config"_s, m_dir->path()}};
    services.readFile = m_read;
    auto window = std::make_unique<SubPageWindow>(services);
    // Null means startUp refused the page; a window that ended at once is returned unshown so the
    // test can inspect it.
    if (!window->startUp(name))
        return nullptr;
    if (!window->hasEnded())
        window->show();
    return window;
}

void SubPageGuardTest::secondEditorBringsTheFirstForward()
{
    const auto first = open(kName);
    QVERIFY(first);
    // Typing before taking the bytes means any write by the second start would show as a change.
    QTest::keyClicks(named<QPlainTextEdit>(*first, u"本文"_s), u"typed"_s);
    // Another window takes focus so that raising the first editor again can be seen.
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    QTRY_VERIFY(elsewhere.isActiveWindow());
    const QByteArray before = bytesOf(sub(kName));

    // As when the calendar is asked twice at once: the second editor ends at once, without a word.
    const auto second = open(kName);
    QVERIFY(second);
    QVERIFY(second->hasEnded());
    QVERIFY(!second->isVisible());
    QVERIFY(m_prompt.shown.isEmpty());
    QTRY_VERIFY(first->isActiveWindow());
    QCOMPARE(bytesOf(sub(kName)), before);
    QVERIFY(WindowFinder::exists(kName));

    // Closing writes the typed text to the page's file.
    first->close();
    QCOMPARE(SubPageFile::load(sub(kName))->text, u"typed"_s);
}

void SubPageGuardTest::refusedRenameChangesNothing_data()
{
    QTest::addColumn<bool>("otherEditorOpen");
    QTest::addColumn<QString>("message");
    // Its file was removed by hand, so only the live window tells that the name is taken.
    QTest::newRow("another editor has the name")
        << true << u"同じ名前のサブページがほかのウィンドウで開かれています\n他のタイトルに変更して下さい"_s;
    // The title is taken first and given back when the files cannot move.
    QTest::newRow("album data of the name exists") << false << u"名前を変更できませんでした\n"_s;
}

void SubPageGuardTest::refusedRenameChangesNothing()
{
    QFETCH(bool, otherEditorOpen);
    QFETCH(QString, message);
    std::unique_ptr<SubPageWindow> other;
    if (otherEditorOpen) {
        other = open(kOther);
        QVERIFY(other);
        QVERIFY(QFile::remove(sub(kOther)));
    } else {
        // Album data already under kOther makes moving the files fail.
        QVERIFY(TextFile::writeLines(album(kOther), {u"someone else's"_s}));
    }
    const auto window = open(kName);
    QVERIFY(window);
    // Album data under the page's own name must survive the refused rename unchanged.
    QVERIFY(TextFile::writeLines(album(kName), {u"album"_s}));
    QTest::keyClicks(named<QPlainTextEdit>(*window, u"本文"_s), u"mine"_s);

    // The rename dialog is modal and blocks the click below, so a zero timer answers it once it is
    // up: Ｂ as title, OK, and reject if it stays open.
    QTimer::singleShot(0, this, [] {
        QWidget *dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        named<QLineEdit>(*dialog, u"タイトル"_s)->setText(u"Ｂ"_s);
        QTest::mouseClick(named<QPushButton>(*dialog, u"OK"_s), Qt::LeftButton);
        if (dialog->isVisible())
            static_cast<QDialog *>(dialog)->reject();
    });
    QTest::mouseClick(named<QPushButton>(*window, u"変更"_s), Qt::LeftButton);

    // Exactly one message, titled with the old name; the window, its file and both album files
    // stay as before.
    QCOMPARE(m_prompt.shown.size(), 1);
    QVERIFY2(m_prompt.shown[0].text.startsWith(message), qPrintable(m_prompt.shown[0].text));
    QCOMPARE(m_prompt.shown[0].title, kName);
    QCOMPARE(window->windowTitle(), kName);
    QVERIFY(WindowFinder::exists(kName));
    QVERIFY(QFile::exists(sub(kName)));
    QVERIFY(!QFile::exists(sub(kOther)));
    QCOMPARE(*TextFile::readLines(album(kName)), QStringList{u"album"_s});
    if (otherEditorOpen)
        QVERIFY(!QFile::exists(album(kOther)));
    else
        QCOMPARE(*TextFile::readLines(album(kOther)), QStringList{u"someone else's"_s});

    // Closing still saves under the old name.
    window->close();
    QCOMPARE(SubPageFile::load(sub(kName))->text, u"mine"_s);
    if (other) {
        // The other editor still answers under its name and writes its own page back.
        QVERIFY(WindowFinder::exists(kOther));
        other->close();
        QCOMPARE(SubPageFile::load(sub(kOther))->text, QString());
    }
}

void SubPageGuardTest::unreadablePageIsNeverWrittenOver_data()
{
    QTest::addColumn<bool>("readFails"); // the first read fails; else the name is a link that leads nowhere
    QTest::newRow("read error") << true;
    QTest::newRow("link that leads nowhere") << false;
}

void SubPageGuardTest::unreadablePageIsNeverWrittenOver()
{
    QFETCH(bool, readFails);
    // One person, some text and default reserved texts.
    const SubPage page{{u"山田 太郎   [株式会社ＡＢＣ:営業部]"_s}, u"old text"_s, {}};
    int reads = 0;
    if (readFails) {
        QVERIFY(SubPageFile::save(sub(kName), page));
        // Fails only on the first call, with a message naming the path; later calls read the real
        // file, so the next open succeeds.
        m_read = [&reads](const QString &path, QString *error) -> std::optional<QByteArray> {
            if (reads++ > 0)
                return bytesOf(path);
            *error = u"ファイル %1 を読み込めません: 読み書きのエラーが発生しました"_s.arg(path);
            return std::nullopt;
        };
    } else {
        // The link target lies in a folder that does not exist.
        QVERIFY(QFile::link(m_dir->path() + u"/unmounted/page"_s, sub(kName)));
    }
    const QByteArray before = bytesOf(sub(kName));

    // The refused open shows one error box and leaves no window under the name.
    QVERIFY(!open(kName));
    QCOMPARE(m_prompt.shown.size(), 1);
    QVERIFY(m_prompt.shown[0].text.startsWith(u"サブページファイルを読み込めませんでした\n"_s));
    QCOMPARE(m_prompt.shown[0].icon, BoxIcon::Error);
    QVERIFY(!WindowFinder::exists(kName));
    // What stood at the name, file or link, stays with its bytes, and nothing else appears in Sub,
    // hidden and system entries included.
    QCOMPARE(QFileInfo(sub(kName)).isSymLink(), !readFails);
    QCOMPARE(bytesOf(sub(kName)), before);
    QCOMPARE(QDir(m_dir->path() + u"/home/Mirelo_Data/Sub"_s).entryList(QDir::Files | QDir::System | QDir::Hidden),
             QStringList{kName});

    if (readFails) {
        // The error has passed: the page is all there the next time.
        const auto window = open(kName);
        QVERIFY(window);
        // The reopened window holds the page as it was saved.
        QCOMPARE(window->page(), page);
    }
}

QTEST_MAIN(SubPageGuardTest)
#include "SubPageGuardTest.moc"
