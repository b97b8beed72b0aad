#include "calendar/caldav/NetModule.h"
#include "calendar/net/HttpTransport.h"
#include "calendar/net/KeyringPasswords.h"

namespace {

DavTransport *makeTransport(const QString &user, const QString &password, const std::atomic<bool> &stop)
{
    return new HttpTransport(user, password, stop);
}

Passwords *makeKeyring()
{
    return new KeyringPasswords;
}

const NetParts kParts{makeTransport, makeKeyring};

} // namespace

// The one name the module exports; nullptr for a program that expects another version of the parts.
extern "C" Q_DECL_EXPORT const NetParts *mireloNetParts(int version)
{
    return version == NetModule::kVersion ? &kParts : nullptr;
}
