#pragma once

#include <QSet>
#include <QString>

class MonthStore;
class Prompt;

// Offers the conflict copies a sync engine left beside the shown month's file: each is the other computer's version
// of the month. Merged at the user's word by the same rule as a change on disk, then kept in Bak, never deleted.
class MonthConflictCopies
{
public:
    MonthConflictCopies(MonthStore &store, Prompt &prompt, QString messageTitle, QString dataFolder);

    // Asks once per copy and run about each copy of the loaded month; true when notes were merged in.
    bool offer();

private:
    bool mergeCopy(const QString &path);

    MonthStore &m_store;
    Prompt &m_prompt;
    QString m_title;
    QString m_dataFolder;
    QSet<QString> m_asked;
};
