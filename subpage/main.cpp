#include "common/RescueFile.h"
#include "messaging/DesktopPrompt.h"
#include "platform/ConsoleAnswer.h"
#include "platform/DesktopApplication.h"
#include "platform/ExitSaver.h"
#include "platform/Launcher.h"
#include "platform/PlatformChoice.h"
#include "platform/ShutdownRule.h"
#include "subpage/SubPageWindow.h"
#include "subpagefiles/SubPageName.h"

#include <QApplication>
#include <QScreen>

#include <cstdio>

int main(int argc, char *argv[])
{
    // The whole command line is the page's name, blanks included: a page may well be called "-style x".
    QByteArrayList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QByteArray(argv[i]));
    // Only an option that is the whole command line answers on the console; "--help x" names a page.
    if (const auto answer = ConsoleAnswer::forArguments(ConsoleAnswer::Program::SubPage, arguments)) {
        std::fwrite(answer->constData(), 1, size_t(answer->size()), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    const QString name = SubPageName::fromArguments(arguments);

    PlatformChoice::apply();
    DesktopApplication::QtArguments qtArguments(argv[0]);
    QApplication app(qtArguments.argc(), qtArguments.argv());
    DesktopApplication::setUp(app);

    DesktopPrompt prompt;
    DesktopLauncher launcher;
    SubPageWindow window({prompt, launcher, SystemFolders::fromSystem()});
    prompt.setParent(&window);
    // SIGTERM, SIGHUP, SIGINT and the end of the desktop session save the page and end the editor, also while
    // one of its message boxes is open during start-up; a checkpoint saves and the editor goes on.
    ShutdownRule shutdown(&window, {[&window] { window.saveTyped(); }, [&window] { window.requestShutdown(); }});
    // A display that is gone ends the program from inside Qt: the page is saved on the way.
    ExitSaver onExit([&window] { window.saveBeforeExit(); });
    if (!window.startUp(name))
        return 1;
    if (window.hasEnded())
        return RescueFile::anyLost() ? 1 : 0;

    if (const QScreen *screen = window.screen())
        window.move(screen->availableGeometry().center() - window.rect().center());
    window.show();
    const int status = app.exec();
    // A page that reached no disk on the way out: whoever ended the editor learns it failed.
    return RescueFile::anyLost() ? 1 : status;
}
