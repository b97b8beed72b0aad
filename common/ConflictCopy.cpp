#include "common/ConflictCopy.h"

#include "common/FileIo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace ConflictCopy {

namespace {

// Each engine puts its mark before the file's extension (the text after the last dot) and keeps the extension.
const QRegularExpression &pattern()
{
    static const QRegularExpression expression(uR"(^(.+?)(?:\.sync-conflict-\d{8}-\d{6}-[0-9A-Z]{7})"
                                               uR"(| \(conflicted copy(?: [^()/]*)? \d{4}-\d{2}-\d{2} \d{6}\))"
                                               uR"(| \([^()/]*'s conflicted copy \d{4}-\d{2}-\d{2}(?: \(\d+\))?\)))"
                                               uR"((\.[^./]*)?$)"_s);
    return expression;
}

} // namespace

QString originalName(const QString &fileName)
{
    // Every engine's mark says "conflict": the other names, nearly all, pass without the expression being compiled.
    if (!fileName.contains(u"conflict"_s))
        return {};
    const QRegularExpressionMatch match = pattern().match(fileName);
    if (!match.hasMatch())
        return {};
    return match.captured(1) + match.captured(2);
}

QStringList copiesOf(const QString &folder, const QString &fileName)
{
    QStringList copies;
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &name : names) {
        if (originalName(name) == fileName)
            copies.append(folder + u'/' + name);
    }
    return copies;
}

bool putAside(const QString &copy, const QString &bakFolder, qint64 maxBytes, QString *error)
{
    const auto fail = [error](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    if (!QDir().mkpath(bakFolder))
        return fail(u"フォルダ %1 を作成できません"_s.arg(QDir::toNativeSeparators(bakFolder)));
    const QString name = QFileInfo(copy).fileName();
    QString target = bakFolder + u'/' + name;
    for (int n = 2; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++n)
        target = bakFolder + u'/' + name + u'-' + QString::number(n);
    if (std::rename(QFile::encodeName(copy).constData(), QFile::encodeName(target).constData()) == 0)
        return true;
    const int why = errno;
    // Another file system: a whole copy first, and the original goes only once the copy is on the disk.
    if (why == EXDEV) {
        if (!FileIo::copy(copy, target, maxBytes, error))
            return false;
        if (::unlink(QFile::encodeName(copy).constData()) == 0)
            return true;
        return fail(u"ファイル %1 を削除できません: %2"_s.arg(QDir::toNativeSeparators(copy), FileIo::reason(errno)));
    }
    return fail(u"ファイル %1 を %2 に移動できません: %3"_s.arg(QDir::toNativeSeparators(copy),
                                                                QDir::toNativeSeparators(target), FileIo::reason(why)));
}

} // namespace ConflictCopy
