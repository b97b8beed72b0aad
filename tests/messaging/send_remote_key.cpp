// Sends one remote key from a process of its own: send_remote_key <title> <text>. Exit code 0 when delivered.
#include "messaging/RemoteKeyReceiver.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return 2;
    return sendRemoteKey(args.at(1), args.at(2)) ? 0 : 1;
}
