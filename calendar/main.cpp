#include "calendar/print/PrinterSystem.h"
#include "calendar/shell/MainWindow.h"
#include "messaging/DesktopPrompt.h"
#include "platform/Clock.h"
#include "platform/DesktopApplication.h"
#include "platform/Launcher.h"
#include "platform/ShutdownSignals.h"
#include "platform/ShutdownState.h"
#include "platform/SingleInstance.h"

#include <QApplication>
#include <QSessionManager>

using namespace Qt::StringLiterals;

int main(int, char *argv[])
{
    // The calendar takes no arguments, and Qt none either.
    DesktopApplication::QtArguments qtArguments(argv[0]);
    QApplication app(qtArguments.argc(), qtArguments.argv());
    app.setApplicationName(u"tavo"_s);
    DesktopApplication::setUp(app);

    SingleInstance instance(u"tavo"_s);
    QString error;
    switch (instance.acquire(&error)) {
    case SingleInstance::Acquired:
        break;
    case SingleInstance::AlreadyRunning:
        return 0;
    case SingleInstance::Refused: {
        DesktopPrompt prompt;
        prompt.tell(Form1::kCaption, error, BoxIcon::Error);
        return 1;
    }
    }

    DesktopPrompt prompt;
    DesktopLauncher launcher;
    SystemClock clock;
    SystemPrinters printers;
    Form1 window({prompt, launcher, clock, SystemFolders::fromSystem(), &printers});
    prompt.setParent(&window);

    // Logging out, SIGTERM and SIGHUP all take the ordinary way out, which saves the notes.
    ShutdownSignals signalsToClose;
    QObject::connect(&signalsToClose, &ShutdownSignals::shutdownRequested, &window, &Form1::requestShutdown);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window, [&window](QSessionManager &) {
        ShutdownState::setPending();
        window.shutDown(Form1::CloseCause::System);
        QCoreApplication::quit();
    });

    window.startUp();
    // A signal that came while start-up showed a message ends the program now, with everything saved.
    if (ShutdownState::pending()) {
        window.shutDown(Form1::CloseCause::System);
        return 0;
    }
    window.show();
    return app.exec();
}
