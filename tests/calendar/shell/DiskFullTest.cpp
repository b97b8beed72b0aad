#include "calendar/support/CalendarFixture.h"
#include "common/Cp932.h"
#include "common/RescueFile.h"
#include "common/TextFile.h"
#include "platform/ShutdownRule.h"
#include "support/ChildLookup.h"
#include "support/NamedLookup.h"
#include "support/SmallDisk.h"
#include "support/TestDoubles.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

// The calendar with its data folder on a file system that is full, or read-only: every save that cannot be made is
// reported, and no file ends up shorter than it was.
class DiskFullTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void savesThatCannotBeMadeAreReported_data();
    void savesThatCannotBeMadeAreReported();
    void fullHomeAtTheEndLosesNothingSilently_data();
    void fullHomeAtTheEndLosesNothingSilently();
};

namespace {

QMap<QString, QByteArray> contents(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The calendar file of the notes is made from the months in its own time; the months are what must last.
        if (path.endsWith(u"/.filler"_s) || path.contains(u"/Mirelo_Data/Feed/"_s))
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
    CalendarFixture calendar(QDate(2026, 12, 13));
    const SystemFolders &folders = calendar.folders();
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

    ScriptedPrompt &prompt = calendar.prompt;
    const auto owned = calendar.start();
    CalendarWindow &window = *owned;
    const auto before = contents(data);
    QCOMPARE(before.size(), 2);
    if (readOnly)
        QCOMPARE(QProcess::execute(u"mount"_s, {u"-o"_s, u"remount,ro"_s, disk.path()}), 0);
    else
        disk.fill();
    prompt.shown.clear();

    auto *pane = named<QPlainTextEdit>(window, u"予定"_s);
    pane->setFocus();
    type(pane, QString(2000, u'長'));
    // Leaving the month writes it; the next month's empty file cannot be made either.
    QTest::mouseClick(named<QPushButton>(window, u"翌月"_s), Qt::LeftButton);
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

namespace {

// What the code under test writes to the standard error, for the length of one call.
QByteArray standardErrorOf(const std::function<void()> &call)
{
    QTemporaryFile capture;
    if (!capture.open())
        return {};
    fflush(stderr);
    const int saved = ::dup(2);
    ::dup2(capture.handle(), 2);
    call();
    fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    capture.seek(0);
    return capture.readAll();
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList filesUnder(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    return files;
}

} // namespace

void DiskFullTest::fullHomeAtTheEndLosesNothingSilently_data()
{
    QTest::addColumn<int>("noteLength");
    QTest::addColumn<bool>("rescuedOnDisk");
    // The reserve makes room for a rescue of ordinary notes; a note larger than the reserve reaches only the log.
    QTest::newRow("fits the reserve") << 2000 << true;
    QTest::newRow("larger than the reserve") << int(RescueFile::kReserveBytes) << false;
}

void DiskFullTest::fullHomeAtTheEndLosesNothingSilently()
{
    QFETCH(int, noteLength);
    QFETCH(bool, rescuedOnDisk);
    // Home, configuration and runtime folder on one file system, as in a home of its own that runs full.
    SmallDisk disk(1024);
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.whyNot()));
    const QByteArray runtimeBefore = qgetenv("XDG_RUNTIME_DIR");
    QVERIFY(QDir().mkpath(disk.path() + u"/run"_s));
    QFile::setPermissions(disk.path() + u"/run"_s, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(disk.path() + u"/run"_s));
    CalendarFixture calendar(QDate(2026, 12, 13), disk.path());
    const SystemFolders &folders = calendar.folders();
    QVERIFY(QFileInfo(folders.home).isDir());
    const QString config = folders.config + u"/Mirelo"_s;
    const QString note = u"覚え書き"_s + QString(noteLength, u'長');

    ScriptedPrompt &prompt = calendar.prompt;
    {
        const auto owned = calendar.start();
        CalendarWindow &window = *owned;
        auto *pane = named<QPlainTextEdit>(window, u"予定"_s);
        pane->setFocus();
        type(pane, note);
        disk.fill();
        prompt.shown.clear();
        // A signal: the program's shutdown with nobody to answer a box.
        const QByteArray stderrText = standardErrorOf([&] {
            ShutdownRule::setPending();
            window.close();
        });
        QVERIFY(!window.isVisible());
        QCOMPARE(RescueFile::anyLost(), !rescuedOnDisk);
        QVERIFY2(stderrText.contains(note.left(40).toUtf8()) == !rescuedOnDisk, stderrText.left(300).constData());
    }
    // Given up, the reserve may have made room for the month file itself: either way the notes are on disk, or
    // (too large for the reserve) they are in the log and the exit status.
    bool onDisk = false;
    for (const QString &file : filesUnder(disk.path()))
        onDisk = onDisk || fileBytes(file).contains(Cp932::encode(note.left(40)));
    QCOMPARE(onDisk, rescuedOnDisk);
    // The settings could not be written either: they are rescued like the notes.
    QVERIFY(!filesUnder(config + u"/rescue"_s).filter(u"/tavo.ini_"_s).isEmpty());

    // The next start, with room again, tells what happened.
    disk.free();
    ShutdownRule::clear();
    RescueFile::reset();
    prompt.shown.clear();
    {
        const auto owned = calendar.start(CalendarFixture::Shown::No);
        CalendarWindow &window = *owned;
        QStringList told;
        for (const auto &box : std::as_const(prompt.shown))
            told.append(box.text);
        const QString all = told.join(u'\n');
        QVERIFY2(all.contains(u"システムのログ"_s) == !rescuedOnDisk, qPrintable(all));
        QVERIFY2(all.contains(u"tavo.ini_"_s), qPrintable(all));
        window.close();
    }
    RescueFile::reset();
    qputenv("XDG_RUNTIME_DIR", runtimeBefore);
}

QTEST_MAIN(DiskFullTest)
#include "DiskFullTest.moc"
