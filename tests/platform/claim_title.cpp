// Registers a window under the title given as its argument once a line arrives on its input, so that many copies
// started beforehand try at the same moment. Prints "won" and serves the title until it is killed, or "held" and
// ends.
#include "platform/TitledWindow.h"

#include <QCoreApplication>
#include <QTextStream>

#include <iostream>
#include <string>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 2)
        return 2;
    TitledWindow titled(nullptr, [](const QString &) { return 1u; });
    QTextStream out(stdout);
    out << "waiting" << Qt::endl;
    std::string go;
    std::getline(std::cin, go);
    QString error;
    if (!titled.listen(arguments[1], &error)) {
        out << "held " << error << Qt::endl;
        return 1;
    }
    out << "won" << Qt::endl;
    return app.exec();
}
