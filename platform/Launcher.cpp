#include "platform/Launcher.h"

#include "platform/ShutdownRule.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

QString Launcher::openFailed(const QString &address)
{
    return u"次のアドレスを開けませんでした。開くためのプログラムが見つからないか、起動できません。\n"_s + address;
}

bool DesktopLauncher::startProgram(const QString &program, const QStringList &arguments)
{
    // On the way out nothing new is started, whatever a box was answered before the end came.
    if (ShutdownRule::pending())
        return false;
    return QProcess::startDetached(program, arguments);
}

bool DesktopLauncher::openUrl(const QUrl &url)
{
    if (ShutdownRule::pending())
        return false;
    // xdg-open tells by its exit status whether a program took the address; Qt's own opener only says it started.
    const QString opener = QStandardPaths::findExecutable(u"xdg-open"_s);
    if (opener.isEmpty())
        return QDesktopServices::openUrl(url);
    auto *process = new QProcess;
    process->setProgram(opener);
    process->setArguments({url.toString(QUrl::FullyEncoded)});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start();
    if (!process->waitForStarted(3000)) {
        delete process;
        return false;
    }
    if (process->waitForFinished(3000)) {
        const bool opened = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
        delete process;
        return opened;
    }
    // Still running: the opener runs the program itself. It must outlive this call and the calendar, so the
    // process object is left to go when it ends and is never destroyed with the program (which would kill it).
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    return true;
}
