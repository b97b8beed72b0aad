#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

// Only one copy of a program runs per user: a lock file in the runtime folder.
class SingleInstance
{
public:
    explicit SingleInstance(const QString &name);
    enum Outcome { Acquired, AlreadyRunning, Refused };
    // Refused: the runtime folder is not safe to use (the reason goes to error).
    Outcome acquire(QString *error = nullptr);

private:
    std::unique_ptr<QLockFile> m_lock;
    QString m_name;
};
