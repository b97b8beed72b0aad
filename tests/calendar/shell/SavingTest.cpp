/*
 * Checks what happens to typed notes when the month file cannot be saved because a folder sits at
 * its path. A user close keeps the window open unless the user accepts a rescue file, and a system
 * shutdown writes the rescue file without asking. The next start reports that file once. Each test
 * starts its own windows from a fixture fixed on one day, types into the 予定 pane and reads the
 * written files back through TextFile. A last test checks that a two-line palette word is saved as
 * its first line only.
 */
#include "calendar/shell/DayPanes.h"
#include "calendar/support/CalendarFixture.h"
#include "common/TextFile.h"
#include "support/ChildLookup.h"
#include "support/NamedLookup.h"

#include <QApplication>
#include <QDir>
#include <QInputMethodEvent>
#include <QPlainTextEdit>
#include <QTest>

using namespace Qt::StringLiterals;

// What happens to the notes when the calendar ends and a save cannot be made.
class SavingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void userCloseWaitsForASuccessfulSave();
    void userCloseCanKeepTheNotesInARescueFile();
    void systemCloseRescuesTheNotes();
    void pastedPaletteWordKeepsItsFirstLine();

private:
    // Windows are started inside each test rather than in init, so a test can end one by scope and
    // start another over the same folders.
    std::unique_ptr<CalendarWindow> start();
    void type(CalendarWindow &w, const QString &text);
    QString monthFile() const { return m_calendar->folders().home + u"/Mirelo_Data/202612"_s; }

    std::unique_ptr<CalendarFixture> m_calendar;
};

void SavingTest::init()
{
    m_calendar = std::make_unique<CalendarFixture>(QDate(2026, 12, 13));
}

std::unique_ptr<CalendarWindow> SavingTest::start()
{
    return m_calendar->start();
}

// Focuses the 予定 pane and passes the text to the free type function. The leading :: is needed
// there because this member of the same name would otherwise hide it.
void SavingTest::type(CalendarWindow &w, const QString &text)
{
    auto *pane = named<QPlainTextEdit>(w, u"予定"_s);
    pane->setFocus();
    ::type(pane, text);
}

void SavingTest::userCloseWaitsForASuccessfulSave()
{
    auto w = start();
    type(*w, u"大事な予定"_s);
    // A folder where the month file belongs: the save fails.
    QVERIFY(QDir().mkpath(monthFile()));
    // Boxes shown before the close are dropped, so the checks below see only what the close
    // raised.
    m_calendar->prompt.shown.clear();

    // With no answer queued, the close must fail, the window stays up and the note is still in the
    // pane.
    QVERIFY(!w->close());
    QVERIFY(w->isVisible());
    QVERIFY(!m_calendar->prompt.shown.isEmpty());
    QVERIFY(m_calendar->prompt.shown.last().text.startsWith(u"データファイルを保存できませんでした"_s));
    QCOMPARE(named<QPlainTextEdit>(*w, u"予定"_s)->toPlainText(), u"大事な予定"_s);

    // Once there is room again, the next close saves and ends.
    QVERIFY(QDir(monthFile()).removeRecursively());
    QVERIFY(w->close());
    const auto lines = TextFile::readLines(monthFile());
    QVERIFY(lines);
    // The typed note is expected at line index 1 + 2 * 12 = 25.
    QCOMPARE(lines->at(1 + 2 * 12), u"大事な予定"_s);
}

void SavingTest::userCloseCanKeepTheNotesInARescueFile()
{
    auto w = start();
    type(*w, u"大事な予定"_s);
    QVERIFY(QDir().mkpath(monthFile()));
    m_calendar->prompt.shown.clear();
    // Yes is queued for the box the failing close offers; that box must be Yes/No with No as its
    // default.
    m_calendar->prompt.answers.enqueue(BoxAnswer::Yes);

    // One box says why the window would stay and offers the way out.
    QVERIFY(w->close());
    QVERIFY(!w->isVisible());
    QCOMPARE(m_calendar->prompt.shown[0].buttons, BoxButtons::YesNo);
    QCOMPARE(m_calendar->prompt.shown[0].defaultAnswer, BoxAnswer::No);
    QVERIFY(m_calendar->prompt.shown[0].text.contains(u"同じ名前のフォルダーがあります"_s));
    QVERIFY(m_calendar->prompt.shown[0].text.contains(u"ウィンドウを閉じずにおきます"_s));
    const QString rescueFolder = m_calendar->folders().config + u"/Mirelo/rescue"_s;
    // Exactly one rescue file, named after the month file plus an underscore, must exist and hold
    // the note.
    const QStringList rescued = QDir(rescueFolder).entryList({u"202612_*.txt"_s}, QDir::Files);
    QCOMPARE(rescued.size(), 1);
    QCOMPARE(TextFile::readLines(rescueFolder + u'/' + rescued[0])->at(1 + 2 * 12), u"大事な予定"_s);
    // The last box names the rescue file by its path in native separators.
    QVERIFY(m_calendar->prompt.shown.last().text.contains(QDir::toNativeSeparators(rescueFolder + u'/' + rescued[0])));
}

void SavingTest::systemCloseRescuesTheNotes()
{
    {
        // The inner scope destroys the window before the rescue folder is read.
        auto w = start();
        type(*w, u"消えては困る"_s);
        QVERIFY(QDir().mkpath(monthFile()));
        // A system close succeeds with nothing queued, and it writes a rescue file of 126 lines.
        QVERIFY(w->shutDown(CalendarWindow::CloseCause::System));
    }
    const QString rescueFolder = m_calendar->folders().config + u"/Mirelo/rescue"_s;
    const QStringList rescued = QDir(rescueFolder).entryList({u"202612_*.txt"_s}, QDir::Files);
    QCOMPARE(rescued.size(), 1);
    const auto lines = TextFile::readLines(rescueFolder + u'/' + rescued[0]);
    QVERIFY(lines);
    QCOMPARE(lines->size(), 126);
    QCOMPARE(lines->at(1 + 2 * 12), u"消えては困る"_s);

    // The next start says where the notes are, once.
    QVERIFY(QDir(monthFile()).removeRecursively());
    m_calendar->prompt.shown.clear();
    {
        auto w = start();
        // The restart shows one box naming the rescue path; a third start after a clean close
        // shows none.
        QCOMPARE(m_calendar->prompt.shown.size(), 1);
        QVERIFY(m_calendar->prompt.shown[0].text.contains(QDir::toNativeSeparators(rescueFolder + u'/' + rescued[0])));
        w->close();
    }
    m_calendar->prompt.shown.clear();
    auto again = start();
    QVERIFY(m_calendar->prompt.shown.isEmpty());
}

void SavingTest::pastedPaletteWordKeepsItsFirstLine()
{
    auto w = start();
    // The prompt answers with two lines; only the first may reach the palette file, expected at
    // line index 4 for slot 3.
    m_calendar->prompt.inputs.enqueue(u"第三会議室\n二行目の語"_s);
    w->panes().editPaletteWord(3);
    QVERIFY(w->close());
    const auto words = TextFile::readLines(m_calendar->folders().home + u"/Mirelo_Data/Settings/tavoub.ini"_s);
    QVERIFY(words);
    QCOMPARE(words->at(4), u"第三会議室"_s);
    QVERIFY(!words->join(u'|').contains(u"二行目の語"_s));
}

QTEST_MAIN(SavingTest)
#include "SavingTest.moc"
