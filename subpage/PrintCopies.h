#pragma once

#include <QString>

// The copies field of the print dialog: up to three characters, read as the number at their start.
namespace PrintCopies {

inline constexpr int kMost = 999; // as many as three digits hold

// The number of copies the text asks for, rounded, never below 1 nor above kMost.
int count(const QString &text);
// The count one up or down, as the field then shows it.
QString step(const QString &text, int delta);
// The field's text once the dialog closes: narrowed, and "1" when it does not start with a count of at least 1.
QString normalised(const QString &text);

} // namespace PrintCopies
