#pragma once

#include <QString>

// The ways a job fails on a printer and what the user is told then: one table for both programs' print tests.
namespace PrinterFailures {

// What either program says when there is no printer at all.
inline const QString kNoPrinter =
    QStringLiteral("プリンタが接続されていないか、プリンタドライバがインストールされていません");

// The message for a job that failed on the printer, with its reason.
QString message(const QString &printer, const QString &reason);

// Adds a row per way of failing to the running _data function, in the columns refuseStart and failAtEnd (what the
// fake printers are told), printerGone (the printer shown is taken away before the job) and reason (what the
// message then says).
void addRows();

} // namespace PrinterFailures
