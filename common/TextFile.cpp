#include "TextFile.h"

#include "Cp932.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace {

void setError(QString *error, const QString &message, const QString &path, const QString &reason)
{
    if (error)
        *error = message.arg(QDir::toNativeSeparators(path), reason);
}

} // namespace

std::optional<QStringList> TextFile::readLines(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, u"ファイル %1 を開けません: %2"_s, path, file.errorString());
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        setError(error, u"ファイル %1 を読み込めません: %2"_s, path, file.errorString());
        return std::nullopt;
    }

    // CR and LF are never part of a CP932 double-byte character, so the decoded text splits as the bytes would.
    return splitLines(Cp932::decode(bytes));
}

QStringList TextFile::splitLines(const QString &text, bool keepLast)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.sliced(start, i - start));
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (keepLast || start < text.size())
        lines.append(text.sliced(start));
    return lines;
}

bool TextFile::writeLines(const QString &path, const QStringList &lines, QString *error)
{
    QByteArray bytes;
    for (const QString &line : lines) {
        bytes += Cp932::encode(line);
        bytes += "\r\n";
    }
    // QSaveFile never falls back to writing over the old file in place: a failed save leaves it untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        setError(error, u"ファイル %1 を保存できません: %2"_s, path, file.errorString());
        return false;
    }
    return true;
}
