#include "subpage/SubPageWindow.h"
#include "common/TextFile.h"
#include "platform/ShutdownSignals.h"
#include "platform/TitledWindow.h"
#include "platform/WindowFinder.h"
#include "subpage/SubPageFile.h"
#include "support/TestDoubles.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Answers like ScriptedPrompt; with signalOnAsk, every box is a real modal dialog that SIGTERM arrives in, as it
// would when the desktop ends the session while a message is on the screen. A box closed from outside answers as
// its close box does.
class SignalingPrompt : public ScriptedPrompt
{
public:
    bool signalOnAsk = false;

    BoxAnswer ask(const MessageBoxText &box) override
    {
        if (!signalOnAsk)
            return ScriptedPrompt::ask(box);
        shown.append(box);
        QDialog dialog;
        dialog.setModal(true);
        QTimer::singleShot(0, &dialog, [] { ::raise(SIGTERM); });
        if (dialog.exec() == QDialog::Accepted)
            return box.defaultAnswer;
        return box.buttons == BoxButtons::YesNo ? BoxAnswer::No : BoxAnswer::Ok;
    }
};

} // namespace

// The sub-page editor's window, in this process.
class SubPageWindowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void newPageIsWrittenAtOnce();
    void typedTextIsSavedOnClose();
    void longestNameSavesAndRenames();
    void unusableNamesAreRefused_data();
    void unusableNamesAreRefused();
    void unreadableFileIsKeptUnlessChanged_data();
    void unreadableFileIsKeptUnlessChanged();
    void deletingRemovesThePageAndItsAlbum();
    void declinedDeleteChangesNothing();
    void failedDeleteStepIsReportedAndNothingIsWrittenAgain();
    void albumInstallPromptAndStart();
    void renameRefusedWhileTheAlbumShowsThePage();
    void renameMovesPageAndAlbum();
    void resizeFollowsTheWindow();
    void fullDiskKeepsTheWindowAndASignalRescues();
    void missingFolderDoesNotKeepAnUntouchedPageOpen();
    void signalWhileABoxIsOpen_data();
    void signalWhileABoxIsOpen();

private:
    QString rescueFolder() const { return m_dir->path() + u"/config/Mirelo/rescue"_s; }

    std::unique_ptr<SubPageWindow> open(const QString &name);
    QString sub(const QString &name) const { return m_sub + u'/' + name; }
    QString album(const QString &name) const { return m_album + u'/' + name; }

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_program, m_sub, m_album;
    SignalingPrompt m_prompt;
    RecordingLauncher m_launcher;
    std::unique_ptr<SubPageWindow> m_window;
    QString m_mounted;
};

const QString kName = u"2026年12月12日_--時--分_サブページ"_s;

void SubPageWindowTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_program = m_dir->path() + u"/Mirelo"_s;
    m_sub = m_dir->path() + u"/home/Mirelo_Data/Sub"_s;
    m_album = m_dir->path() + u"/home/Ferrow_Data"_s;
    for (const QString &folder : {m_program, m_sub, m_album})
        QDir().mkpath(folder);
    m_prompt = SignalingPrompt();
    m_launcher = RecordingLauncher();
}

void SubPageWindowTest::cleanup()
{
    m_window.reset();
    if (!m_mounted.isEmpty())
        QProcess::execute(u"umount"_s, {m_mounted});
    m_mounted.clear();
}

std::unique_ptr<SubPageWindow> SubPageWindowTest::open(const QString &name)
{
    auto window = std::make_unique<SubPageWindow>(SubPageServices{
        m_prompt, m_launcher, {m_program, m_dir->path() + u"/home"_s, m_dir->path() + u"/config"_s, m_dir->path()}});
    if (!window->startUp(name))
        return nullptr;
    window->show();
    return window;
}

