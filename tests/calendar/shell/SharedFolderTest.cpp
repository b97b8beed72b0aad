#include "TypedPrograms.h"
#include "calendar/model/MonthGrid.h"
#include "common/DateText.h"
#include "common/TextFile.h"
#include "platform/WindowFinder.h"
#include "support/TypingDisplay.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The month file's layout, written out here by hand: line 0 is empty, then schedule and diary of days 1 to 31,
// the marker, and a day setting with an empty line for each day.
constexpr int kMonthLines = 126;
constexpr int kMarkerLine = 63;
int scheduleLine(int day)
{
    return 1 + 2 * (day - 1);
}
int diaryLine(int day)
{
    return 2 + 2 * (day - 1);
}
QStringList emptyMonth()
{
    QStringList lines(kMonthLines);
    lines[kMarkerLine] = u"Ver.14"_s;
    return lines;
}

const QString kStoredBreak = u"&%$#"_s;

// The window as it opens at 737 × 595: the schedule pane, and the month view's grid of 32 × 24 cells whose weeks
// start on Sunday.
const QPoint kSchedulePane = MainLayout::notePane(0, QSize(737, 595), true).center() + QPoint(0, 10);
const QPoint kGridTopLeft(8 + 4, 8 + 39);

QPoint cellOf(const QDate &date)
{
    const qint64 n = MonthGrid::gridStart(date, 1).daysTo(date);
    return kGridTopLeft + QPoint(MonthGrid::kCellWidth * int(n % 7) + MonthGrid::kCellWidth / 2,
                                 MonthGrid::kCellHeight * int(n / 7) + MonthGrid::kCellHeight / 2);
}

QDate dayOfThisMonth(int day)
{
    const QDate today = QDate::currentDate();
    return QDate(today.year(), today.month(), day);
}

} // namespace

// One data folder used by two calendars, as on two computers whose folders a sync engine keeps alike or that share
// a network folder, and a month file replaced from outside while it is shown: every note typed on either side ends
// up in the month file.
class SharedFolderTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void everyNoteOfBothCalendarsIsKept_data();
    void everyNoteOfBothCalendarsIsKept();
    void monthFileReplacedWhileShown_data();
    void monthFileReplacedWhileShown();
    void conflictCopyTakenIn();

private:
    // A calendar with home, settings and runtime folders of its own, so that the single-instance rule lets a second
    // one run; its home's ompath.txt names the shared folder.
    struct Calendar
    {
        std::unique_ptr<QTemporaryDir> runtime;
        TypingDisplay display;
    };
    bool start(Calendar &calendar, const QString &name);
    static bool endBySignal(Calendar &calendar);
    // The feed of schedules holds the note: the calendar has looked at the month files since it arrived.
    bool feedHolds(const QString &note) const;
    // Returns once the calendar has served a request, and so is through with what it was doing when it came.
    static bool roundTrip(const Calendar &calendar);
    QString dataFolder() const { return m_root->path() + u"/shared/Mirelo_Data"_s; }
    QString monthFile() const { return dataFolder() + u'/' + DateText::monthKey(QDate::currentDate()); }
    QString backupFile() const { return dataFolder() + u"/Bak/"_s + DateText::monthKey(QDate::currentDate()); }

    std::unique_ptr<QTemporaryDir> m_root;
};

void SharedFolderTest::init()
{
    if (!TypingDisplay::available())
        QSKIP("needs Xvfb and xdotool");
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir().mkpath(dataFolder()));
}

bool SharedFolderTest::start(Calendar &calendar, const QString &name)
{
    const QString home = m_root->path() + u'/' + name + u"/home"_s;
    const QString config = m_root->path() + u'/' + name + u"/config"_s;
    if (!QDir().mkpath(home) || !QDir().mkpath(config))
        return false;
    // The folder that holds Mirelo_Data, with its closing slash.
    if (!TextFile::writeLines(home + u"/ompath.txt"_s, {m_root->path() + u"/shared/"_s}))
        return false;
    // Socket paths must stay short: the runtime folder lives directly in /tmp.
    calendar.runtime = std::make_unique<QTemporaryDir>(u"/tmp/mr-XXXXXX"_s);
    if (!calendar.runtime->isValid() || !calendar.display.startServer())
        return false;
    calendar.display.setVariable(u"HOME"_s, home);
    calendar.display.setVariable(u"XDG_CONFIG_HOME"_s, config);
    calendar.display.setVariable(u"XDG_RUNTIME_DIR"_s, calendar.runtime->path());
    return calendar.display.startProgram(u"tavo"_s, {});
}

