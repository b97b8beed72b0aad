#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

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

    // The desktop's keyring, from the network module; when that cannot be loaded, a keyring that answers every
    // question with the reason.
    static std::unique_ptr<Passwords> keyring();
};
