#include "subpage/SubPageWindow.h"
#include "common/TextFile.h"
#include "subpage/SubPageFile.h"
#include "support/ChildLookup.h"
#include "support/NamedLookup.h"
#include "support/EditorFixture.h"
#include "support/ResizeWait.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

// The sub-page editor's window, in this process: its page on disk from start to close, its names and its layout.
class SubPageWindowTest : public QObject, private EditorFixture
{
    Q_OBJECT

private Q_SLOTS:
    void init() { setUp(); }
    void cleanup() { tearDown(); }
    void newPageIsWrittenAtOnce();
    void typedTextIsSavedOnClose();
    void longestNameSavesAndRenames();
    void unusableNamesAreRefused_data();
    void unusableNamesAreRefused();
    void unreadableFileIsKeptUnlessChanged_data();
    void unreadableFileIsKeptUnlessChanged();
    void resizeFollowsTheWindow();
    void freshHomeGetsItsSubPageFolder();
};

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
    auto *text = named<QPlainTextEdit>(*m_window, u"本文"_s);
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
    QTest::keyClicks(named<QPlainTextEdit>(*m_window, u"本文"_s), u"saved"_s);
    m_window->close();
    QVERIFY(m_window->hasEnded());
    QVERIFY(m_prompt.shown.isEmpty());
    QCOMPARE(SubPageFile::load(sub(longest))->text, u"saved"_s);

    // Renamed to another day and the longest typed title: everything moves along.
    m_window = open(longest);
    QTimer::singleShot(0, this, [] {
        QWidget *dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        named<QComboBox>(*dialog, u"日"_s)->setCurrentText(u"13"_s);
        // Typed titles become full-width: the half-width letter would make the name too long.
        named<QLineEdit>(*dialog, u"タイトル"_s)->setText(QString(73, u'長'));
        QTest::mouseClick(named<QPushButton>(*dialog, u"OK"_s), Qt::LeftButton);
        if (dialog->isVisible())
            static_cast<QDialog *>(dialog)->reject();
    });
    QTest::mouseClick(named<QPushButton>(*m_window, u"変更"_s), Qt::LeftButton);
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
    QCOMPARE(named<QPlainTextEdit>(*m_window, u"本文"_s)->toPlainText(), QString());
    if (typeSomething)
        QTest::keyClicks(named<QPlainTextEdit>(*m_window, u"本文"_s), u"new"_s);
    m_window->close();
    const auto lines = TextFile::readLines(sub(kName));
    QCOMPARE(lines->size(), typeSomething ? 22 : 1);
}

void SubPageWindowTest::resizeFollowsTheWindow()
{
    m_window = open(kName);
    auto *text = named<QPlainTextEdit>(*m_window, u"本文"_s);
    auto *persons = named<QWidget>(*m_window, u"関連人物"_s);
    // Whatever the frame around it, the window opens with its controls stretched to its client area.
    QCOMPARE(m_window->size(), QSize(730, 516));
    QTRY_COMPARE(text->geometry(), QRect(224, 144, 730 - 224 - 16, 516 - 144 - 16));
    QCOMPARE(persons->geometry(), QRect(16, 144, 193, 516 - 144 - 16));
    m_window->resize(900, 700);
    QTRY_COMPARE(text->size(), QSize(900 - 224 - 16, 700 - 144 - 16));
    QCOMPARE(persons->height(), 700 - 144 - 16);
    QCOMPARE(child<QWidget>(*m_window, u"LabelVVer(0)"_s)->width(), 900);
    // Narrower than it opened: nothing moves.
    QVERIFY(resizeAndWait(*m_window, QSize(729, 800)));
    QCOMPARE(text->size(), QSize(900 - 224 - 16, 700 - 144 - 16));
}

void SubPageWindowTest::freshHomeGetsItsSubPageFolder()
{
    // The calendar never ran: the editor makes the folder it writes into, and the page is there at once.
    QVERIFY(QDir(m_dir->path() + u"/home/Mirelo_Data"_s).removeRecursively());
    m_window = open(kName);
    QVERIFY(m_window);
    QVERIFY2(m_prompt.shown.isEmpty(), qPrintable(m_prompt.shown.value(0).text));
    QVERIFY(TextFile::readLines(sub(kName)));
    auto *text = named<QPlainTextEdit>(*m_window, u"本文"_s);
    // The keyboard starts in the text.
    QCOMPARE(m_window->focusWidget(), text);
    QTest::keyClicks(text, u"typed"_s);
    m_window->close();
    QVERIFY(m_window->hasEnded());
    QVERIFY(TextFile::readLines(sub(kName))->contains(u"typed"_s));
}

QTEST_MAIN(SubPageWindowTest)
#include "SubPageWindowTest.moc"