// SIGTERM takes the ordinary way out, which writes the month.
bool SharedFolderTest::endBySignal(Calendar &calendar)
{
    QProcess &program = calendar.display.program();
    ::kill(pid_t(program.processId()), SIGTERM);
    return program.waitForFinished(30000) && program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0;
}

void SharedFolderTest::everyNoteOfBothCalendarsIsKept_data()
{
    QTest::addColumn<int>("firstToEnd");
    QTest::addColumn<bool>("endsWhileOtherTypes");
    // Two notes typed into one empty day merge cleanly (each line once), so no box opens on the way.
    QTest::newRow("first ends first") << 0 << false;
    QTest::newRow("second ends first") << 1 << false;
    QTest::newRow("first ends while second types") << 0 << true;
}

void SharedFolderTest::everyNoteOfBothCalendarsIsKept()
{
    QFETCH(int, firstToEnd);
    QFETCH(bool, endsWhileOtherTypes);
    // A day for each calendar, a day both type into, and a day that held notes before either started.
    const int dayOf[2] = {3, 10};
    const int bothDay = 17;
    const int earlierDay = 24;
    QStringList before = emptyMonth();
    before[scheduleLine(earlierDay)] = u"前からある予定"_s;
    before[diaryLine(earlierDay)] = u"前からある日記"_s;
    QVERIFY(TextFile::writeLines(monthFile(), before));

    Calendar calendars[2];
    QVERIFY(start(calendars[0], u"one"_s));
    QVERIFY(start(calendars[1], u"two"_s));
    const QByteArray own[2] = {"Typed on one alone", "Typed on two alone"};
    for (int i = 0; i < 2; ++i) {
        TypingDisplay &display = calendars[i].display;
        QVERIFY(display.click(cellOf(dayOfThisMonth(dayOf[i]))));
        QVERIFY(display.clickAndType(kSchedulePane, own[i]));
        // Leaving the pane writes the month; the other calendar meets it on disk.
        QVERIFY(display.click(cellOf(dayOfThisMonth(bothDay))));
    }

    // Both type into the same day before either writes it (a pause in typing writes after three seconds).
    const QByteArray same[2] = {"Day both on one",
                                endsWhileOtherTypes ? "Day both on two typed while one ends" : "Day both on two"};
    for (Calendar &calendar : calendars)
        QVERIFY(calendar.display.click(kSchedulePane));
    QVERIFY(calendars[0].display.startTyping(same[0]));
    QVERIFY(calendars[1].display.startTyping(same[1], endsWhileOtherTypes ? 120 : 20));
    Calendar &first = calendars[firstToEnd];
    Calendar &second = calendars[1 - firstToEnd];
    QVERIFY(first.display.finishTyping());
    if (!endsWhileOtherTypes)
        QVERIFY(second.display.finishTyping());
    QVERIFY(endBySignal(first));
    // The write of the calendar that ended reached the other one while keys still came in.
    if (endsWhileOtherTypes)
        QVERIFY2(second.display.isTyping(), "the typing ended before the first calendar did");
    QVERIFY(second.display.finishTyping());
    QVERIFY(endBySignal(second));

    const auto lines = TextFile::readLines(monthFile());
    QVERIFY(lines);
    QCOMPARE(lines->size(), kMonthLines);
    QCOMPARE(lines->at(kMarkerLine), u"Ver.14"_s);
    for (int i = 0; i < 2; ++i)
        QCOMPARE(lines->at(scheduleLine(dayOf[i])), QString::fromLatin1(own[i]));
    QCOMPARE(lines->at(scheduleLine(earlierDay)), before[scheduleLine(earlierDay)]);
    QCOMPARE(lines->at(diaryLine(earlierDay)), before[diaryLine(earlierDay)]);
    // Both texts of the shared day, each whole and once, each on its line (either may come first).
    const QString a = QString::fromLatin1(same[0]);
    const QString b = QString::fromLatin1(same[1]);
    const QString both = lines->at(scheduleLine(bothDay));
    QVERIFY2(both == a + kStoredBreak + b || both == b + kStoredBreak + a, qPrintable(both));
    // Saves leave no temporary files behind.
    QCOMPARE(QDir(dataFolder()).entryList(QDir::Files | QDir::Hidden),
             QStringList{DateText::monthKey(QDate::currentDate())});

    // The one backup both calendars keep is a whole month file as the month file was at some moment: each day
    // holds nothing or all of what was typed there.
    const auto backup = TextFile::readLines(backupFile());
    QVERIFY(backup);
    QCOMPARE(backup->size(), kMonthLines);
    QCOMPARE(backup->at(kMarkerLine), u"Ver.14"_s);
    QCOMPARE(backup->at(scheduleLine(earlierDay)), before[scheduleLine(earlierDay)]);
    QCOMPARE(backup->at(diaryLine(earlierDay)), before[diaryLine(earlierDay)]);
    for (int i = 0; i < 2; ++i)
        QVERIFY(QStringList({QString(), QString::fromLatin1(own[i])}).contains(backup->at(scheduleLine(dayOf[i]))));
    QVERIFY(QStringList({QString(), QString::fromLatin1(same[0]), QString::fromLatin1(same[1]), both})
                .contains(backup->at(scheduleLine(bothDay))));
}

