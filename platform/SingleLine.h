#pragma once

class QLineEdit;

namespace SingleLine {

// A one-line field keeps only the first line of what is pasted, dropped or set into it, so no line break ever
// reaches a line-based file through it. What stood after the caret stays.
void keepFirstLine(QLineEdit *edit);

} // namespace SingleLine
