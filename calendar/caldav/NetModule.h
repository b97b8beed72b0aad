#pragma once

#include <QString>

#include <atomic>

class DavTransport;
class Passwords;

// What needs the network and the keyring (Qt Network with Kerberos and proxy support, QtKeychain) lives in a module
// in the program folder's modules folder, loaded the first time the server or the keyring is asked: a calendar without
// a server account never loads those libraries.
struct NetParts
{
    // Both made with new; the caller owns them.
    DavTransport *(*transport)(const QString &user, const QString &password, const std::atomic<bool> &stop);
    Passwords *(*keyring)();
};

namespace NetModule {

// The module's file, in the program folder's modules folder, and the function it exports.
inline constexpr char kFileName[] = "libmirelo-net.so";
inline constexpr char kEntry[] = "mireloNetParts";
// The version of NetParts the module must answer with.
inline constexpr int kVersion = 1;

// The module's parts, loaded at the first call (from any thread); nullptr when it cannot be loaded, error then
// saying why in words for the user.
const NetParts *parts(QString *error = nullptr);

} // namespace NetModule
