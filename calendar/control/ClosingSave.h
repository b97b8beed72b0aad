#pragma once

#include <QString>

class MonthStore;
class Prompt;

// What the user's close does with notes that cannot be saved: the window stays, unless the user keeps them in a
// rescue file instead.
namespace ClosingSave {

// True when the window may close: the month was saved, held nothing to save, or its notes went into a rescue file
// at the user's word. False (after telling why) when the window must stay.
bool saveForUserClose(MonthStore &store, Prompt &prompt, const QString &title, const QString &appDataFolder);

} // namespace ClosingSave
