#pragma once

#include <QString>

// What the calendar's controller needs of the window: the notes as the panes hold them, and showing what changed.
// Tests hand in their own.
class DayView
{
public:
    virtual ~DayView() = default;
    // The notes as the panes hold them now, maybe not yet saved.
    virtual QString schedulePane() const = 0;
    virtual QString diaryPane() const = 0;
    // The controller stepped to its current date: the panes, the captions, the day's sub-pages.
    virtual void showSelectedDay() = 0;
    // The tables changed under the panes (another computer's notes, a merge, an import): panes, marks, sub-pages.
    virtual void showStoredNotes() = 0;
    // The month and the day's sub-pages drawn again as the store and the folder hold them now.
    virtual void redraw() = 0;
    // A box is open: whatever would step the month waits until it is answered.
    virtual bool boxOpen() const = 0;
};
