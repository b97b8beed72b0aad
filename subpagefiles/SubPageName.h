#pragma once

#include <QByteArrayList>
#include <QString>

// A sub-page's name is its file name, its window title and the name of its album data:
// yyyy年mm月dd日_hh時mm分_title, with "--" for an hour or minute that is not set.
namespace SubPageName {

// A file name holds at most 255 bytes, and the page's album folder adds ".files" to the name: every file and folder
// of a page fits only while the name has at most 249 bytes in UTF-8.
inline constexpr int kFileNameBytes = 255;
inline constexpr int kMaxBytes = kFileNameBytes - 6;

enum class Problem { None, Empty, Slash, ControlCharacter, DotName, TooLong, NotText };

// Why a name cannot be used as a file name in one folder, Problem::None when it can.
Problem check(const QString &name);
// The same, with a sentence for the user in *reason when the name is refused.
bool isSafe(const QString &name, QString *reason = nullptr);

// The whole command line: the arguments joined by one blank. Each is decoded as a file name; an argument that does
// not read back as the same bytes keeps its bytes from 0x80 on as lone surrogates, so the name check refuses it
// instead of a page landing on disk under another name.
QString fromArguments(const QByteArrayList &arguments);

// The fields of a name, taken by character position; a field beyond the end of a short name is empty.
struct Parts
{
    QString year;
    QString month;
    QString day;
    QString hour;
    QString minute;
    QString title;

    bool operator==(const Parts &) const = default;
};

Parts split(const QString &name);
QString compose(const Parts &parts);

// A title as the title dialog stores it: half-width characters in their full-width forms, with the voiced sound
// marks of half-width katakana joined to their kana, and every yen sign (a backslash included) as "□".
QString fullWidthTitle(const QString &title);

// The name of a new page of a day, which has no time yet.
QString forNewPage(const QString &dayPattern, const QString &title);

} // namespace SubPageName
