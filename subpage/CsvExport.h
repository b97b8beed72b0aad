#pragma once

#include <QString>
#include <QStringList>

class Launcher;
class Prompt;

// The sub-page as a file on the desktop, for a spreadsheet: one value per line, no separators or quotes.
namespace CsvExport {

// The file's lines: title, text and the persons' display names ("*登録なし" when there are none).
QStringList lines(const QString &name, const QString &text, const QStringList &persons);

struct Page
{
    QString name;
    QString text;
    QStringList persons;
};

// Asks, writes "<desktop>/<name>.csv" and opens it with its associated program. Every failure is told; none ends
// the editor.
void writeToDesktop(Prompt &prompt, Launcher &launcher, const QString &desktopFolder, const Page &page);

} // namespace CsvExport