void SharedFolderTest::monthFileReplacedWhileShown_data()
{
    QTest::addColumn<QByteArray>("typedBefore");
    QTest::addColumn<QByteArray>("typedAfter");
    QTest::addColumn<QString>("expected");
    const QString incoming = u"別のパソコンで書いた予定"_s;
    // The window shows the new note: what is typed after it goes on after it.
    QTest::newRow("nothing typed here") << QByteArray() << QByteArray(" and typed here")
                                        << incoming + u" and typed here"_s;
    // Typed here before the file came: both are kept, ours first.
    QTest::newRow("typed here before") << QByteArray("Typed here first") << QByteArray()
                                       << u"Typed here first"_s + kStoredBreak + incoming;
}

void SharedFolderTest::monthFileReplacedWhileShown()
{
    QFETCH(QByteArray, typedBefore);
    QFETCH(QByteArray, typedAfter);
    QFETCH(QString, expected);
    const QDate today = QDate::currentDate();
    const int otherDay = today.day() == 1 ? 2 : 1;
    const QString incomingNote = u"別のパソコンで書いた予定"_s;
    for (int attempt = 1;; ++attempt) {
        QVERIFY(QDir(dataFolder()).removeRecursively() && QDir().mkpath(dataFolder()));
        QStringList before = emptyMonth();
        before[scheduleLine(otherDay)] = u"前からある予定"_s;
        QVERIFY(TextFile::writeLines(monthFile(), before));
        const QByteArray beforeBytes = TypingDisplay::fileBytes(monthFile());

        Calendar calendar;
        QVERIFY(start(calendar, u"one"_s));
        QVERIFY(calendar.display.waitForWindow());
        PauseClock pause;
        if (!typedBefore.isEmpty()) {
            QVERIFY(calendar.display.click(kSchedulePane));
            pause.start();
            QVERIFY(calendar.display.type(typedBefore));
        }

        // As a sync engine brings it: written under another name in the folder, then renamed over the month file.
        QStringList arrived = before;
        arrived[scheduleLine(today.day())] = incomingNote;
        const QString incoming = dataFolder() + u"/.incoming.tmp"_s;
        QVERIFY(TextFile::writeLines(incoming, arrived));
        const QByteArray arrivedBytes = TypingDisplay::fileBytes(incoming);
        QCOMPARE(std::rename(QFile::encodeName(incoming).constData(), QFile::encodeName(monthFile()).constData()), 0);

        bool inTime = true;
        if (typedBefore.isEmpty()) {
            // Taken as it is within a moment (the window test holds it to a second and a half; a real program on a
            // loaded machine gets more); the backup follows what the window now shows.
            QTRY_COMPARE_WITH_TIMEOUT(TypingDisplay::fileBytes(backupFile()), arrivedBytes, 5000);
        } else {
            // The window has looked at the file: the feed, which it renews first, holds the new note, and a request
            // served after that look has its answer.
            QTRY_VERIFY_WITH_TIMEOUT(feedHolds(incomingNote), 10000);
            QVERIFY(roundTrip(calendar));
            const QByteArray month = TypingDisplay::fileBytes(monthFile());
            const QByteArray backup = TypingDisplay::fileBytes(backupFile());
            // A pause in typing writes the merge; until it can have, the file is left for the next write to merge
            // and the typed text stays in the pane, not on disk.
            inTime = pause.stillBefore();
            if (inTime) {
                QCOMPARE(month, arrivedBytes);
                QCOMPARE(backup, beforeBytes);
            }
        }
        if (!typedAfter.isEmpty())
            QVERIFY(calendar.display.clickAndType(kSchedulePane, typedAfter));
        QVERIFY(endBySignal(calendar));

        const auto lines = TextFile::readLines(monthFile());
        QVERIFY(lines);
        QCOMPARE(lines->size(), kMonthLines);
        QCOMPARE(lines->at(kMarkerLine), u"Ver.14"_s);
        QCOMPARE(lines->at(scheduleLine(today.day())), expected);
        QCOMPARE(lines->at(scheduleLine(otherDay)), before[scheduleLine(otherDay)]);
        if (inTime)
            break;
        qInfo("attempt %d was held up past the typing pause", attempt);
        QVERIFY2(attempt < PauseClock::kAttempts, "held up past the typing pause each time: the file left was unseen");
    }
}