void SubPageWindowTest::newPageIsWrittenAtOnce()
{
    m_window = open(kName);
    QVERIFY(m_window);
    // Exactly the name: the desktop adds the application's display name to titles when one is set.
    QCOMPARE(m_window->windowTitle(), kName);
    QCOMPARE(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
    const auto lines = TextFile::readLines(sub(kName));
    QVERIFY(lines);
    QCOMPARE(lines->size(), 22);
    QCOMPARE(lines->at(0), u"omTavo SubFile Ver.17"_s);
    QCOMPARE(lines->at(21), QString());
    QVERIFY(m_prompt.shown.isEmpty());
}

void SubPageWindowTest::typedTextIsSavedOnClose()
{
    m_window = open(kName);
    auto *text = m_window->findChild<QPlainTextEdit *>(u"Text1"_s);
    text->setFocus();
    QTest::keyClicks(text, u"line one"_s);
    QTest::keyClick(text, Qt::Key_Return);
    QInputMethodEvent japanese;
    japanese.setCommitString(u"二行目，終わり"_s);
    QApplication::sendEvent(text, &japanese);
    m_window->close();

    QFile file(sub(kName));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // CP932 with CR LF: 二 is 0x93F1, the full-width comma 0x8143.
    QVERIFY(bytes.contains("----------<1>----------\r\nline one\r\n\x93\xf1\x8d\x73\x96\xda\x81\x43"));
    QCOMPARE(TextFile::readLines(sub(kName))->size(), 23);
}

void SubPageWindowTest::longestNameSavesAndRenames()
{
    // 249 bytes: the page file, the temporary file of its save, the album file and the album folder all fit.
    const QString longest = u"2026年12月12日_--時--分_"_s + QString(73, u'長') + u"a"_s;
    QCOMPARE(longest.toUtf8().size(), 249);
    m_window = open(longest);
    QVERIFY(m_window);
    QVERIFY(TextFile::writeLines(album(longest), {u"album"_s}));
    QVERIFY(QDir().mkpath(album(longest) + u".files"_s));
    QTest::keyClicks(m_window->findChild<QPlainTextEdit *>(u"Text1"_s), u"saved"_s);
    m_window->close();
    QVERIFY(m_window->hasEnded());
    QVERIFY(m_prompt.shown.isEmpty());
    QCOMPARE(SubPageFile::load(sub(longest))->text, u"saved"_s);

    // Renamed to another day and the longest typed title: everything moves along.
    m_window = open(longest);
    QTimer::singleShot(0, this, [] {
        QWidget *dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        dialog->findChild<QComboBox *>(u"Combo1(2)"_s)->setCurrentText(u"13"_s);
        // Typed titles become full-width: the half-width letter would make the name too long.
        dialog->findChild<QLineEdit *>(u"Text1"_s)->setText(QString(73, u'長'));
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"Command1(0)"_s), Qt::LeftButton);
        if (dialog->isVisible())
            static_cast<QDialog *>(dialog)->reject();
    });
    QTest::mouseClick(m_window->findChild<QPushButton *>(u"CommandReName"_s), Qt::LeftButton);
    const QString renamed = u"2026年12月13日_--時--分_"_s + QString(73, u'長');
    QCOMPARE(m_window->windowTitle(), renamed);
    QVERIFY(m_prompt.shown.isEmpty());
    m_window->close();
    QVERIFY(m_window->hasEnded());
    QCOMPARE(SubPageFile::load(sub(renamed))->text, u"saved"_s);
    QVERIFY(QFile::exists(album(renamed)));
    QVERIFY(QFileInfo(album(renamed) + u".files"_s).isDir());
}

void SubPageWindowTest::unusableNamesAreRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << QString();
    QTest::newRow("slash") << u"2026年12月12日_--時--分_a/b"_s;
    QTest::newRow("dot dot") << u".."_s;
    QTest::newRow("line break") << u"2026年12月12日_--時--分_a\nb"_s;
    QTest::newRow("too long") << u"2026年12月12日_--時--分_"_s + QString(80, u'長');
    // 250 bytes: the page file would fit, but not its album folder with ".files".
    QTest::newRow("too long for the album folder") << u"2026年12月12日_--時--分_"_s + QString(73, u'長') + u"ab"_s;
    QTest::newRow("lone surrogate") << u"2026年12月12日_--時--分_"_s + QChar(char16_t(0xDC80));
}

void SubPageWindowTest::unusableNamesAreRefused()
{
    QFETCH(QString, name);
    QVERIFY(!open(name));
    QCOMPARE(m_prompt.shown.size(), 1);
    QCOMPARE(m_prompt.shown[0].icon, BoxIcon::Error);
    QCOMPARE(m_prompt.shown[0].title, u"Mirelo"_s);
    if (name.isEmpty())
        QCOMPARE(m_prompt.shown[0].text, u"ファイル指定がありません"_s);
    QVERIFY(QDir(m_sub).isEmpty());
    QVERIFY(QDir(m_dir->path()).entryList(QDir::Files).isEmpty());
}

void SubPageWindowTest::unreadableFileIsKeptUnlessChanged_data()
{
    QTest::addColumn<bool>("typeSomething");
    QTest::newRow("closed untouched") << false;
    QTest::newRow("edited") << true;
}

