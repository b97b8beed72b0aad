#include "calendar/shell/StartupShortcut.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace {

// The name alone or the name with any extension, as "name.*" matches on Windows.
bool removeMatching(const QDir &folder, const QString &name)
{
    bool removed = true;
    const QDir::Filters filters = QDir::Files | QDir::Hidden | QDir::System; // System: dangling links too
    for (const QString &entry : folder.entryList(filters)) {
        if (entry == name || entry.startsWith(name + u'.'))
            removed = QFile::remove(folder.filePath(entry)) && removed;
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
    QString command = quotedArgument(executable);
    if (executable.contains(u'%'))
        command = u"sh -c "_s + quotedArgument(u"exec \"$0\""_s) + u' ' + command;
    return escapedValue(command);
}

} // namespace

namespace StartupShortcut {

QString shortcutName(int majorVersion)
{
    QString digits = QString::number(majorVersion);
    for (QChar &c : digits) {
        if (c >= u'0' && c <= u'9')
            c = QChar(c.unicode() - u'0' + u'０');
    }
    return u"Mirelo"_s + digits;
}

bool UpdateStartupShortcut(const QString &startupFolder, const QString &executable, bool ticked, int majorVersion)
{
    const QString name = shortcutName(majorVersion);
    const QDir folder(startupFolder);
    bool done = true;
    if (folder.exists()) {
        done = removeMatching(folder, u"Mirelo"_s) && done;
        done = removeMatching(folder, name) && done;
    }
    if (!ticked)
        return done;
    if (!QDir().mkpath(startupFolder))
        return false;

    // Desktop environments read entries as UTF-8 with LF, unlike the program's own CP932 files.
    const QString entry = u"[Desktop Entry]\n"
                          u"Type=Application\n"
                          u"Name=Mirelo\n"
                          u"Exec="_s +
                          execValue(executable) +
                          u"\n"
                          u"Terminal=false\n"
                          u"X-GNOME-Autostart-enabled=true\n"_s;
    const QByteArray bytes = entry.toUtf8();
    QSaveFile file(folder.filePath(name + u".desktop"_s));
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit() && done;
}

} // namespace StartupShortcut
