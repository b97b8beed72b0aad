#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

// One sub-page as the editor holds it. Texts are in the text box's form: lines joined by "\n".
struct SubPage
{
    QStringList persons;
    QString text;
    // Sections <2> to <6>: never shown, carried from loading to saving unchanged.
    std::array<QString, 5> reserved;

    bool operator==(const SubPage &) const = default;
};

// The sub-page file: a header, then sections each opened by a marker line such as "----------<1>----------".
namespace SubPageFile {

inline constexpr int kReservedSections = 5;

// "----------<c>----------"
QString marker(QChar section);

QStringList toLines(const SubPage &page);
// Reads lines as the Windows version did: the first two lines are skipped unread, a missing marker lets the
// section before it run to the end, a marker out of order is text, and a text loses its leading empty lines.
SubPage fromLines(const QStringList &lines);

enum class LoadStatus {
    Loaded,
    Missing,    // nothing of that name: a new page
    Unreadable, // something is there but could not be read; it must never be written over
    TooShort,   // fewer than the two lines every page file starts with
    TooLarge,   // more than kMaxBytes: no page typed by hand is that long
};

// A page of many megabytes of text still loads; a file beyond this is not read at all.
inline constexpr qint64 kMaxBytes = qint64{64} * 1024 * 1024;

// Reads a whole file as FileIo::readAll does; tests hand in one that fails.
using Reader = std::function<std::optional<QByteArray>(const QString &path, QString *error)>;

// Reads a page file. Returns std::nullopt with a message in *error, and the reason in *status, when there is no
// file, it cannot be read or it is too short to be a page. A link that leads nowhere is there, but unreadable.
std::optional<SubPage> load(const QString &path, QString *error = nullptr, LoadStatus *status = nullptr,
                            const Reader &read = {});
// Writes the whole file; on failure the old file stays and *error says why.
bool save(const QString &path, const SubPage &page, QString *error = nullptr);

} // namespace SubPageFile
