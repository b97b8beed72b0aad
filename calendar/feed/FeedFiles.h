#pragma once

#include "calendar/feed/NoteFeed.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <map>

// What one look at the feed did.
struct FeedOutcome
{
    enum class Kind { Unchanged, Written, Failed };
    Kind kind = Kind::Unchanged;
    QString reason; // the system's reason when Failed
    int monthsRead = 0;
};

// The two feed files beside the month files, kept in line with them. Each month's part is kept from the last look
// and made again only when its file changed (another inode, size or time), so a save costs one month, not years.
// A feed file is written only when its bytes change: a second computer on the same synced folder, which makes the
// same bytes from the same months, never writes it again. A feed that another computer wrote from other months is
// written over only once the months here change (they follow the other computer's soon), so two computers never
// take turns writing it; a conflict copy a sync engine still made of it holds nothing of its own and is removed.
class FeedFiles
{
public:
    explicit FeedFiles(const QString &dataFolder);

    static QString folder(const QString &dataFolder);
    static QString path(const QString &dataFolder, NoteFeed::Kind kind);

    FeedOutcome update();

private:
    struct MonthPart
    {
        QByteArray stamp;
        std::array<QByteArray, NoteFeed::kKinds> pieces;
    };
    struct FileSeen
    {
        QByteArray stamp;
        QByteArray bytes;
    };

    bool readMonth(const QString &key, MonthPart &part);
    // True when the file already holds the bytes.
    bool holds(const QString &file, FileSeen &seen, const QByteArray &bytes);

    QString m_dataFolder;
    std::map<QString, MonthPart> m_months; // by yyyymm, in order
    std::array<FileSeen, NoteFeed::kKinds> m_files;
    // The months changed here (or this is the first look) since the feed last held them.
    bool m_owed = true;
};
