// The floors the programs' start-up is measured against: a bare Qt window of the given size, shown and left open,
// or with a TEXT the same window with one label showing it (Japanese: what every window that draws Japanese pays
// for fontconfig and the font database).
//
// usage: minimal_window [WIDTH HEIGHT [TEXT]]

#include "platform/MapProbe.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    MapProbe::installIfAsked(app);
    const QStringList args = app.arguments();
    QWidget window;
    window.setWindowTitle(QStringLiteral("minimal"));
    window.resize(args.size() > 2 ? args[1].toInt() : 737, args.size() > 2 ? args[2].toInt() : 595);
    if (args.size() > 3)
        (new QLabel(args[3], &window))->move(10, 10);
    window.show();
    return app.exec();
}
