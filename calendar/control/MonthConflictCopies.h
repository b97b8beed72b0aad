#pragma once

#include <QSet>
#include <QString>

#include <functional>

class MonthStore;
class Prompt;

// Offers the conflict copies a sync engine left beside the shown month's file: each is the other computer's version
// of the month. Merged at the user's word by the same rule as a change on disk, then kept in Bak, never deleted.
class MonthConflictCopies
{
public:
    MonthConflictCopies(MonthStore &store, Prompt &prompt, QString messageTitle, QString dataFolder);

    // Asks once per copy and run about each copy of the loaded month; true when notes were merged in. showMerged
    // puts the merged notes on screen before any box opens: a box takes the focus from a pane, which saves the pane.
    bool offer(const std::function<void()> &showMerged = {});

private:
    bool mergeCopy(const QString &path, const std::function<void()> &showMerged);

    MonthStore &m_store;
    Prompt &m_prompt;
    QString m_title;
    QString m_dataFolder;
    QSet<QString> m_asked;
};
