/*
 * Tests the editor window's page-level tools against real files in the fixture's folders: deleting
 * the page with its album, starting the album program or offering to install it, and renaming
 * through the title dialog. Each test opens a window on kName through the fixture and queues
 * answers in m_prompt before the action that shows a box. It then checks the boxes recorded in
 * m_prompt.shown, the programs recorded in m_launcher.starts, and which files remain. init and
 * cleanup run the fixture's setUp and tearDown, so every test starts from a fresh fixture.
 */
#include "common/TextFile.h"
#include "platform/TitledWindow.h"
#include "platform/ToolBar.h"
#include "subpage/SubPageFile.h"
#include "subpage/SubPageWindow.h"
#include "support/ChildLookup.h"
#include "support/EditorFixture.h"
#include "support/NamedLookup.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

// The editor's tools that reach beyond the page: deleting it, its album and a new title.
class SubPageToolsTest : public QObject, private EditorFixture
{
    Q_OBJECT

private Q_SLOTS:
    void init() { setUp(); }
    void cleanup() { tearDown(); }
    void deletingRemovesThePageAndItsAlbum();
    void declinedDeleteChangesNothing();
    void failedDeleteStepIsReportedAndNothingIsWrittenAgain();
    void albumInstallPromptAndStart();
    void renameRefusedWhileTheAlbumShowsThePage();
    void renameMovesPageAndAlbum();
};

void SubPageToolsTest::deletingRemovesThePageAndItsAlbum()
{
    m_window = open(kName);
    // An album file plus a ".files" folder holding three pictures, so the delete has to remove a
    // folder with contents and not just an empty one.
    QVERIFY(TextFile::writeLines(album(kName), {u"album"_s}));
    QDir().mkpath(album(kName) + u".files"_s);
    for (const QString &picture : {u"a.jpg"_s, u"b.png"_s, u"c.jpg"_s})
        QVERIFY(TextFile::writeLines(album(kName) + u".files/"_s + picture, {u"x"_s}));
    // The answer is queued before the click because the confirmation is asked, and answered from
    // this queue, while the click is being handled.
    m_prompt.answers.enqueue(BoxAnswer::Yes);
    QTest::mouseClick(named<ToolImage>(*m_window, u"サブページ削除"_s), Qt::LeftButton);
    QCOMPARE(m_prompt.shown.size(), 1);
    QCOMPARE(m_prompt.shown[0].text, u"このサブページを削除しますか?"_s);
    QCOMPARE(m_prompt.shown[0].title, kName);
    // A default of No means that confirming the box without choosing a button keeps the page.
    QCOMPARE(m_prompt.shown[0].defaultAnswer, BoxAnswer::No);
    QVERIFY(m_window->pageDeleted());
    // The page file is checked only after closing, so closing must not write the deleted page
    // back.
    m_window->close();
    QVERIFY(!QFile::exists(sub(kName)));
    QVERIFY(!QFile::exists(album(kName)));
    QVERIFY(!QFileInfo::exists(album(kName) + u".files"_s));
}

void SubPageToolsTest::declinedDeleteChangesNothing()
{
    m_window = open(kName);
    m_prompt.answers.enqueue(BoxAnswer::No);
    QTest::mouseClick(named<ToolImage>(*m_window, u"サブページ削除"_s), Qt::LeftButton);
    QVERIFY(!m_window->pageDeleted());
    QVERIFY(QFile::exists(sub(kName)));
}

void SubPageToolsTest::failedDeleteStepIsReportedAndNothingIsWrittenAgain()
{
    m_window = open(kName);
    // A sub-folder keeps the album folder from being removed.
    QDir().mkpath(album(kName) + u".files/kept"_s);
    m_prompt.answers.enqueue(BoxAnswer::Yes);
    m_window->deletePage();
    // The first box is the confirmation and the second reports the step that could not be done.
    QCOMPARE(m_prompt.shown.size(), 2);
    QCOMPARE(m_prompt.shown[1].icon, BoxIcon::Error);
    m_window->close();
    // The page file is already gone and stays gone after close, even though a later delete step
    // failed.
    QVERIFY(!QFile::exists(sub(kName)));
}

