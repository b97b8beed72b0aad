#include "calendar/caldav/NetModule.h"

#include <QCoreApplication>
#include <QFile>

#include <dlfcn.h>

using namespace Qt::StringLiterals;

namespace {

struct Loaded
{
    const NetParts *parts = nullptr;
    QString error;
};

using Entry = const NetParts *(*)(int version);

Loaded load()
{
    Loaded loaded;
    // In the program folder's modules folder; else by name, on the library path (the tests, which run from folders of
    // their own).
    const QString inProgramFolder =
        QCoreApplication::applicationDirPath() + u"/modules/"_s + QLatin1StringView(NetModule::kFileName);
    void *handle = QFile::exists(inProgramFolder)
                       ? dlopen(QFile::encodeName(inProgramFolder).constData(), RTLD_NOW | RTLD_LOCAL)
                       : dlopen(NetModule::kFileName, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char *reason = dlerror();
        loaded.error = u"通信の部品（%1）を読み込めませんでした。\n%2"_s.arg(
            QLatin1StringView(NetModule::kFileName), QString::fromLocal8Bit(reason ? reason : ""));
        return loaded;
    }
    // The module stays loaded for the rest of the run.
    const auto entry = reinterpret_cast<Entry>(dlsym(handle, NetModule::kEntry));
    loaded.parts = entry ? entry(NetModule::kVersion) : nullptr;
    if (!loaded.parts)
        loaded.error = u"通信の部品（%1）がこの版のものではありません。"_s.arg(QLatin1StringView(NetModule::kFileName));
    return loaded;
}

} // namespace

namespace NetModule {

const NetParts *parts(QString *error)
{
    // Made once, by whichever thread asks first.
    static const Loaded loaded = load();
    if (!loaded.parts && error)
        *error = loaded.error;
    return loaded.parts;
}

} // namespace NetModule
