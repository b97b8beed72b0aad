#include "messaging/DesktopPrompt.h"
#include "platform/DesktopApplication.h"
#include "platform/Launcher.h"
#include "platform/ShutdownSignals.h"
#include "subpage/SubPageName.h"
#include "subpage/SubPageWindow.h"

#include <QApplication>
#include <QScreen>
#include <QSessionManager>

int main(int argc, char *argv[])
{
    // The whole command line is the page's name, blanks included: a page may well be called "-style x".
    QByteArrayList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QByteArray(argv[i]));
    const QString name = SubPageName::fromArguments(arguments);

    DesktopApplication::QtArguments qtArguments(argv[0]);
    QApplication app(qtArguments.argc(), qtArguments.argv());
    DesktopApplication::setUp(app);

    DesktopPrompt prompt;
    DesktopLauncher launcher;
    SubPageWindow window({prompt, launcher, SystemFolders::fromSystem()});
    prompt.setParent(&window);
    // SIGTERM, SIGHUP, SIGINT and the end of the desktop session save the page and end the editor, also while
    // one of its message boxes is open during start-up.
    ShutdownSignals signalsToEnd;
    QObject::connect(&signalsToEnd, &ShutdownSignals::shutdownRequested, &window, &SubPageWindow::requestShutdown);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window,
                     [&window](QSessionManager &) { window.requestShutdown(); });
    if (!window.startUp(name))
        return 1;
    if (window.hasEnded())
        return 0;

    if (const QScreen *screen = window.screen())
        window.move(screen->availableGeometry().center() - window.rect().center());
    window.show();
    return app.exec();
}
