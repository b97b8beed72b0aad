#include "calendar/support/CalendarFixture.h"
#include "common/TextFile.h"
#include "support/ChildLookup.h"
#include "support/NamedLookup.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;

// A note of one very long line, read from the month file or pasted from the address book, must leave the window
// as quick to type in as a short one: while it is frozen, no signal or logout can save.
class LongNoteTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void typingCostDoesNotGrowWithTheLine_data();
    void typingCostDoesNotGrowWithTheLine();

private:
    struct Typed
    {
        double medianMs = 0;
        QString stored; // the day's schedule line in the month file after the pane lost the focus
        qsizetype fileLines = 0;
    };
    Typed typeInto(qsizetype length, bool fromAddressBook);
};

namespace {

QString longLine(qsizetype length)
{
    const QString unit = u"今日は会議です。meeting at 10 "_s;
    QString line;
    line.reserve(length + unit.size());
    while (line.size() < length)
        line += unit;
    line.truncate(length);
    return line;
}

} // namespace

void LongNoteTest::typingCostDoesNotGrowWithTheLine_data()
{
    QTest::addColumn<bool>("fromAddressBook");
    QTest::newRow("note in the month file") << false;
    QTest::newRow("person pasted from the address book") << true;
}

LongNoteTest::Typed LongNoteTest::typeInto(qsizetype length, bool fromAddressBook)
{
    CalendarFixture calendar(QDate(2026, 12, 13));
    const SystemFolders &folders = calendar.folders();
    const QString data = folders.home + u"/Mirelo_Data"_s;
    QDir().mkpath(data);
    const QString line = longLine(length);
    if (fromAddressBook) {
        QDir().mkpath(folders.config + u"/Mirelo"_s);
        TextFile::writeLines(folders.config + u"/Mirelo/pSelect.sys"_s, {line});
    } else {
        QStringList lines(MonthFile::kLines);
        lines[63] = u"Ver.14"_s;
        lines[1 + 2 * 12] = line; // the schedule of the 13th
        TextFile::writeLines(data + u"/202612"_s, lines);
    }

    const auto window = calendar.start();
    CalendarWindow &w = *window;
    auto *pane = named<QPlainTextEdit>(w, u"予定"_s);
    pane->setFocus();
    if (fromAddressBook)
        w.handleKey(123, 1);
    pane->moveCursor(QTextCursor::End);
    QCoreApplication::processEvents();

    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer timer;
        timer.start();
        QTest::keyClick(pane, Qt::Key_Z);
        QCoreApplication::processEvents();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());

    Typed typed;
    typed.medianMs = times[times.size() / 2];
    child<QWidget>(w, u"PictureTavoVmain"_s)->setFocus();
    const auto lines = TextFile::readLines(data + u"/202612"_s);
    typed.fileLines = lines ? lines->size() : 0;
    typed.stored = lines && lines->size() > 25 ? lines->at(1 + 2 * 12) : QString();
    return typed;
}

void LongNoteTest::typingCostDoesNotGrowWithTheLine()
{
    QFETCH(bool, fromAddressBook);

    const Typed shorter = typeInto(2'000, fromAddressBook);
    const Typed longer = typeInto(200'000, fromAddressBook);
    qInfo("a key in a line of 2,000 characters: %.1f ms, of 200,000: %.1f ms", shorter.medianMs, longer.medianMs);
    // A hundred times the line, about the same time: a key must not lay out the whole line again.
    QVERIFY2(longer.medianMs < 3 * shorter.medianMs + 20,
             qPrintable(u"%1 ms against %2 ms"_s.arg(longer.medianMs).arg(shorter.medianMs)));

    // However the pane holds the line, the month file keeps it as one line.
    const QString expected = (fromAddressBook ? u"＜"_s + longLine(200'000) + u"＞"_s : longLine(200'000)) + u"zzzzz"_s;
    QCOMPARE(longer.fileLines, MonthFile::kLines);
    QCOMPARE(longer.stored.size(), expected.size());
    QVERIFY(longer.stored == expected);
}

QTEST_MAIN(LongNoteTest)
#include "LongNoteTest.moc"
