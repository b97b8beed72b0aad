/*
 * Reads and writes the account password through QtKeychain jobs, keyed by user name under one
 * fixed service name. Each call starts an asynchronous job, and the caller's callback receives the
 * outcome when the job's finished signal fires.
 */
#include "calendar/net/KeyringPasswords.h"

#include <qt6keychain/keychain.h>

using namespace Qt::StringLiterals;

namespace {

const QString kService = u"Mirelo calendar server"_s;

} // namespace

void KeyringPasswords::read(const QString &user, Answer answer)
{
    auto *job = new QKeychain::ReadPasswordJob(kService);
    job->setKey(user);
    // A missing entry answers false with an empty error. This lets the caller tell "no password
    // stored" apart from a keyring failure, which carries the job's error text.
    QObject::connect(job, &QKeychain::Job::finished, job, [answer = std::move(answer)](QKeychain::Job *done) {
        auto *reading = static_cast<QKeychain::ReadPasswordJob *>(done);
        if (reading->error() == QKeychain::NoError)
            answer(true, reading->textData(), QString());
        else
            answer(false, QString(), reading->error() == QKeychain::EntryNotFound ? QString() : reading->errorString());
    });
    job->start();
}

void KeyringPasswords::write(const QString &user, const QString &password,
                             std::function<void(const QString &error)> done)
{
    auto *job = new QKeychain::WritePasswordJob(kService);
    job->setKey(user);
    job->setTextData(password);
    QObject::connect(job, &QKeychain::Job::finished, job, [done = std::move(done)](QKeychain::Job *finished) {
        // An empty error string means the write succeeded.
        done(finished->error() == QKeychain::NoError ? QString() : finished->errorString());
    });
    job->start();
}
