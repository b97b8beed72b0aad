#include "platform/DesktopApplication.h"

#include "platform/MapProbe.h"
#include "platform/Pictures.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace DesktopApplication {

void setUp(QApplication &app)
{
    MapProbe::installIfAsked(app);
    // The user reads Japanese whatever the system locale: Qt's dialogs and buttons follow.
    auto *translator = new QTranslator(&app);
    if (translator->load(u"qtbase_ja"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    QApplication::setWindowIcon(Pictures::applicationIcon());
    // Ties the windows to the installed menu entry, so that Wayland shells show its name and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(MIRELO_APP_ID));
}

} // namespace DesktopApplication