void SubPageToolsTest::albumInstallPromptAndStart()
{
    m_window = open(kName);
    m_prompt.answers.enqueue(BoxAnswer::No);
    m_window->openAlbum();
    // With no program file in m_program, opening the album only offers the install; answering No
    // starts nothing.
    QCOMPARE(m_prompt.shown.size(), 1);
    QCOMPARE(m_prompt.shown[0].text,
             u"FerrowVer23 がインストールされていません\nFerrowはOmbrelホームページからダウンロードしていただけます\n"
             u"インストールしますか？"_s);
    QVERIFY(m_launcher.starts.isEmpty());

    // An empty file named ferw in m_program is enough for the next call to start it, with the page
    // name as its only argument.
    QFile ferw(m_program + u"/ferw"_s);
    QVERIFY(ferw.open(QIODevice::WriteOnly));
    ferw.close();
    m_window->openAlbum();
    QCOMPARE(m_launcher.starts.size(), 1);
    QCOMPARE(m_launcher.starts[0].program, m_program + u"/ferw"_s);
    QCOMPARE(m_launcher.starts[0].arguments, QStringList{kName});
}

void SubPageToolsTest::renameRefusedWhileTheAlbumShowsThePage()
{
    m_window = open(kName);
    // A window listening under the title the album program uses makes the page look open in the
    // album, so the rename is refused.
    TitledWindow albumWindow(nullptr, [](const QString &) { return 1u; });
    QVERIFY(albumWindow.listen(kName + u" - Ferrow[Ombrelアプリ]"_s));
    QTest::mouseClick(named<QPushButton>(*m_window, u"変更"_s), Qt::LeftButton);
    QCOMPARE(m_prompt.shown.size(), 1);
    QCOMPARE(m_prompt.shown[0].text, u"Ferrowを終了してから変更ボタンをクリックして下さい"_s);
    QCOMPARE(m_prompt.shown[0].title, kName);
    // The unchanged title shows that no rename happened.
    QCOMPARE(m_window->windowTitle(), kName);
}

void SubPageToolsTest::renameMovesPageAndAlbum()
{
    m_window = open(kName);
    QVERIFY(TextFile::writeLines(album(kName), {u"album"_s}));
    QDir().mkpath(album(kName) + u".files"_s);
    // The click below returns only when the modal dialog has closed, so the dialog is driven from
    // a zero-delay timer that fires inside its event loop.
    QTimer::singleShot(0, this, [] {
        QWidget *dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), u"タイトル変更"_s);
        named<QComboBox>(*dialog, u"月"_s)->setCurrentText(u"01"_s);
        named<QComboBox>(*dialog, u"時"_s)->setCurrentText(u"09"_s);
        QTest::mouseClick(named<QPushButton>(*dialog, u"OK"_s), Qt::LeftButton);
    });
    QTest::mouseClick(named<QPushButton>(*m_window, u"変更"_s), Qt::LeftButton);
    // Month 01 and hour 09 come from the picks; year 2026, day 12 and the title come from kName,
    // and the untouched minute list keeps "--".
    const QString renamed = u"2026年01月12日_09時--分_サブページ"_s;
    QCOMPARE(m_window->windowTitle(), renamed);
    QCOMPARE(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
    QVERIFY(!QFile::exists(sub(kName)));
    QVERIFY(QFile::exists(sub(renamed)));
    QVERIFY(QFile::exists(album(renamed)));
    QVERIFY(QFileInfo(album(renamed) + u".files"_s).isDir());
    QVERIFY(!QFile::exists(album(kName)));
    m_window->close();
    // After close, the page is written in full, 22 lines, under its new name, and the old name is
    // not recreated.
    QCOMPARE(TextFile::readLines(sub(renamed))->size(), 22);
    QVERIFY(!QFile::exists(sub(kName)));
}

QTEST_MAIN(SubPageToolsTest)
#include "SubPageToolsTest.moc"
