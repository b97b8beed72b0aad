#include "subpage/SubPageWindow.h"
#include "common/TextFile.h"
#include "platform/TitledWindow.h"
#include "support/TestDoubles.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QInputMethodEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

// The sub-page editor's window, in this process.
class SubPageWindowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void newPageIsWrittenAtOnce();
    void typedTextIsSavedOnClose();
    void unusableNamesAreRefused_data();
    void unusableNamesAreRefused();
    void secondEditorOfOnePageIsRefused();
    void unreadableFileIsKeptUnlessChanged_data();
    void unreadableFileIsKeptUnlessChanged();
    void deletingRemovesThePageAndItsAlbum();
    void declinedDeleteChangesNothing();
    void failedDeleteStepIsReportedAndNothingIsWrittenAgain();
    void albumInstallPromptAndStart();
    void renameRefusedWhileTheAlbumShowsThePage();
    void renameMovesPageAndAlbum();
    void resizeFollowsTheWindow();

private:
    std::unique_ptr<SubPageWindow> open(const QString &name);
    QString sub(const QString &name) const { return m_sub + u'/' + name; }
    QString album(const QString &name) const { return m_album + u'/' + name; }

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_program, m_sub, m_album;
    ScriptedPrompt m_prompt;
    RecordingLauncher m_launcher;
    std::unique_ptr<SubPageWindow> m_window;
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
    m_prompt = ScriptedPrompt();
    m_launcher = RecordingLauncher();
}

void SubPageWindowTest::cleanup()
{
    m_window.reset();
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
    QCOMPARE(m_window->windowTitle(), kName);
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

void SubPageWindowTest::unusableNamesAreRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << QString();
    QTest::newRow("slash") << u"2026年12月12日_--時--分_a/b"_s;
    QTest::newRow("dot dot") << u".."_s;
    QTest::newRow("line break") << u"2026年12月12日_--時--分_a\nb"_s;
    QTest::newRow("too long") << u"2026年12月12日_--時--分_"_s + QString(80, u'長');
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

void SubPageWindowTest::secondEditorOfOnePageIsRefused()
{
    m_window = open(kName);
    QVERIFY(m_window);
    QVERIFY(!open(kName));
    QCOMPARE(m_prompt.shown.size(), 1);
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
        dialog->findChild<QComboBox *>(u"Combo1(1)"_s)->setCurrentText(u"01"_s);
        dialog->findChild<QComboBox *>(u"Combo1(3)"_s)->setCurrentText(u"09"_s);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"Command1(0)"_s), Qt::LeftButton);
    });
    QTest::mouseClick(m_window->findChild<QPushButton *>(u"CommandReName"_s), Qt::LeftButton);
    const QString renamed = u"2026年01月12日_09時--分_サブページ"_s;
    QCOMPARE(m_window->windowTitle(), renamed);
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
    // The rule looks at the outer size, frame included: one pixel short of 746 wide changes nothing.
    const int frame = m_window->frameGeometry().width() - m_window->width();
    m_window->resize(746 - frame - 1, 600);
    QTest::qWait(10);
    QCOMPARE(text->size(), QSize(457, 233));
    m_window->resize(900, 700);
    QTRY_COMPARE(text->size(), QSize(900 - 224 - 16, 700 - 144 - 16));
    QCOMPARE(m_window->findChild<QWidget *>(u"List1"_s)->height(), 700 - 144 - 16);
    QCOMPARE(m_window->findChild<QWidget *>(u"LabelVVer(0)"_s)->width(), 900);
}

QTEST_MAIN(SubPageWindowTest)
#include "SubPageWindowTest.moc"
