#pragma once

#include "calendar/caldav/Passwords.h"

// Through QtKeychain: the Secret Service (GNOME keyring, KWallet) under the program's own name.
class KeyringPasswords : public Passwords
{
public:
    void read(const QString &user, Answer answer) override;
    void write(const QString &user, const QString &password, std::function<void(const QString &error)> done) override;
};