bool SharedFolderTest::feedHolds(const QString &note) const
{
    // Long lines of a feed go on after a line break and a space.
    QByteArray feed = TypingDisplay::fileBytes(dataFolder() + u"/Feed/schedule.ics"_s);
    return feed.replace("\r\n ", "").contains(note.toUtf8());
}

bool SharedFolderTest::roundTrip(const Calendar &calendar)
{
    const QByteArray own = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(calendar.runtime->path()));
    // An unknown key: answered 0, and nothing done.
    const bool answered = WindowFinder::sendText(u"Mirelo[Ombrelアプリ]"_s, u"999_9"_s, 10000).has_value();
    qputenv("XDG_RUNTIME_DIR", own);
    return answered;
}

void SharedFolderTest::conflictCopyTakenIn()
{
    const QDate today = QDate::currentDate();
    const int otherDay = today.day() == 1 ? 2 : 1;
    QStringList before = emptyMonth();
    before[scheduleLine(otherDay)] = u"前からある予定"_s;
    QVERIFY(TextFile::writeLines(monthFile(), before));

    Calendar calendar;
    QVERIFY(start(calendar, u"one"_s));
    // Typed and not yet written: the pane has the focus when the copy comes.
    QVERIFY(calendar.display.clickAndType(kSchedulePane, "Typed here"));

    // A sync engine could not join the other computer's version with ours and left it beside the month file.
    QStringList theirs = before;
    theirs[scheduleLine(today.day())] = u"別のパソコンで書いた予定"_s;
    const QString copy = monthFile() + u".sync-conflict-20261213-101010-ABCDEFG"_s;
    QVERIFY(TextFile::writeLines(copy, theirs));
    // Offered in a box whose default answer takes it in; then a box tells where the copy went.
    QTRY_COMPARE_WITH_TIMEOUT(calendar.display.shownWindows(), 2, 10000);
    QVERIFY(calendar.display.pressKey(u"Return"_s));
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(copy), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(calendar.display.shownWindows(), 2, 10000);
    QVERIFY(calendar.display.pressKey(u"Return"_s));
    QTRY_COMPARE_WITH_TIMEOUT(calendar.display.shownWindows(), 1, 10000);
    QVERIFY(endBySignal(calendar));

    const auto lines = TextFile::readLines(monthFile());
    QVERIFY(lines);
    QCOMPARE(lines->size(), kMonthLines);
    QCOMPARE(lines->at(scheduleLine(today.day())), u"Typed here"_s + kStoredBreak + theirs[scheduleLine(today.day())]);
    QCOMPARE(lines->at(scheduleLine(otherDay)), before[scheduleLine(otherDay)]);
    // The copy is kept in Bak, whole.
    QCOMPARE(TextFile::readLines(dataFolder() + u"/Bak/"_s + QFileInfo(copy).fileName()), theirs);
}

QTEST_GUILESS_MAIN(SharedFolderTest)
#include "SharedFolderTest.moc"
