#include "calendar/shell/MainWindow.h"
#include "common/TextFile.h"
#include "support/SmallDisk.h"
#include "support/TestDoubles.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QInputMethodEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The calendar with its data folder on a file system that is full, or read-only: every save that cannot be made is
// reported, and no file ends up shorter than it was.
class DiskFullTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void savesThatCannotBeMadeAreReported_data();
    void savesThatCannotBeMadeAreReported();
};

namespace {

QMap<QString, QByteArray> contents(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(u"/.filler"_s))
            continue;
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            files.insert(path, file.readAll());
    }
    return files;
}

} // namespace

void DiskFullTest::savesThatCannotBeMadeAreReported_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("full") << false;
    QTest::newRow("read-only") << true;
}

void DiskFullTest::savesThatCannotBeMadeAreReported()
{
    QFETCH(bool, readOnly);
    SmallDisk disk(512);
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.whyNot()));
    QTemporaryDir dir;
    const SystemFolders folders{dir.path() + u"/Mirelo"_s, dir.path() + u"/home"_s, dir.path() + u"/config"_s,
                                dir.path() + u"/desktop"_s};
    QDir().mkpath(folders.home);
    QVERIFY(TextFile::writeLines(folders.home + u"/ompath.txt"_s, {disk.path() + u'/'}));

    // A month with notes and its backup, as an earlier run left them.
    const QString data = disk.path() + u"/Mirelo_Data"_s;
    QVERIFY(QDir().mkpath(data + u"/Bak"_s));
    QStringList month(126);
    month[63] = u"Ver.14"_s;
    for (int d = 1; d <= 31; ++d)
        month[1 + 2 * (d - 1)] = u"予定%1 会議の資料を用意する"_s.arg(d);
    QVERIFY(TextFile::writeLines(data + u"/202612"_s, month));
    QVERIFY(TextFile::writeLines(data + u"/Bak/202612"_s, month));

    ScriptedPrompt prompt;
    RecordingLauncher launcher;
    FixedClock clock(QDate(2026, 12, 13));
    Form1 window({prompt, launcher, clock, folders});
    window.startUp();
    window.show();
    const auto before = contents(data);
    QCOMPARE(before.size(), 2);
    if (readOnly)
        QCOMPARE(QProcess::execute(u"mount"_s, {u"-o"_s, u"remount,ro"_s, disk.path()}), 0);
    else
        disk.fill();
    prompt.shown.clear();

    auto *pane = window.findChild<QPlainTextEdit *>(u"Text1(0)"_s);
    pane->setFocus();
    type(pane, QString(2000, u'長'));
    // Leaving the month writes it; the next month's empty file cannot be made either.
    QTest::mouseClick(window.findChild<QPushButton *>(u"CommandTavoVm(1)"_s), Qt::LeftButton);
    QVERIFY(!prompt.shown.isEmpty());
    QVERIFY(prompt.shown.first().text.startsWith(u"データファイルを保存できませんでした"_s));

    // The user's close is refused while the notes are not saved.
    prompt.shown.clear();
    QVERIFY(!window.close());
    QVERIFY(!prompt.shown.isEmpty());
    QVERIFY(window.isVisible());

    const auto after = contents(data);
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        QVERIFY2(after.contains(it.key()), qPrintable(it.key()));
        QCOMPARE(after.value(it.key()), it.value());
    }
    if (readOnly)
        QProcess::execute(u"mount"_s, {u"-o"_s, u"remount,rw"_s, disk.path()});
    else
        disk.free();
    // With room again, the close saves everything that was typed.
    QVERIFY(window.close());
    QVERIFY(TextFile::readLines(data + u"/202612"_s)->at(1 + 2 * 12).startsWith(u"長長長"_s));
}

QTEST_MAIN(DiskFullTest)
#include "DiskFullTest.moc"
