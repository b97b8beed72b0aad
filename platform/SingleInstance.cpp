#include "platform/SingleInstance.h"

#include "platform/RuntimeFolder.h"

using namespace Qt::StringLiterals;

SingleInstance::SingleInstance(const QString &name) : m_name(name)
{}

SingleInstance::Outcome SingleInstance::acquire(QString *error)
{
    if (!RuntimeFolder::ensure(error))
        return Refused;
    m_lock = std::make_unique<QLockFile>(RuntimeFolder::path() + u"/"_s + m_name + u".lock"_s);
    // Only a dead owner makes the lock stale, never its age.
    m_lock->setStaleLockTime(0);
    return m_lock->tryLock(0) ? Acquired : AlreadyRunning;
}
