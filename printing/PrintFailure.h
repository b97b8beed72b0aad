#pragma once

#include <QString>

class Prompt;

// What both programs tell the user when a job does not get to the printer, and how they tell it.
namespace PrintFailure {

// No printer at all: none installed and no PDF printer either.
QString noPrinterText();
// The printer shown in the list is not installed (any more).
QString printerGoneText();
// The message for a job the printer did not take, with the reason it gave.
QString jobFailedText(const QString &printer, const QString &reason);

void reportNoPrinter(Prompt &prompt, const QString &title);
void reportJobFailed(Prompt &prompt, const QString &title, const QString &printer, const QString &reason);

} // namespace PrintFailure