void SubPageWindowTest::unreadableFileIsKeptUnlessChanged()
{
    QFETCH(bool, typeSomething);
    QVERIFY(TextFile::writeLines(sub(kName), {u"only one line"_s}));
    m_window = open(kName);
    QVERIFY(m_window);
    QCOMPARE(m_prompt.shown.size(), 1);
    QCOMPARE(m_window->findChild<QPlainTextEdit *>(u"Text1"_s)->toPlainText(), QString());
    if (typeSomething)
        QTest::keyClicks(m_window->findChild<QPlainTextEdit *>(u"Text1"_s), u"new"_s);
    m_window->close();
    const auto lines = TextFile::readLines(sub(kName));
    QCOMPARE(lines->size(), typeSomething ? 22 : 1);
}

void SubPageWindowTest::deletingRemovesThePageAndItsAlbum()
{
    m_window = open(kName);
    QVERIFY(TextFile::writeLines(album(kName), {u"album"_s}));
    QDir().mkpath(album(kName) + u".files"_s);
    for (const QString &picture : {u"a.jpg"_s, u"b.png"_s, u"c.jpg"_s})
        QVERIFY(TextFile::writeLines(album(kName) + u".files/"_s + picture, {u"x"_s}));
    m_prompt.answers.enqueue(BoxAnswer::Yes);
    QTest::mouseClick(m_window->findChild<QWidget *>(u"CommandOption(5)"_s), Qt::LeftButton);
    QCOMPARE(m_prompt.shown.size(), 1);
    QCOMPARE(m_prompt.shown[0].text, u"このサブページを削除しますか?"_s);
    QCOMPARE(m_prompt.shown[0].title, kName);
    QCOMPARE(m_prompt.shown[0].defaultAnswer, BoxAnswer::No);
    QVERIFY(m_window->PageDeleted);
    m_window->close();
    QVERIFY(!QFile::exists(sub(kName)));
    QVERIFY(!QFile::exists(album(kName)));
    QVERIFY(!QFileInfo::exists(album(kName) + u".files"_s));
}

void SubPageWindowTest::declinedDeleteChangesNothing()
{
    m_window = open(kName);
    m_prompt.answers.enqueue(BoxAnswer::No);
    QTest::mouseClick(m_window->findChild<QWidget *>(u"CommandOption(5)"_s), Qt::LeftButton);
    QVERIFY(!m_window->PageDeleted);
    QVERIFY(QFile::exists(sub(kName)));
}

void SubPageWindowTest::failedDeleteStepIsReportedAndNothingIsWrittenAgain()
{
    m_window = open(kName);
    // A sub-folder keeps the album folder from being removed.
    QDir().mkpath(album(kName) + u".files/kept"_s);
    m_prompt.answers.enqueue(BoxAnswer::Yes);
    m_window->DeleteSubPage();
    QCOMPARE(m_prompt.shown.size(), 2);
    QCOMPARE(m_prompt.shown[1].icon, BoxIcon::Error);
    m_window->close();
    QVERIFY(!QFile::exists(sub(kName)));
}

void SubPageWindowTest::albumInstallPromptAndStart()
{
    m_window = open(kName);
    m_prompt.answers.enqueue(BoxAnswer::No);
    m_window->OpenAlbum();
    QCOMPARE(m_prompt.shown.size(), 1);
    QCOMPARE(m_prompt.shown[0].text,
             u"FerrowVer23 がインストールされていません\nFerrowはOmbrelホームページからダウンロードしていただけます\n"
             u"インストールしますか？"_s);
    QVERIFY(m_launcher.starts.isEmpty());

    QFile ferw(m_program + u"/ferw"_s);
    QVERIFY(ferw.open(QIODevice::WriteOnly));
    ferw.close();
    m_window->OpenAlbum();
    QCOMPARE(m_launcher.starts.size(), 1);
    QCOMPARE(m_launcher.starts[0].program, m_program + u"/ferw"_s);
    QCOMPARE(m_launcher.starts[0].arguments, QStringList{kName});
}

