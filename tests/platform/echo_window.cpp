// A title, given as the first argument, that sends every text it receives back to the window titled by the second
// argument and answers with that window's answer. "wait" answers only after 700 ms and then prints "answered";
// "quit" ends it.
// It has no window of its own: a GUI that is never drawn still loads the whole font configuration when it ends
// (and scans the fonts where their caches are out of date), which under load took longer than the test waits.
#include "platform/TitledWindow.h"
#include "platform/WindowFinder.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTextStream>
#include <QTimer>

using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 3)
        return 2;
    const QString replyTo = arguments[2];
    TitledWindow titled(nullptr, [&app, replyTo](const QString &text) -> quint32 {
        if (text == u"quit"_s) {
            QTimer::singleShot(0, &app, &QCoreApplication::quit);
            return 1;
        }
        if (text == u"wait"_s) {
            QEventLoop pause;
            QTimer::singleShot(700, &pause, &QEventLoop::quit);
            pause.exec();
            // Posted now, so it runs once the answer has been written.
            QTimer::singleShot(0, &app, [] { QTextStream(stdout) << "answered" << Qt::endl; });
            return 1;
        }
        return WindowFinder::sendText(replyTo, text).value_or(0);
    });
    QString error;
    if (!titled.listen(arguments[1], &error)) {
        QTextStream(stderr) << error << Qt::endl;
        return 1;
    }
    QTextStream(stdout) << "ready" << Qt::endl;
    return app.exec();
}
