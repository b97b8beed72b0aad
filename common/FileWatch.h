#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

// Says, once things have been quiet for a moment, that a watched file or folder changed on disk: a sync engine
// brought another computer's version, or a second program wrote it. Those replace a file by a rename, which ends a
// watch on the file itself, so the file's folder is watched too and the file is watched again whenever it is there.
// Our own writes come here as well; the listener compares what it finds with what it wrote.
class FileWatch : public QObject
{
    Q_OBJECT
public:
    // Engines write in steps (a temporary file, then a rename): a change is told once they are quiet, well within a
    // second, as a user expects of a file that arrived.
    static constexpr int kSettleMs = 300;

    explicit FileWatch(QObject *parent = nullptr);

    // A folder watched as long as the watch lives, whichever file is watched.
    void addFolder(const QString &folder);
    // Watches this file and its folder instead of the file before; an empty path watches no file.
    void watchFile(const QString &path);
    const QString &file() const { return m_file; }
    // Tells changed() again once quiet: for a change that could not be served now.
    void later() { m_settle.start(); }

Q_SIGNALS:
    void changed();

private:
    void touched();

    QFileSystemWatcher m_watcher;
    QTimer m_settle;
    QStringList m_folders;
    QString m_file;
};
