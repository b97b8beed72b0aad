#pragma once

#include "common/FileIo.h"

#include <QString>

// Makes one kind of file call fail for the files whose path ends in a given text, as a failing disk, a full one or
// a process out of descriptors would: the nth such call fails (0: every one). Ends with the object.
class FileFault
{
public:
    FileFault(FileIo::Call call, const QString &pathEnd, int errorNumber, int nth = 0);
    ~FileFault();
    FileFault(const FileFault &) = delete;
    FileFault &operator=(const FileFault &) = delete;

    // How many calls failed so far.
    int failures() const { return m_failures; }

private:
    int m_calls = 0;
    int m_failures = 0;
};
