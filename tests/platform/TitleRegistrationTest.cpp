#include "platform/RuntimeFolder.h"
#include "platform/TitleLock.h"
#include "platform/TitledWindow.h"
#include "platform/UnixStream.h"
#include "platform/WindowFinder.h"

#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <memory>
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
    // The first round meets a fresh title, every later one the socket and lock file of a winner that was killed.
    const QString title = u"2026年12月12日_--時--分_同時"_s;
    constexpr int kRounds = 12;
    constexpr int kStarts = 8;
    for (int round = 0; round < kRounds; ++round) {
        std::vector<std::unique_ptr<QProcess>> claimers;
        for (int i = 0; i < kStarts; ++i) {
            claimers.push_back(std::make_unique<QProcess>());
            claimers.back()->start(QStringLiteral(CLAIM_TITLE), {title});
        }
        for (const auto &claimer : claimers)
            QCOMPARE(nextLine(*claimer), "waiting");
        // All at once: each is blocked reading its input until now.
        for (const auto &claimer : claimers)
            claimer->write("go\n");
        QProcess *winner = nullptr;
        int winners = 0;
        for (const auto &claimer : claimers) {
            const QByteArray said = nextLine(*claimer);
            if (said == "won") {
                winner = claimer.get();
                ++winners;
            } else {
                QVERIFY2(said.startsWith("held"), said.constData());
            }
        }
        QVERIFY2(winners == 1, qPrintable(u"round %1: %2 winners"_s.arg(round).arg(winners)));
        QCOMPARE(SendText(title, u"122_2"_s), 1u);
        winner->kill();
        for (const auto &claimer : claimers)
            QVERIFY(claimer->state() == QProcess::NotRunning || claimer->waitForFinished(30000));
    }
    QVERIFY(!FindWindow(title));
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
        bothHeld = FindWindow(u"old"_s) && FindWindow(u"new"_s) &&
                   other.registerTitle(u"new"_s) == TitledWindow::Registration::Held &&
                   other.registerTitle(u"old"_s) == TitledWindow::Registration::Held;
        return agree;
    });
    QVERIFY(bothHeld);
    QCOMPARE(outcome, agree ? TitledWindow::Registration::Registered : TitledWindow::Registration::Declined);
    const QString kept = agree ? u"new"_s : u"old"_s;
    const QString given = agree ? u"old"_s : u"new"_s;
    QCOMPARE(window.title(), kept);
    QVERIFY(FindWindow(kept));
    QVERIFY(!FindWindow(given));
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
