#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Month files as bytes on disk, for the month store's tests: what a hand edit or the Windows version leaves.
namespace MonthBytes {

inline QByteArray read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

inline bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A month file of the given number of lines; line 2 (the schedule of day 1) names the count, line 64 holds the
// marker.
inline QByteArray lines(int count)
{
    QByteArray bytes;
    for (int i = 1; i <= count; ++i) {
        const QByteArray line = i == 2    ? QByteArray("lines ") + QByteArray::number(count)
                                : i == 64 ? QByteArray("Ver.14")
                                          : QByteArray();
        bytes += line + "\r\n";
    }
    return bytes;
}

} // namespace MonthBytes
