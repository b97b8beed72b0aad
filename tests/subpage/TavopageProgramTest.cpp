#include "common/TextFile.h"
#include "platform/WindowFinder.h"
#include "subpage/SubPageFile.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

// The editor's program as the calendar starts it.
class TavopageProgramTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void nameIsTheWholeCommandLineAndSigtermSaves_data();
    void nameIsTheWholeCommandLineAndSigtermSaves();
    void pageStartedManyTimesAtOnceHasOneEditor();
    void pageReplacedByASyncEngineIsNotWrittenBack();
    void optionAloneAnswersWithoutDisplay_data();
    void optionAloneAnswersWithoutDisplay();

private:
    std::unique_ptr<QProcess> start(const QStringList &arguments);

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_sub;
    QProcessEnvironment m_environment;
};

void TavopageProgramTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    const QString home = m_dir->path() + u"/home"_s;
    m_sub = home + u"/Mirelo_Data/Sub"_s;
    QVERIFY(QDir().mkpath(m_sub));
    m_environment = QProcessEnvironment::systemEnvironment();
    m_environment.insert(u"HOME"_s, home);
    m_environment.insert(u"XDG_CONFIG_HOME"_s, m_dir->path() + u"/config"_s);
}

std::unique_ptr<QProcess> TavopageProgramTest::start(const QStringList &arguments)
{
    auto editor = std::make_unique<QProcess>();
    editor->setProcessEnvironment(m_environment);
    editor->setProcessChannelMode(QProcess::ForwardedChannels);
    editor->start(qEnvironmentVariable("MIRELO_PROGRAM_FOLDER") + u"/tavopage"_s, arguments);
    return editor;
}

void TavopageProgramTest::nameIsTheWholeCommandLineAndSigtermSaves_data()
{
    QTest::addColumn<QStringList>("arguments");
    // Qt knows these as options of its own; here they are the page's name, and Qt never sees them.
    QTest::newRow("style and name") << QStringList{u"-style"_s, u"x"_s, u"-name"_s, u"n"_s};
    QTest::newRow("platform") << QStringList{u"-platform"_s, u"no-such-platform"_s};
    QTest::newRow("help and more") << QStringList{u"--help"_s, u"x"_s};
}

void TavopageProgramTest::nameIsTheWholeCommandLineAndSigtermSaves()
{
    QFETCH(QStringList, arguments);
    const QString name = arguments.join(u' ');
    const auto editor = start(arguments);
    QVERIFY(editor->waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(WindowFinder::exists(name, 500), 30000);
    // The window takes its title before it writes the new page.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_sub + u'/' + name), 10000);
    QCOMPARE(QDir(m_sub).entryList(QDir::Files), QStringList{name});

    editor->terminate();
    QVERIFY(editor->waitForFinished(30000));
    QCOMPARE(editor->exitStatus(), QProcess::NormalExit);
    QCOMPARE(editor->exitCode(), 0);
    QVERIFY(!WindowFinder::exists(name, 500));
    QCOMPARE(TextFile::readLines(m_sub + u'/' + name)->size(), 22);
}

void TavopageProgramTest::pageStartedManyTimesAtOnceHasOneEditor()
{
    // As when the page is opened twice before the first editor is up: the others bring it forward and end quietly.
    const QString name = u"2026年12月12日_--時--分_同時"_s;
    std::vector<std::unique_ptr<QProcess>> editors;
    for (int i = 0; i < 6; ++i)
        editors.push_back(start({name}));
    const auto ended = [&] {
        return std::count_if(editors.cbegin(), editors.cend(),
                             [](const auto &editor) { return editor->state() == QProcess::NotRunning; });
    };
    QTRY_VERIFY_WITH_TIMEOUT(ended() == 5, 60000);
    QProcess *running = nullptr;
    for (const auto &editor : editors) {
        if (editor->state() != QProcess::NotRunning) {
            running = editor.get();
            continue;
        }
        QCOMPARE(editor->exitStatus(), QProcess::NormalExit);
        QCOMPARE(editor->exitCode(), 0);
    }
    // Not just slow to end: the one that stays is the editor, since only a live process listens under the title.
    QVERIFY(running);
    QVERIFY(WindowFinder::exists(name));
    QCOMPARE(ended(), 5);
    QCOMPARE(QDir(m_sub).entryList(QDir::Files | QDir::Hidden), QStringList{name});

    running->terminate();
    QVERIFY(running->waitForFinished(30000));
    QCOMPARE(running->exitCode(), 0);
    QCOMPARE(TextFile::readLines(m_sub + u'/' + name)->size(), 22);
}

void TavopageProgramTest::pageReplacedByASyncEngineIsNotWrittenBack()
{
    const QString name = u"2026年12月12日_--時--分_共有"_s;
    const QString path = m_sub + u'/' + name;
    SubPage old;
    old.text = u"このパソコンで書いた内容"_s;
    QVERIFY(SubPageFile::save(path, old));
    const auto editor = start({name});
    QVERIFY(editor->waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(WindowFinder::exists(name, 500), 30000);

    // As a sync engine brings another computer's version: a temporary file renamed over the page.
    SubPage theirs;
    theirs.text = u"別のパソコンで書いた内容"_s;
    theirs.persons = {u"佐藤"_s};
    const QString temporary = m_sub + u"/.syncthing."_s + name + u".tmp"_s;
    QVERIFY(SubPageFile::save(temporary, theirs));
    QCOMPARE(std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()), 0);

    // Whether or not the editor's watch has told it yet, the way out writes nothing back; the check comes after the
    // end, so a write-back is seen either way. The editor following the file while open is SubPageSyncTest's.
    editor->terminate();
    QVERIFY(editor->waitForFinished(30000));
    QCOMPARE(editor->exitStatus(), QProcess::NormalExit);
    QCOMPARE(editor->exitCode(), 0);
    const auto now = SubPageFile::load(path);
    QVERIFY(now);
    QCOMPARE(now->text, theirs.text);
    QCOMPARE(now->persons, theirs.persons);
    QCOMPARE(QDir(m_sub).entryList(QDir::Files | QDir::Hidden), QStringList{name});
}

void TavopageProgramTest::optionAloneAnswersWithoutDisplay_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("expected");
    QTest::newRow("help") << u"--help"_s << u"使い方: tavopage サブページ名"_s;
    QTest::newRow("version") << u"--version"_s << u"tavopage 23.1\n"_s;
}

void TavopageProgramTest::optionAloneAnswersWithoutDisplay()
{
    QFETCH(QString, option);
    QFETCH(QString, expected);
    for (const char *variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        m_environment.remove(QString::fromLatin1(variable));
    QProcess editor;
    editor.setProcessEnvironment(m_environment);
    editor.start(qEnvironmentVariable("MIRELO_PROGRAM_FOLDER") + u"/tavopage"_s, {option});
    QVERIFY(editor.waitForFinished(30000));
    QCOMPARE(editor.exitStatus(), QProcess::NormalExit);
    QCOMPARE(editor.exitCode(), 0);
    QVERIFY(QString::fromUtf8(editor.readAllStandardOutput()).contains(expected));
    QCOMPARE(editor.readAllStandardError(), QByteArray());
    // No page named after the option.
    QCOMPARE(QDir(m_sub).entryList(QDir::Files), QStringList());
}

QTEST_GUILESS_MAIN(TavopageProgramTest)
#include "TavopageProgramTest.moc"
