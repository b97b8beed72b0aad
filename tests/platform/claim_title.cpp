// Races other copies of itself for the title given as its first argument, round after round. Before each round it
// prints "waiting" and opens the FIFO "<folder>/<round>" (second argument) for reading: every copy waiting there
// wakes when the test opens it for writing. It then prints "won" or "held", and gives the title up again when a line
// arrives on its input. It ends when the next round's FIFO does not exist; the third argument is its first round.
#include "platform/TitledWindow.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <fcntl.h>
#include <iostream>
#include <string>
#include <unistd.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 4)
        return 2;
    TitledWindow titled(nullptr, [](const QString &) { return 1u; });
    QTextStream out(stdout);
    for (int round = arguments[3].toInt();; ++round) {
        out << "waiting" << Qt::endl;
        const int barrier =
            ::open(QFile::encodeName(arguments[2] + u'/' + QString::number(round)).constData(), O_RDONLY | O_CLOEXEC);
        if (barrier < 0)
            return 0;
        ::close(barrier);
        out << (titled.listen(arguments[1]) ? "won" : "held") << Qt::endl;
        std::string next;
        if (!std::getline(std::cin, next))
            return 0;
        titled.close();
    }
}
