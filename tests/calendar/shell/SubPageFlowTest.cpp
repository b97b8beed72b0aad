#include "calendar/support/CalendarFixture.h"
#include "calendar/widgets/MonthGridWidget.h"
#include "common/TextFile.h"
#include "platform/ToolBar.h"
#include "subpage/SubPageWindow.h"
#include "support/ChildLookup.h"
#include "support/NamedLookup.h"
#include "support/TestDoubles.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <csignal>

using namespace Qt::StringLiterals;

namespace {

// Starts programs for real and remembers their process ids.
class ProcessLauncher : public Launcher
{
public:
    QList<qint64> pids;
    bool startProgram(const QString &program, const QStringList &arguments) override
    {
        qint64 pid = 0;
        if (!QProcess::startDetached(program, arguments, QString(), &pid))
            return false;
        pids.append(pid);
        return true;
    }
    bool openUrl(const QUrl &) override { return false; }
};

} // namespace

// The calendar and the sub-page editor working on the same pages.
class SubPageFlowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void addedPageIsListedAndItsEditorReused();
    void renameToAnotherDayMovesTheEntry();
    void deletedPageLeavesTheList();

private:
    void startTavo(Launcher &launcher);
    std::unique_ptr<SubPageWindow> openEditor(const QString &name);
    QListWidget *list() { return named<QListWidget>(*m_tavo, u"サブページ一覧"_s); }
    QStringList listed()
    {
        QStringList names;
        for (int i = 0; i < list()->count(); ++i)
            names << list()->item(i)->text();
        return names;
    }

    std::unique_ptr<CalendarFixture> m_calendar;
    QString m_program, m_home, m_sub, m_album;
    RecordingLauncher m_recorder;
    ProcessLauncher m_processes;
    std::unique_ptr<CalendarWindow> m_tavo;
};

void SubPageFlowTest::init()
{
    m_calendar = std::make_unique<CalendarFixture>(QDate(2026, 12, 12));
    m_program = m_calendar->folders().programFolder;
    m_home = m_calendar->folders().home;
    m_sub = m_home + u"/Mirelo_Data/Sub"_s;
    m_album = m_home + u"/Ferrow_Data"_s;
    QDir().mkpath(m_program);
    QDir().mkpath(m_album);
    // The editor tells the calendar only when the calendar's program lies beside it.
    for (const QString &program : {u"tavo"_s, u"tavopage"_s})
        QVERIFY(
            QFile::copy(qEnvironmentVariable("MIRELO_PROGRAM_FOLDER") + u'/' + program, m_program + u'/' + program));
    qputenv("HOME", QFile::encodeName(m_home));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_calendar->folders().config));
}

void SubPageFlowTest::cleanup()
{
    for (qint64 pid : std::as_const(m_processes.pids))
        ::kill(pid_t(pid), SIGKILL);
    m_processes.pids.clear();
    m_tavo.reset();
}

void SubPageFlowTest::startTavo(Launcher &launcher)
{
    m_calendar->launcherInUse = &launcher;
    m_tavo = m_calendar->start();
}

std::unique_ptr<SubPageWindow> SubPageFlowTest::openEditor(const QString &name)
{
    auto editor =
        std::make_unique<SubPageWindow>(SubPageServices{m_calendar->prompt, m_recorder, m_calendar->folders()});
    if (!editor->startUp(name))
        return nullptr;
    editor->show();
    return editor;
}

void SubPageFlowTest::addedPageIsListedAndItsEditorReused()
{
    startTavo(m_processes);

    // Opening asks for the editor's window without waiting: the calendar says when it is through.
    QSignalSpy handled(&m_tavo->controller(), &CalendarController::subPageHandled);
    QTest::mouseClick(named<ToolImage>(*m_tavo, u"サブページ追加"_s), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(handled.size(), 1, 10000);
    QCOMPARE(m_processes.pids.size(), 1);
    const QString name = u"2026年12月12日_--時--分_サブページ"_s;
    // The editor writes the page at once and sends "122_2"; the calendar lists it and marks the day.
    QTRY_COMPARE_WITH_TIMEOUT(listed(), QStringList{name}, 30000);
    QCOMPARE(TextFile::readLines(m_sub + u'/' + name)->size(), 22);
    // The start's refill may have listed the page before the editor's key came: the mark and the focus follow it.
    const auto marked = [this] {
        const auto &picture = child<MonthGridWidget>(*m_tavo)->picture();
        return picture.cells[picture.selectedRow * 7 + picture.selectedColumn].subPageMark;
    };
    QTRY_VERIFY_WITH_TIMEOUT(marked(), 10000);
    QTRY_VERIFY(list()->hasFocus());

    // A second double click finds the open editor instead of starting another.
    const QRect item = list()->visualItemRect(list()->item(0));
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, item.center());
    QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, item.center());
    QTRY_COMPARE_WITH_TIMEOUT(handled.size(), 2, 10000);
    QCOMPARE(m_processes.pids.size(), 1);

    // The editor saves on SIGTERM and ends normally.
    ::kill(pid_t(m_processes.pids[0]), SIGTERM);
    QTRY_VERIFY_WITH_TIMEOUT(::kill(pid_t(m_processes.pids[0]), 0) != 0, 30000);
    QCOMPARE(TextFile::readLines(m_sub + u'/' + name)->size(), 22);
}

void SubPageFlowTest::renameToAnotherDayMovesTheEntry()
{
    startTavo(m_recorder);
    const QString name = u"2026年12月12日_--時--分_会議"_s;
    auto editor = openEditor(name);
    QVERIFY(editor);
    QCOMPARE(listed(), QStringList{name});

    QTimer::singleShot(0, this, [] {
        QWidget *dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        named<QComboBox>(*dialog, u"日"_s)->setCurrentText(u"20"_s);
        QTest::mouseClick(named<QPushButton>(*dialog, u"OK"_s), Qt::LeftButton);
    });
    QTest::mouseClick(named<QPushButton>(*editor, u"変更"_s), Qt::LeftButton);
    const QString renamed = u"2026年12月20日_--時--分_会議"_s;
    QCOMPARE(editor->windowTitle(), renamed);
    // "122_2" has reached the calendar: the entry left the 12th without a change of day.
    QCOMPARE(listed(), QStringList());
    m_tavo->showDay(QDate(2026, 12, 20));
    QCOMPARE(listed(), QStringList{renamed});
}

void SubPageFlowTest::deletedPageLeavesTheList()
{
    startTavo(m_recorder);
    const QString name = u"2026年12月12日_--時--分_旅行"_s;
    auto editor = openEditor(name);
    QVERIFY(TextFile::writeLines(m_album + u'/' + name, {u"album"_s}));
    QDir().mkpath(m_album + u'/' + name + u".files"_s);
    for (const QString &picture : {u"1.jpg"_s, u"2.jpg"_s, u"3.jpg"_s})
        QVERIFY(TextFile::writeLines(m_album + u'/' + name + u".files/"_s + picture, {u"x"_s}));
    QCOMPARE(listed(), QStringList{name});

    m_calendar->prompt.answers.enqueue(BoxAnswer::Yes);
    editor->deletePage();
    QCOMPARE(listed(), QStringList());
    QVERIFY(QDir(m_sub).isEmpty());
    QVERIFY(QDir(m_album).isEmpty());
}

QTEST_MAIN(SubPageFlowTest)
#include "SubPageFlowTest.moc"