void SubPageWindowTest::renameRefusedWhileTheAlbumShowsThePage()
{
    m_window = open(kName);
    TitledWindow albumWindow(nullptr, [](const QString &) { return 1u; });
    QVERIFY(albumWindow.listen(kName + u" - Ferrow[Ombrelアプリ]"_s));
    QTest::mouseClick(m_window->findChild<QPushButton *>(u"CommandReName"_s), Qt::LeftButton);
    QCOMPARE(m_prompt.shown.size(), 1);
    QCOMPARE(m_prompt.shown[0].text, u"Ferrowを終了してから変更ボタンをクリックして下さい"_s);
    QCOMPARE(m_prompt.shown[0].title, kName);
    QCOMPARE(m_window->windowTitle(), kName);
}

void SubPageWindowTest::renameMovesPageAndAlbum()
{
    m_window = open(kName);
    QVERIFY(TextFile::writeLines(album(kName), {u"album"_s}));
    QDir().mkpath(album(kName) + u".files"_s);
    QTimer::singleShot(0, this, [] {
        QWidget *dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), u"タイトル変更"_s);
        dialog->findChild<QComboBox *>(u"Combo1(1)"_s)->setCurrentText(u"01"_s);
        dialog->findChild<QComboBox *>(u"Combo1(3)"_s)->setCurrentText(u"09"_s);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"Command1(0)"_s), Qt::LeftButton);
    });
    QTest::mouseClick(m_window->findChild<QPushButton *>(u"CommandReName"_s), Qt::LeftButton);
    const QString renamed = u"2026年01月12日_09時--分_サブページ"_s;
    QCOMPARE(m_window->windowTitle(), renamed);
    QCOMPARE(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
    QVERIFY(!QFile::exists(sub(kName)));
    QVERIFY(QFile::exists(sub(renamed)));
    QVERIFY(QFile::exists(album(renamed)));
    QVERIFY(QFileInfo(album(renamed) + u".files"_s).isDir());
    QVERIFY(!QFile::exists(album(kName)));
    m_window->close();
    QCOMPARE(TextFile::readLines(sub(renamed))->size(), 22);
    QVERIFY(!QFile::exists(sub(kName)));
}

void SubPageWindowTest::resizeFollowsTheWindow()
{
    m_window = open(kName);
    auto *text = m_window->findChild<QPlainTextEdit *>(u"Text1"_s);
    auto *persons = m_window->findChild<QWidget *>(u"List1"_s);
    // Whatever the frame around it, the window opens with its controls stretched to its client area.
    QCOMPARE(m_window->size(), QSize(730, 516));
    QTRY_COMPARE(text->geometry(), QRect(224, 144, 730 - 224 - 16, 516 - 144 - 16));
    QCOMPARE(persons->geometry(), QRect(16, 144, 193, 516 - 144 - 16));
    m_window->resize(900, 700);
    QTRY_COMPARE(text->size(), QSize(900 - 224 - 16, 700 - 144 - 16));
    QCOMPARE(persons->height(), 700 - 144 - 16);
    QCOMPARE(m_window->findChild<QWidget *>(u"LabelVVer(0)"_s)->width(), 900);
    // Narrower than it opened: nothing moves.
    m_window->resize(729, 800);
    QTest::qWait(10);
    QCOMPARE(text->size(), QSize(900 - 224 - 16, 700 - 144 - 16));
}

void SubPageWindowTest::fullDiskKeepsTheWindowAndASignalRescues()
{
    if (::geteuid() != 0)
        QSKIP("Mounting a small file system for the sub-page folder needs root");
    if (QProcess::execute(u"mount"_s, {u"-t"_s, u"tmpfs"_s, u"-o"_s, u"size=64k"_s, u"tmpfs"_s, m_sub}) != 0)
        QSKIP("Could not mount a tmpfs on the sub-page folder");
    m_mounted = m_sub;

    m_window = open(kName);
    QVERIFY(m_window);
    QFile page(sub(kName));
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QByteArray written = page.readAll();
    page.close();
    QCOMPARE(written.count("\r\n"), 22);
    // Fill what is left of the disk.
    const int fd = ::open(QFile::encodeName(m_sub + u"/.filler"_s).constData(), O_WRONLY | O_CREAT, 0600);
    QVERIFY(fd >= 0);
    const QByteArray block(4096, 'x');
    while (::write(fd, block.constData(), size_t(block.size())) > 0) {
    }
    ::close(fd);

    auto *text = m_window->findChild<QPlainTextEdit *>(u"Text1"_s);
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
    QVERIFY(WindowFinder::FindWindow(kName, 1000));
    QVERIFY(QDir(rescueFolder()).entryList(QDir::Files).isEmpty());

    // SIGTERM cannot ask anybody: the page goes into a rescue file and the editor ends.
    ShutdownSignals signalsToEnd;
    connect(&signalsToEnd, &ShutdownSignals::shutdownRequested, m_window.get(), &SubPageWindow::requestShutdown);
    ::raise(SIGTERM);
    QTRY_VERIFY(m_window->hasEnded());
    QCOMPARE(m_prompt.shown.size(), 1);
    QVERIFY(!m_window->isVisible());
    QVERIFY(!WindowFinder::FindWindow(kName, 1000));
    const QStringList rescued = QDir(rescueFolder()).entryList(QDir::Files);
    QCOMPARE(rescued.size(), 1);
    QVERIFY2(rescued[0].startsWith(kName + u'_'), qPrintable(rescued[0]));
    SubPage expected;
    expected.text = QString(6000, u'字');
    QCOMPARE(TextFile::readLines(rescueFolder() + u'/' + rescued[0]), SubPageFile::toLines(expected));
}

