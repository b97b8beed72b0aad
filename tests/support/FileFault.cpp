/*
 * Installs a fault hook that makes matching file calls fail with the chosen error number, and
 * clears that hook when the object is destroyed.
 */
#include "support/FileFault.h"

FileFault::FileFault(FileIo::Call call, const QString &pathEnd, int errorNumber, int nth)
{
    FileIo::setFaultHook([=, this](FileIo::Call made, const QString &path) {
        if (made != call || !path.endsWith(pathEnd))
            return 0;
        ++m_calls;
        // Only matching calls are counted, so nth 2 fails the second matching call alone.
        if (nth != 0 && m_calls != nth)
            return 0;
        ++m_failures;
        return errorNumber;
    });
}

FileFault::~FileFault()
{
    FileIo::setFaultHook({});
}
