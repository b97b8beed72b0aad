#include "calendar/shell/MainLayout.h"
#include "platform/WindowFinder.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

// Both programs on a display server of their own that dies while text is typed and not yet saved: the text is on
// disk when the program has ended.
class DisplayLossTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void typedTextSurvivesTheDisplay_data();
    void typedTextSurvivesTheDisplay();
};

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool run(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment,
         QByteArray *output = nullptr)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(20000) || process.exitCode() != 0)
        return false;
    if (output)
        *output = process.readAllStandardOutput().trimmed();
    return true;
}

} // namespace

void DisplayLossTest::typedTextSurvivesTheDisplay_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QPoint>("textBox");    // a point inside the box that takes the typing
    QTest::addColumn<QString>("savedFile"); // relative to the home folder

    const QRect pane = MainLayout::notePane(0, QSize(737, 595), true);
    QTest::newRow("tavo") << u"tavo"_s << QStringList() << u"Mirelo[Ombrelアプリ]"_s << pane.center() + QPoint(0, 10)
                          << u"Mirelo_Data/"_s + QDate::currentDate().toString(u"yyyyMM"_s);
    QTest::newRow("tavopage") << u"tavopage"_s << QStringList{u"会議"_s} << u"会議"_s << QPoint(450, 260)
                              << u"Mirelo_Data/Sub/会議"_s;
}

void DisplayLossTest::typedTextSurvivesTheDisplay()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, title);
    QFETCH(QPoint, textBox);
    QFETCH(QString, savedFile);
    const QString xvfb = QStandardPaths::findExecutable(u"Xvfb"_s);
    const QString xdotool = QStandardPaths::findExecutable(u"xdotool"_s);
    if (xvfb.isEmpty() || xdotool.isEmpty())
        QSKIP("needs Xvfb and xdotool");

    // A display number of its own, so that parallel tests do not meet.
    int number = 100 + int(QCoreApplication::applicationPid() % 500);
    while (QFile::exists(u"/tmp/.X11-unix/X%1"_s.arg(number)))
        ++number;
    QProcess server;
    server.start(xvfb, {u":%1"_s.arg(number), u"-nolisten"_s, u"tcp"_s, u"-screen"_s, u"0"_s, u"1024x768x24"_s});
    QVERIFY(server.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(u"/tmp/.X11-unix/X%1"_s.arg(number)), 10000);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"DISPLAY"_s, u":%1"_s.arg(number));
    environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    QProcess editor;
    editor.setProcessEnvironment(environment);
    editor.setProcessChannelMode(QProcess::ForwardedChannels);
    editor.start(qEnvironmentVariable("MIRELO_PROGRAM_FOLDER") + u'/' + program, arguments);
    QVERIFY(editor.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(WindowFinder::FindWindow(title, 500), 30000);

    QByteArray window;
    QVERIFY(run(xdotool,
                {u"search"_s, u"--sync"_s, u"--onlyvisible"_s, u"--pid"_s, QString::number(editor.processId())},
                environment, &window));
    window = window.split('\n').first();
    const QString id = QString::fromLatin1(window);
    QVERIFY(run(xdotool,
                {u"mousemove"_s, u"--window"_s, id, QString::number(textBox.x()), QString::number(textBox.y()),
                 u"click"_s, u"1"_s},
                environment));
    QTest::qWait(300);
    const QByteArray typed = "Display gone 42";
    QVERIFY(run(xdotool, {u"type"_s, u"--delay"_s, u"20"_s, QString::fromLatin1(typed)}, environment));
    // Well before the typing pause saves: what reaches the disk is what the way out saved.
    QTest::qWait(800);
    const QString saved = QDir::homePath() + u'/' + savedFile;
    QVERIFY(!fileBytes(saved).contains(typed));

    server.terminate();
    QVERIFY(server.waitForFinished(10000));
    QVERIFY(editor.waitForFinished(20000));
    QVERIFY2(fileBytes(saved).contains(typed), qPrintable(saved));
}

QTEST_GUILESS_MAIN(DisplayLossTest)
#include "DisplayLossTest.moc"