void SubPageWindowTest::missingFolderDoesNotKeepAnUntouchedPageOpen()
{
    // The calendar never ran: there is no sub-page folder to write into.
    QVERIFY(QDir(m_sub).removeRecursively());
    m_window = open(kName);
    QVERIFY(m_window);
    QCOMPARE(m_prompt.shown.size(), 1);
    QCOMPARE(m_prompt.shown[0].icon, BoxIcon::Error);
    QVERIFY2(m_prompt.shown[0].text.contains(u"ファイルまたはフォルダーが見つかりません"_s),
             qPrintable(m_prompt.shown[0].text));

    // Nothing typed: closing says again that the page was not saved, and closes.
    m_window->close();
    QCOMPARE(m_prompt.shown.size(), 2);
    QVERIFY(m_window->hasEnded());
    QVERIFY(!m_window->isVisible());
    QVERIFY(!QFileInfo::exists(rescueFolder()));
}

void SubPageWindowTest::signalWhileABoxIsOpen_data()
{
    QTest::addColumn<QString>("when");
    QTest::newRow("start-up message") << u"start-up"_s;
    QTest::newRow("delete question") << u"delete"_s;
    QTest::newRow("title dialog") << u"title dialog"_s;
    QTest::newRow("message over the title dialog") << u"message over the title dialog"_s;
}

void SubPageWindowTest::signalWhileABoxIsOpen()
{
    QFETCH(QString, when);
    ShutdownSignals signalsToEnd;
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
        m_prompt.signalOnAsk = true;
        m_window = openConnected();
        QVERIFY(m_window->startUp(kName));
        QCOMPARE(m_prompt.shown.size(), 1);
        QVERIFY(m_window->hasEnded());
        QVERIFY(!WindowFinder::FindWindow(kName, 1000));
        // Nothing was changed, so the unreadable file is kept as it was.
        QCOMPARE(*TextFile::readLines(sub(kName)), QStringList{u"only one line"_s});
        return;
    }

    m_window = openConnected();
    QVERIFY(m_window->startUp(kName));
    m_window->show();
    QTest::keyClicks(m_window->findChild<QPlainTextEdit *>(u"Text1"_s), u"typed"_s);
    m_prompt.signalOnAsk = true;
    if (when == u"delete"_s) {
        QTest::mouseClick(m_window->findChild<QWidget *>(u"CommandOption(5)"_s), Qt::LeftButton);
        QCOMPARE(m_prompt.shown.size(), 1);
        QVERIFY(!m_window->PageDeleted);
    } else {
        QTimer::singleShot(0, this, [when] {
            QWidget *dialog = QApplication::activeModalWidget();
            QVERIFY(dialog);
            if (when == u"title dialog"_s)
                ::raise(SIGTERM);
            else // the page's own name is taken: a message over the dialog
                QTest::mouseClick(dialog->findChild<QPushButton *>(u"Command1(0)"_s), Qt::LeftButton);
        });
        QTest::mouseClick(m_window->findChild<QPushButton *>(u"CommandReName"_s), Qt::LeftButton);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }
    QVERIFY(m_window->hasEnded());
    QVERIFY(!m_window->isVisible());
    QVERIFY(!WindowFinder::FindWindow(kName, 1000));
    const auto page = SubPageFile::load(sub(kName));
    QVERIFY(page);
    QCOMPARE(page->text, u"typed"_s);
    QVERIFY(QDir(rescueFolder()).entryList(QDir::Files).isEmpty());
}

QTEST_MAIN(SubPageWindowTest)
#include "SubPageWindowTest.moc"
