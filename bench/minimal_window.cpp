// The floor the programs' start-up is measured against: a bare Qt window of the given size, shown and left open.

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    QWidget window;
    window.setWindowTitle(QStringLiteral("minimal"));
    window.resize(args.size() > 2 ? args[1].toInt() : 737, args.size() > 2 ? args[2].toInt() : 595);
    window.show();
    return app.exec();
}
