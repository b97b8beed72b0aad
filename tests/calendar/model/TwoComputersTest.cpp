#include "ToldStore.h"
#include "calendar/control/MonthConflictCopies.h"
#include "calendar/model/FieldEscape.h"
#include "common/ConflictCopy.h"
#include "common/FileIo.h"
#include "support/TestDoubles.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QDate kDay(2026, 12, 12);

// One computer: its data folder, the calendar's month store on it and the schedule pane the user types into. It
// behaves as the window does: typing goes into the pane, a save stores the pane and writes, a change on disk is
// taken when nothing was typed since, and conflict copies are taken in when offered.
struct Computer
{
    QString folder;
    ScriptedPrompt prompt;
    std::unique_ptr<ToldStore> store;
    std::unique_ptr<MonthConflictCopies> copies;
    QString pane;

    explicit Computer(const QString &dataFolder) : folder(dataFolder)
    {
        QDir().mkpath(folder + u"/Bak"_s);
        store = std::make_unique<ToldStore>(folder, prompt, u"t"_s);
        copies = std::make_unique<MonthConflictCopies>(*store, prompt, u"t"_s, folder);
        store->selectDay(kDay, QString(), QString());
        pane = store->schedulePane();
    }
    void show()
    {
        if (store->takeNotesChanged())
            pane = store->schedulePane();
    }
    void type(const QString &word) { pane += u'.' + word; }
    void save()
    {
        store->storePanes(pane, QString());
        QVERIFY(store->writeMonth());
        show();
    }
    void followDisk()
    {
        store->storePanes(pane, QString());
        store->takeChangesFromDisk();
        show();
        copies->offer([this] { show(); });
        show();
    }
    QString file() const { return folder + u"/202612"_s; }
};

QByteArray bytesOf(const QString &path)
{
    return FileIo::readAll(path, MonthFile::kMaxBytes).value_or(QByteArray());
}

// Puts bytes in place as a sync engine does: written beside, renamed over.
void place(const QString &path, const QByteArray &bytes)
{
    QVERIFY(FileIo::writeAll(path, bytes));
}

} // namespace

// Two computers type into one day, each unaware of the other's last words until an engine like Syncthing brings
// them: a version that grew out of the other's replaces it; two versions made at once are a conflict, and the
// engine keeps the older as a conflict copy on both computers and the newer in place. Every typed word must end up
// on both computers exactly once.
class TwoComputersTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyWordOnceThroughConflicts_data();
    void everyWordOnceThroughConflicts();
};

void TwoComputersTest::everyWordOnceThroughConflicts_data()
{
    QTest::addColumn<quint32>("seed");
    for (const quint32 seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u})
        QTest::addRow("seed %u", seed) << seed;
}

void TwoComputersTest::everyWordOnceThroughConflicts()
{
    QFETCH(quint32, seed);
    QRandomGenerator random(seed);
    QTemporaryDir root;
    std::array<std::unique_ptr<Computer>, 2> computers{std::make_unique<Computer>(root.filePath(u"a"_s)),
                                                       std::make_unique<Computer>(root.filePath(u"b"_s))};
    // What each side's file was when the engine last made both alike: a file that differs from it changed there.
    std::array<QByteArray, 2> synced;
    int copiesMade = 0;
    const auto sync = [&] {
        std::array<QByteArray, 2> now{bytesOf(computers[0]->file()), bytesOf(computers[1]->file())};
        const bool changed[2] = {now[0] != synced[0], now[1] != synced[1]};
        if (now[0] == now[1]) {
            synced = now;
            return;
        }
        int winner = changed[0] ? 0 : 1;
        if (changed[0] && changed[1]) {
            winner = int(random.bounded(2));
            const QByteArray &loser = now[1 - winner];
            const QString copyName = u"/202612.sync-conflict-20261213-%1-ABCDEFG"_s.arg(100000 + copiesMade++);
            for (const auto &computer : computers)
                place(computer->folder + copyName, loser);
        }
        place(computers[1 - winner]->file(), now[winner]);
        synced = {now[winner], now[winner]};
    };

    QStringList typed;
    for (int step = 0; step < 300; ++step) {
        const int which = int(random.bounded(2));
        Computer &side = *computers[which];
        const int action = int(random.bounded(4));
        switch (action) {
        case 0:
        case 1: {
            const QString word = u"w%1"_s.arg(typed.size());
            typed.append(word);
            side.type(word);
            break;
        }
        case 2:
            side.save();
            break;
        default:
            sync();
            for (const auto &computer : computers)
                computer->followDisk();
            break;
        }
    }
    // Both stop typing: saves and the engine go on until nothing changes.
    for (int round = 0; round < 10; ++round) {
        for (const auto &computer : computers)
            computer->save();
        sync();
        for (const auto &computer : computers)
            computer->followDisk();
    }
    QCOMPARE(bytesOf(computers[0]->file()), bytesOf(computers[1]->file()));
    for (const auto &computer : computers)
        QVERIFY(ConflictCopy::copiesOf(computer->folder, u"202612"_s).isEmpty());

    MonthTables final;
    QVERIFY(MonthFile::fromLines(MonthFile::linesOf(bytesOf(computers[0]->file())), final));
    const QString schedule = FieldEscape::storedToPane(final.scheduleText[kDay.day()]);
    QHash<QString, int> found;
    static const QRegularExpression words(u"w\\d+"_s);
    for (auto match = words.globalMatch(schedule); match.hasNext();)
        ++found[match.next().captured()];
    for (const QString &word : std::as_const(typed))
        QVERIFY2(found.value(word) == 1,
                 qPrintable(u"%1 found %2 times in %3"_s.arg(word).arg(found.value(word)).arg(schedule)));
    QCOMPARE(found.size(), typed.size());
    QVERIFY2(!schedule.contains(u"＝＝＝＝"_s), qPrintable(schedule));
    qInfo("%lld words, %d conflict copies", qlonglong(typed.size()), copiesMade);
}

QTEST_GUILESS_MAIN(TwoComputersTest)
#include "TwoComputersTest.moc"
