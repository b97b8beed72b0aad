#pragma once

#include <QObject>
#include <QString>

#include <functional>

// Where the server's password is kept: the desktop's keyring. Answers come later (the keyring may ask the user to
// unlock it); tests hand in a store of their own.
class Passwords
{
public:
    virtual ~Passwords() = default;
    // found false when there is none or the keyring could not be asked; error says why in the latter case.
    using Answer = std::function<void(bool found, const QString &password, const QString &error)>;
    virtual void read(const QString &user, Answer answer) = 0;
    virtual void write(const QString &user, const QString &password,
                       std::function<void(const QString &error)> done) = 0;
};

// Through QtKeychain: the Secret Service (GNOME keyring, KWallet) under the program's own name.
class KeyringPasswords : public Passwords
{
public:
    void read(const QString &user, Answer answer) override;
    void write(const QString &user, const QString &password, std::function<void(const QString &error)> done) override;
};
