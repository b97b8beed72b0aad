#include "common/ConflictCopy.h"

#include <QDir>
#include <QRegularExpression>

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

} // namespace ConflictCopy
