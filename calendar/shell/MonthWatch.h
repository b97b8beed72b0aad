#pragma once

#include <QObject>
#include <QString>

class QFileSystemWatcher;
class QTimer;

// Tells the calendar window, shortly after the fact, that the data folder, the sub-page folder or the shown month's
// file changed on disk: a sync engine brought another computer's notes, or a second calendar wrote them. The
// folders are watched because sync engines replace a file by a rename, which a watch on the file itself loses.
class MonthWatch : public QObject
{
    Q_OBJECT
public:
    // Within a second, as a user expects of a file that arrived; a burst of changes is one look.
    static constexpr int kSettleMs = 300;

    MonthWatch(const QString &dataFolder, const QString &subFolder, QObject *parent = nullptr);

    // Watches this month file from now on; a newly shown month is looked at soon (its conflict copies are offered).
    void watchMonth(const QString &monthFile);
    // Looks again a little later: a box is open now.
    void later();

Q_SIGNALS:
    void changed();

private:
    void rewatch();

    QFileSystemWatcher *m_watcher;
    QTimer *m_settle;
    QString m_monthFile;
};
