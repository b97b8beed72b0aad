#pragma once

#include "calendar/control/MonthNewsText.h"
#include "calendar/model/MonthStore.h"
#include "platform/Prompt.h"

// The month store as the calendar uses it: each step's news reach the prompt in the calendar's words, so a test
// reads the boxes the user would.
class ToldStore : public MonthStore
{
public:
    ToldStore(const QString &dataFolder, Prompt &prompt, const QString &title)
        : MonthStore(dataFolder), m_prompt(prompt), m_title(title)
    {}

    bool selectDay(const QDate &date, const QString &schedulePane, const QString &diaryPane)
    {
        return told(MonthStore::selectDay(date, schedulePane, diaryPane)).kept;
    }
    bool writeMonth() { return told(save()).kept; }
    bool takeChangesFromDisk() { return told(MonthStore::takeChangesFromDisk()).taken; }

private:
    MonthOutcome told(MonthOutcome outcome)
    {
        MonthNewsText::tell(m_prompt, m_title, outcome.news);
        return outcome;
    }

    Prompt &m_prompt;
    QString m_title;
};
