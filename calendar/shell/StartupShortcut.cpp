#include "calendar/shell/StartupShortcut.h"

#include "common/FileIo.h"
#include "common/FullWidth.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace {

bool writeEntry(const QString &path, const QString &executable, QString *error);

// The name alone or the name with any extension, as "name.*" matches on Windows.
bool removeMatching(const QDir &folder, const QString &name, const QString &keep, QString *error)
{
    bool removed = true;
    const QDir::Filters filters = QDir::Files | QDir::Hidden | QDir::System; // System: dangling links too
    for (const QString &entry : folder.entryList(filters)) {
        if (entry == keep || (entry != name && !entry.startsWith(name + u'.')))
            continue;
        if (!QFile::remove(folder.filePath(entry))) {
            removed = false;
            if (error)
                *error = u"自動起動の設定 %1 を削除できません"_s.arg(QDir::toNativeSeparators(folder.filePath(entry)));
        }
    }
    return removed;
}

// One Exec argument as desktop launchers unquote it: always quoted, so spaces and shell characters in the program
// folder are harmless; "%" is doubled so it is not taken for a field code.
QString quotedArgument(const QString &argument)
{
    QString quoted = u"\""_s;
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        else if (c == u'%')
            quoted += u'%';
        quoted += c;
    }
    return quoted + u'"';
}

// The escapes of a string value, applied on top of the quoting: a backslash from the quoting becomes "\\".
QString escapedValue(const QString &value)
{
    QString escaped;
    for (const QChar c : value) {
        if (c == u'\\')
            escaped += u"\\\\"_s;
        else if (c == u'\n')
            escaped += u"\\n"_s;
        else if (c == u'\r')
            escaped += u"\\r"_s;
        else if (c == u'\t')
            escaped += u"\\t"_s;
        else
            escaped += c;
    }
    return escaped;
}

// Launchers look for the program named first before they turn "%%" back into "%", so a program path holding "%"
// would never be found; such a path goes to sh as data instead.
QString execValue(const QString &executable)
{
    const QString atLogin = QString::fromLatin1(StartupShortcut::kAtLogin);
    QString command = quotedArgument(executable) + u' ' + atLogin;
    if (executable.contains(u'%'))
        command = u"sh -c "_s + quotedArgument(u"exec \"$0\" "_s + atLogin) + u' ' + quotedArgument(executable);
    return escapedValue(command);
}

} // namespace

namespace StartupShortcut {

QString shortcutName(int majorVersion)
{
    return u"Mirelo"_s + FullWidth::number(majorVersion);
}

bool update(const QString &startupFolder, const QString &executable, bool ticked, int majorVersion, QString *error)
{
    const QString name = shortcutName(majorVersion);
    const QString file = name + u".desktop"_s;
    const QDir folder(startupFolder);
    bool done = true;
    // The new entry is written before the old ones go, so a failed write never leaves none.
    if (ticked) {
        if (!QDir().mkpath(startupFolder)) {
            if (error)
                *error = u"フォルダー %1 を作成できません"_s.arg(QDir::toNativeSeparators(startupFolder));
            return false;
        }
        done = writeEntry(folder.filePath(file), executable, error);
    }
    if (folder.exists()) {
        const QString keep = ticked && done ? file : QString();
        done = removeMatching(folder, u"Mirelo"_s, keep, error) && done;
        done = removeMatching(folder, name, keep, error) && done;
    }
    return done;
}

} // namespace StartupShortcut

namespace {

bool writeEntry(const QString &path, const QString &executable, QString *error)
{
    // Desktop environments read entries as UTF-8 with LF, unlike the program's own CP932 files. TryExec makes
    // the entry inert once the program is gone (the package removed), instead of a failed start at every log-in.
    const QString entry = u"[Desktop Entry]\n"
                          u"Type=Application\n"
                          u"Name=Mirelo\n"
                          u"TryExec="_s +
                          escapedValue(executable) +
                          u"\n"
                          u"Exec="_s +
                          execValue(executable) +
                          u"\n"
                          u"Terminal=false\n"
                          u"X-GNOME-Autostart-enabled=true\n"_s;
    return FileIo::writeAll(path, entry.toUtf8(), error);
}

} // namespace
