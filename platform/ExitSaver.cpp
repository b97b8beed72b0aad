#include "platform/ExitSaver.h"

#include "platform/ShutdownRule.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdlib>

namespace {

std::function<void()> *armed = nullptr;

void onExit()
{
    ExitSaver::saveNow();
}

} // namespace

ExitSaver::ExitSaver(std::function<void()> save)
{
    static const bool registered = std::atexit(onExit) == 0;
    Q_UNUSED(registered);
    delete armed;
    armed = new std::function<void()>(std::move(save));
}

ExitSaver::~ExitSaver()
{
    delete armed;
    armed = nullptr;
}

void ExitSaver::saveNow()
{
    // Only on the windows' own thread: that is where the display plugins call exit(), with the windows still whole.
    if (!armed || !QCoreApplication::instance() || QThread::currentThread() != QCoreApplication::instance()->thread())
        return;
    const auto save = std::move(*armed);
    delete armed;
    armed = nullptr;
    // Nobody can answer a box now, and showing one would touch the display that is gone.
    ShutdownRule::setPending(ShutdownRule::OpenBoxes::Leave);
    save();
}
