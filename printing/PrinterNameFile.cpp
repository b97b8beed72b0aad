#include "printing/PrinterNameFile.h"

#include "common/TextFile.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int kLines = 5;

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

QStringView trimmedBlanks(QStringView text)
{
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

// The name as the line holds it: surrounding blanks and one pair of double quotes removed.
QString nameOnLine(QStringView line)
{
    QStringView name = trimmedBlanks(line);
    if (name.startsWith(u'"'))
        name = name.sliced(1);
    if (name.endsWith(u'"'))
        name.chop(1);
    return trimmedBlanks(name).toString();
}

} // namespace

namespace PrinterNameFile {

QString path(const QString &appDataFolder, const QString &programName)
{
    return appDataFolder + u"/omprt"_s + programName;
}

std::optional<QString> read(const QString &path)
{
    // A printer name is one line; a larger file is no printer-name file.
    const std::optional<QStringList> lines = TextFile::readLines(path, qint64{64} * 1024);
    if (!lines || lines->isEmpty())
        return std::nullopt;
    return nameOnLine(lines->first());
}

std::optional<QString> readListed(const QString &path, const QStringList &names)
{
    std::optional<QString> remembered = read(path);
    if (!remembered || !names.contains(*remembered))
        return std::nullopt;
    return remembered;
}

bool write(const QString &path, const QString &printerName, QString *error)
{
    // The name is one line whatever it holds.
    QString name = printerName;
    name.remove(u'\r');
    name.remove(u'\n');
    // What the reader would drop around the name is not written, so the name reads back as it was written.
    for (QString read = nameOnLine(name); read != name; read = nameOnLine(name))
        name = read;
    QStringList lines(kLines);
    lines[0] = name;
    return TextFile::writeLines(path, lines, error);
}

} // namespace PrinterNameFile
