#pragma once

// What the user may add beside the month and the panes; all off keeps the window as it always was.
struct DayExtras
{
    bool earlierYears = false;   // the same day of earlier years beside the panes
    bool tomorrowNotice = false; // the notice of today's schedule tells tomorrow's as well
    bool eveningNotice = false;  // a notice in the evening while today's diary is empty

    bool operator==(const DayExtras &) const = default;
};
