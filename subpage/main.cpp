#include "messaging/DesktopPrompt.h"
#include "platform/DesktopApplication.h"
#include "platform/Launcher.h"
#include "platform/ShutdownSignals.h"
#include "subpage/SubPageWindow.h"

#include <QApplication>
#include <QScreen>
#include <QSessionManager>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    DesktopApplication::setUp(app);
    // The whole command line is the page's name, blanks included.
    const QString name = app.arguments().mid(1).join(QLatin1Char(' '));

    DesktopPrompt prompt;
    DesktopLauncher launcher;
    SubPageWindow window({prompt, launcher, SystemFolders::fromSystem()});
    prompt.setParent(&window);
    // Logging out, SIGTERM and SIGHUP all take the ordinary way out, which saves the page.
    ShutdownSignals signalsToClose;
    if (!window.startUp(name))
        return 1;

    QObject::connect(&signalsToClose, &ShutdownSignals::shutdownRequested, &window, &QWidget::close);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window, [&window](QSessionManager &) {
        window.shutDown();
        QCoreApplication::quit();
    });

    if (const QScreen *screen = window.screen())
        window.move(screen->availableGeometry().center() - window.rect().center());
    window.show();
    return app.exec();
}
