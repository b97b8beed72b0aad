// A stand-in for the outside album, for end-to-end tests: started with a sub-page name, it shows a window titled
// with the name, " - " and "Ferrow[Ombrelアプリ]" until it is sent "quit". Every start goes to "ferw-log.txt".
#include "platform/SystemFolders.h"
#include "platform/TitledWindow.h"

#include <QApplication>
#include <QFile>
#include <QTimer>
#include <QWidget>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString name = app.arguments().mid(1).join(u' ');
    const QString folder = SystemFolders::fromSystem().programFolder;
    QFile log(folder + u"/ferw-log.txt"_s);
    if (log.open(QIODevice::Append))
        log.write((u"start "_s + name + u'\n').toUtf8());
    log.close();

    QTimer idle; // never outlives a test run for long
    idle.setSingleShot(true);
    QObject::connect(&idle, &QTimer::timeout, &app, &QCoreApplication::quit);
    idle.start(60000);

    QWidget window;
    window.setWindowTitle(name + u" - Ferrow[Ombrelアプリ]"_s);
    TitledWindow titled(&window, [&](const QString &text) -> quint32 {
        if (text != u"quit"_s)
            return 0;
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
        return 1;
    });
    if (!titled.listen(window.windowTitle()))
        return 0;
    window.resize(200, 100);
    window.show();
    return app.exec();
}
