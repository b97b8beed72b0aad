// A stand-in for the outside address book, for end-to-end tests. It answers as the real one must:
// "122_1" and "122_2" hand over a person (from "pelm-person.txt" beside it) through "pSelect.sys" and
// "123_1"; "122_4" is recorded with the person asked for. Every text received goes to "pelm-log.txt".
#include "common/DataLocations.h"
#include "common/TextFile.h"
#include "messaging/RemoteKeyReceiver.h"
#include "platform/SystemFolders.h"
#include "platform/TitledWindow.h"

#include <QApplication>
#include <QFile>
#include <QTimer>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

QString firstLine(const QString &path)
{
    const auto lines = TextFile::readLines(path);
    return lines && !lines->isEmpty() ? lines->first() : QString();
}

void record(const QString &folder, const QString &line)
{
    QFile log(folder + u"/pelm-log.txt"_s);
    if (log.open(QIODevice::Append))
        log.write((line + u'\n').toUtf8());
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const SystemFolders folders = SystemFolders::fromSystem();
    const DataLocations locations = DataLocations::resolve(folders.programFolder, folders.home, folders.config);
    const QString appData = locations.appDataFolder;

    // Never outlives a test run for long.
    QTimer idle;
    idle.setSingleShot(true);
    idle.setInterval(60000);
    QObject::connect(&idle, &QTimer::timeout, &app, &QCoreApplication::quit);
    idle.start();

    QWidget window;
    window.setWindowTitle(u"Pellam[Ombrelアプリ]"_s);
    TitledWindow titled(&window, [&](const QString &text) -> quint32 {
        record(folders.programFolder, text);
        idle.start();
        if (text == u"quit"_s) {
            QTimer::singleShot(0, &app, &QCoreApplication::quit);
            return 1;
        }
        if (text.startsWith(u"122_4"_s)) {
            record(folders.programFolder, u"request "_s + firstLine(appData + u"/pSelectTPreq.sys"_s));
            return 1;
        }
        if (!text.startsWith(u"122_1"_s) && !text.startsWith(u"122_2"_s))
            return 0;
        const QString answerTo =
            text.startsWith(u"122_2"_s) ? firstLine(appData + u"/pSelectTP.sys"_s) : u"Mirelo[Ombrelアプリ]"_s;
        const QString person = firstLine(folders.programFolder + u"/pelm-person.txt"_s);
        // The user picks later: answer after this request has been answered.
        QTimer::singleShot(50, &app, [=] {
            TextFile::writeLines(appData + u"/pSelect.sys"_s, {person});
            record(folders.programFolder, sendRemoteKey(answerTo, u"123_1"_s) ? u"sent 123_1"_s : u"not sent"_s);
        });
        return 1;
    });
    // A second start finds the title taken and leaves the first one alone.
    if (!titled.listen(window.windowTitle()))
        return 0;
    window.resize(200, 100);
    window.show();
    return app.exec();
}
