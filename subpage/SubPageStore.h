#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// A sub-page on disk: its page file in the sub-page folder and its album data (a file of the page's name and a
// "<name>.files" folder of pictures) in the album's data folder.
class SubPageStore
{
public:
    // Moves one file or folder to a new name, never over an existing one.
    using Move = std::function<bool(const QString &from, const QString &to)>;

    // The move is the file system's own rename unless a test hands in another.
    SubPageStore(QString subFolder, QString albumFolder, Move move = {});

    // Moves the page file and the album data to a new name; whatever of them does not exist is skipped. Nothing
    // moves when a target already exists or a name would be too long for a file. When a move fails, the ones done are
    // undone, so the page file always stays under one of the two names. On failure *error names what went wrong.
    bool rename(const QString &from, const QString &to, QString *error = nullptr) const;

    // Deletes the page file, the album file, the plain files in the album folder and then the folder. A failing
    // step does not stop the others; returns a sentence for each failure, nothing when all went well.
    QStringList remove(const QString &name) const;

    QString pageFile(const QString &name) const;
    QString albumFile(const QString &name) const;
    QString albumEntry(const QString &name) const;

private:
    QString m_subFolder;
    QString m_albumFolder;
    Move m_move;
};
