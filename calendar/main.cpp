#include "calendar/shell/CalendarWindow.h"
#include "calendar/shell/KoyomiConsole.h"
#include "calendar/shell/StartupShortcut.h"
#include "common/RescueFile.h"
#include "messaging/DesktopPrompt.h"
#include "platform/Clock.h"
#include "platform/ConsoleAnswer.h"
#include "platform/DesktopApplication.h"
#include "platform/ExitSaver.h"
#include "platform/Launcher.h"
#include "platform/PlatformChoice.h"
#include "platform/ShutdownRule.h"
#include "platform/SingleInstance.h"
#include "platform/WindowFinder.h"
#include "printing/PrinterSystem.h"

#include <QApplication>
#include <QTimer>

#include <chrono>
#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    // --help, --version and --koyomi answer on the console, also where there is no display.
    QByteArrayList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QByteArray(argv[i]));
    if (const auto koyomi = KoyomiConsole::forArguments(arguments, SystemClock().today())) {
        std::fwrite(koyomi->standardOutput.constData(), 1, size_t(koyomi->standardOutput.size()), stdout);
        std::fwrite(koyomi->standardError.constData(), 1, size_t(koyomi->standardError.size()), stderr);
        return std::fflush(stdout) == 0 ? koyomi->status : 1;
    }
    if (const auto answer = ConsoleAnswer::forArguments(ConsoleAnswer::Program::Calendar, arguments)) {
        std::fwrite(answer->constData(), 1, size_t(answer->size()), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }

    // Otherwise the calendar takes no arguments but the autostart entry's, and Qt none either.
    const bool atLogin = arguments == QByteArrayList{StartupShortcut::kAtLogin};
    PlatformChoice::apply();
    DesktopApplication::QtArguments qtArguments(argv[0]);
    QApplication app(qtArguments.argc(), qtArguments.argv());
    app.setApplicationName(u"tavo"_s);
    DesktopApplication::setUp(app);

    SingleInstance instance(u"tavo"_s);
    QString error;
    switch (instance.acquire(&error)) {
    case SingleInstance::Acquired:
        break;
    case SingleInstance::AlreadyRunning: {
        // A second start, say from the menu, shows the calendar that runs: restored, raised and focused. Where the
        // desktop lets no program come forward by itself (native Wayland), the user learns it runs already.
        if (WindowFinder::askToFront(CalendarWindow::kCaption) == WindowFinder::Front::Came)
            return 0;
        const QString text = u"Mireloはすでに起動しています。\nタスクバーなどからそのウィンドウを表示してください"_s;
        std::fprintf(stderr, "%s\n", qPrintable(text));
        DesktopPrompt prompt;
        prompt.tell(CalendarWindow::kCaption, text, BoxIcon::Information);
        return 0;
    }
    case SingleInstance::Refused: {
        DesktopPrompt prompt;
        prompt.tell(CalendarWindow::kCaption, error, BoxIcon::Error);
        return 1;
    }
    }

    DesktopPrompt prompt;
    DesktopLauncher launcher;
    SystemClock clock;
    SystemPrinters printers;
    CalendarWindow window({prompt, launcher, clock, SystemFolders::fromSystem(), &printers});
    prompt.setParent(&window);

    // Logging out, SIGTERM and SIGHUP all take the ordinary way out, which saves the notes; a checkpoint saves.
    ShutdownRule shutdown(&window, {[&window] { window.checkpoint(); }, [&window] { window.requestShutdown(); }});
    // A display that is gone ends the program from inside Qt: what was typed is saved on the way.
    ExitSaver onExit([&window] { window.shutDown(CalendarWindow::CloseCause::System); });

    window.startUp();
    // A signal that came while start-up showed a message ends the program now, with everything saved.
    if (ShutdownRule::pending()) {
        window.shutDown(CalendarWindow::CloseCause::System);
        return RescueFile::anyLost() ? 1 : 0;
    }
    window.show();
    // The notices start once the window stands: joining the session bus (where there is none, starting one) is not
    // what the user waits for first. A signal in the meantime starts nothing.
    QTimer::singleShot(std::chrono::seconds(1), &window, [&window, atLogin] {
        if (!ShutdownRule::pending())
            window.startNotices(atLogin);
    });
    const int status = app.exec();
    // Notes that reached no disk on the way out: whoever ended the program learns it failed.
    return RescueFile::anyLost() ? 1 : status;
}
