/*
 * Hands out the desktop keyring from the network module. When that module cannot be loaded, it
 * returns a keyring that answers every read as not found and every write with the load error.
 */
#include "calendar/caldav/Passwords.h"

#include "calendar/caldav/NetModule.h"

namespace {

// Says why there is no keyring to every question.
class MissingKeyring : public Passwords
{
public:
    explicit MissingKeyring(const QString &reason) : m_reason(reason) {}
    void read(const QString &, Answer answer) override { answer(false, QString(), m_reason); }
    void write(const QString &, const QString &, std::function<void(const QString &error)> done) override
    {
        done(m_reason);
    }

private:
    QString m_reason;
};

} // namespace

std::unique_ptr<Passwords> Passwords::keyring()
{
    QString error;
    // The unique_ptr takes ownership of whatever the module's keyring() returns.
    if (const NetParts *parts = NetModule::parts(&error))
        return std::unique_ptr<Passwords>(parts->keyring());
    return std::make_unique<MissingKeyring>(error);
}
