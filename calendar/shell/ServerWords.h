#pragma once

#include "calendar/caldav/ServerSync.h"

#include <QString>

// What the user reads of a pass or a check with the server.
namespace ServerWords {

// One line: what went wrong, in words; empty when nothing did.
QString failure(const SyncOutcome &outcome);
// The state after a pass: when it went through and what it brought, or why it did not.
QString afterPass(const SyncOutcome &outcome, const QString &time);
QString afterCheck(const SyncOutcome &outcome);
QString progress(int done, int total);

} // namespace ServerWords
