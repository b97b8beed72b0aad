#include "platform/RuntimeFolder.h"
#include "platform/TitleLock.h"
#include "platform/TitledWindow.h"
#include "platform/UnixStream.h"
#include "platform/WindowFinder.h"

#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace Qt::StringLiterals;
using namespace WindowFinder;

namespace {

QByteArray nextLine(QProcess &process)
{
    while (!process.canReadLine()) {
        if (!process.waitForReadyRead(30000))
            return process.readAll();
    }
    return process.readLine().trimmed();
}

TitledWindow silentWindow()
{
    return TitledWindow(nullptr, [](const QString &) { return 1u; });
}

} // namespace

// Taking a window title: one owner at a time, however many programs try at once.
class TitleRegistrationTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void oneOfManyConcurrentStartsWins();
    void switchOverDecidesARename_data();
    void switchOverDecidesARename();
    void liveSocketWithoutTheLockIsRespected();
};

void TitleRegistrationTest::oneOfManyConcurrentStartsWins()
{
    // Every fourth winner is killed instead of giving the title up: the next round meets the socket and lock file
    // it left behind.
    const QString title = u"2026年12月12日_--時--分_同時"_s;
    constexpr int kRounds = 120;
    constexpr int kClaimers = 8;
    QTemporaryDir barriers;
    for (int round = 0; round < kRounds; ++round)
        QCOMPARE(::mkfifo(QFile::encodeName(barriers.filePath(QString::number(round))).constData(), 0600), 0);
    std::vector<std::unique_ptr<QProcess>> claimers;
    const auto startClaimer = [&](int firstRound) {
        auto claimer = std::make_unique<QProcess>();
        claimer->start(QStringLiteral(CLAIM_TITLE), {title, barriers.path(), QString::number(firstRound)});
        return claimer;
    };
    for (int i = 0; i < kClaimers; ++i)
        claimers.push_back(startClaimer(0));

    for (int round = 0; round < kRounds; ++round) {
        for (const auto &claimer : claimers)
            QCOMPARE(nextLine(*claimer), "waiting");
        // Held open until all have tried: one that comes late must not wait for a writer for ever.
        const int go =
            ::open(QFile::encodeName(barriers.filePath(QString::number(round))).constData(), O_WRONLY | O_CLOEXEC);
        QVERIFY(go >= 0);
        const auto closeGo = qScopeGuard([go] { ::close(go); });
        std::vector<QProcess *> winners;
        for (const auto &claimer : claimers) {
            const QByteArray said = nextLine(*claimer);
            QVERIFY2(said == "won" || said == "held", said.constData());
            if (said == "won")
                winners.push_back(claimer.get());
        }
        QVERIFY2(winners.size() == 1, qPrintable(u"round %1: %2 winners"_s.arg(round).arg(winners.size())));
        QVERIFY(exists(title));
        for (auto &claimer : claimers) {
            if (claimer.get() == winners[0] && round % 4 == 3) {
                claimer->kill();
                claimer->waitForFinished();
                claimer = startClaimer(round + 1);
            } else {
                claimer->write("next\n");
            }
        }
    }
    for (const auto &claimer : claimers)
        QVERIFY(claimer->waitForFinished(30000));
    QVERIFY(!exists(title));
}

void TitleRegistrationTest::switchOverDecidesARename_data()
{
    QTest::addColumn<bool>("agree");
    QTest::newRow("files moved") << true;
    QTest::newRow("files could not move") << false;
}

void TitleRegistrationTest::switchOverDecidesARename()
{
    QFETCH(bool, agree);
    TitledWindow window = silentWindow();
    QVERIFY(window.listen(u"old"_s));
    bool bothHeld = false;
    const auto outcome = window.registerTitle(u"new"_s, nullptr, [&] {
        // A third program must find neither title free while the files move.
        TitledWindow other = silentWindow();
        bothHeld = exists(u"old"_s) && exists(u"new"_s) &&
                   other.registerTitle(u"new"_s) == TitledWindow::Registration::Held &&
                   other.registerTitle(u"old"_s) == TitledWindow::Registration::Held;
        return agree;
    });
    QVERIFY(bothHeld);
    QCOMPARE(outcome, agree ? TitledWindow::Registration::Registered : TitledWindow::Registration::Declined);
    const QString kept = agree ? u"new"_s : u"old"_s;
    const QString given = agree ? u"old"_s : u"new"_s;
    QCOMPARE(window.title(), kept);
    QVERIFY(exists(kept));
    QVERIFY(!exists(given));
    // Nothing of the title given up is left, and another window can take it.
    QVERIFY(!QFileInfo::exists(socketPath(given)));
    QVERIFY(!QFileInfo::exists(TitleLock::lockPath(socketPath(given))));
    TitledWindow next = silentWindow();
    QVERIFY(next.listen(given));
    window.close();
    QVERIFY(!QFileInfo::exists(TitleLock::lockPath(socketPath(kept))));
}

void TitleRegistrationTest::liveSocketWithoutTheLockIsRespected()
{
    // A program that registers the way the interface did before the lock, by connecting and then listening.
    QVERIFY(RuntimeFolder::ensure());
    UnixListener older;
    QVERIFY(older.listen(socketPath(u"older"_s)));
    TitledWindow window = silentWindow();
    QString error;
    QCOMPARE(window.registerTitle(u"older"_s, &error), TitledWindow::Registration::Held);
    QVERIFY(!error.isEmpty());
    QVERIFY(older.isListening());
    QVERIFY(QFileInfo::exists(socketPath(u"older"_s)));
}

QTEST_GUILESS_MAIN(TitleRegistrationTest)
#include "TitleRegistrationTest.moc"
