/*
 * Drives a real CalendarWindow through Qt Test, on a CalendarFixture whose clock, folders and
 * scripted prompt the tests control. The tests then check labels, the selected date, the month
 * file on disk, pixels of the month grid and palette colours. init builds a new fixture dated 12
 * December 2026 before each test and each data row. start sets the fixture clock to the wanted day
 * and opens the window active. The small helpers look up the two note panes, the grid and labels,
 * so each test reads as key presses and mouse clicks followed by comparisons.
 */
#include "calendar/support/CalendarFixture.h"
#include "calendar/widgets/MonthGridWidget.h"
#include "common/TextFile.h"
#include "platform/Look.h"
#include "support/ChildLookup.h"
#include "support/NamedLookup.h"

#include <QApplication>
#include <QDir>
#include <QInputMethodEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

class CalendarWindowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void firstStartCreatesFoldersAndShowsToday();
    void typedNotesReachTheMonthFileAndComeBack();
    void clickingAnotherDayKeepsTheNoteOnItsDay();
    void arrowKeys_data();
    void arrowKeys();
    void stepButtonsClipTheDay_data();
    void stepButtonsClipTheDay();
    void clickSelectsTheDayUnderThePointer();
    void weekStartQuestion_data();
    void weekStartQuestion();
    void marksFollowTyping();
    void focusLightsThePane();

private:
    std::unique_ptr<CalendarWindow> start(const QDate &today);
    // Index 0 gives the schedule pane; any other index, not only 1, gives the diary pane.
    QPlainTextEdit *pane(CalendarWindow &w, int i) { return named<QPlainTextEdit>(w, i == 0 ? u"予定"_s : u"日記"_s); }
    MonthGridWidget *grid(CalendarWindow &w) { return child<MonthGridWidget>(w, u"PictureTavoVmain"_s); }
    QString label(CalendarWindow &w, const QString &name) { return child<QLabel>(w, name)->text(); }

    // Replaced in init, so no test sees the clock, prompt queue or shown boxes left by an earlier
    // one.
    std::unique_ptr<CalendarFixture> m_calendar;
};

void CalendarWindowTest::init()
{
    m_calendar = std::make_unique<CalendarFixture>(QDate(2026, 12, 12));
}

std::unique_ptr<CalendarWindow> CalendarWindowTest::start(const QDate &today)
{
    // Set before start, so the window takes this day as today while it builds its labels and grid.
    m_calendar->clock.date = today;
    return m_calendar->start(CalendarFixture::Shown::Active);
}

void CalendarWindowTest::firstStartCreatesFoldersAndShowsToday()
{
    auto w = start(QDate(2026, 12, 12));
    for (const QString &sub : {u"Bak"_s, u"Settings"_s, u"Sub"_s})
        QVERIFY(QFileInfo(m_calendar->folders().home + u"/Mirelo_Data/"_s + sub).isDir());
    QVERIFY(QFileInfo(m_calendar->folders().config + u"/Mirelo"_s).isDir());
    QCOMPARE(w->windowTitle(), u"Mirelo[Ombrelアプリ]"_s);
    QCOMPARE(label(*w, u"LabelVVer(0)"_s), u"Ver. 23.1     "_s);
    QCOMPARE(label(*w, u"LabelTavoVyear"_s), u"2026年"_s);
    QCOMPARE(label(*w, u"LabelTavoVmonth"_s), u"12月"_s);
    QCOMPARE(label(*w, u"LabelTavoVtoday(0)"_s), u"今日：2026/12/12(土)"_s);
    QCOMPARE(label(*w, u"Label1(0)"_s), u"予　定　12月12日(土)"_s);
    QCOMPARE(label(*w, u"Label1(1)"_s), u"日　記　12月12日(土)"_s);
    QCOMPARE(w->controller().dayPattern(), u"2026年12月12日"_s);
    // No box was shown on a first start, even though the folders did not exist yet.
    QVERIFY(m_calendar->prompt.shown.isEmpty());

    w->close();
    // Closing saves the month; each month file has 126 lines, whatever the month's length.
    const auto lines = TextFile::readLines(m_calendar->folders().home + u"/Mirelo_Data/202612"_s);
    QVERIFY(lines);
    QCOMPARE(lines->size(), 126);
}

void CalendarWindowTest::typedNotesReachTheMonthFileAndComeBack()
{
    const QString monthFile = m_calendar->folders().home + u"/Mirelo_Data/201003"_s;
    {
        auto w = start(QDate(2010, 3, 5));
        pane(*w, 0)->setFocus();
        type(pane(*w, 0), u"会議,10時"_s);
        QTest::keyClick(pane(*w, 0), Qt::Key_Return);
        type(pane(*w, 0), u"資料"_s);
        grid(*w)->setFocus();
        // Leaving the pane writes the month at once.
        QFile file(monthFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The raw file uses CRLF line ends, one per line, so a count of 126 means the whole month
        // was written.
        QCOMPARE(bytes.count("\r\n"), 126);
        QVERIFY(bytes.contains(QByteArray("\x89\xef\x8b\x63#$%&10\x8e\x9e&%$#\x8e\x91\x97\xbf")));

        pane(*w, 1)->setFocus();
        type(pane(*w, 1), u"晴れ"_s);
        w->close();
    }
    const auto lines = TextFile::readLines(monthFile);
    QCOMPARE(lines->at(1 + 2 * 4), u"会議#$%&10時&%$#資料"_s);
    QCOMPARE(lines->at(2 + 2 * 4), u"晴れ"_s);

    auto again = start(QDate(2010, 3, 5));
    // Reading the file back turns the markers into a comma and a newline again.
    QCOMPARE(pane(*again, 0)->toPlainText(), u"会議,10時\n資料"_s);
    QCOMPARE(pane(*again, 1)->toPlainText(), u"晴れ"_s);
}

void CalendarWindowTest::clickingAnotherDayKeepsTheNoteOnItsDay()
{
    auto w = start(QDate(2011, 1, 31));
    pane(*w, 0)->setFocus();
    QTest::keyClicks(pane(*w, 0), u"last day"_s);
    QTest::keyClick(grid(*w), Qt::Key_Right);
    QCOMPARE(w->currentDate(), QDate(2011, 2, 1));
    QCOMPARE(pane(*w, 0)->toPlainText(), QString());
    QCOMPARE(TextFile::readLines(m_calendar->folders().home + u"/Mirelo_Data/201101"_s)->at(61), u"last day"_s);
    QTest::keyClick(grid(*w), Qt::Key_Left);
    QCOMPARE(pane(*w, 0)->toPlainText(), u"last day"_s);
}

void CalendarWindowTest::arrowKeys_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<QDate>("to");
    QTest::newRow("left") << QDate(2015, 6, 1) << int(Qt::Key_Left) << QDate(2015, 5, 31);
    QTest::newRow("right") << QDate(2015, 6, 30) << int(Qt::Key_Right) << QDate(2015, 7, 1);
    // Up and down move one week: 3 June minus 7 days is 27 May, and 28 June plus 7 days is 5 July.
    QTest::newRow("up") << QDate(2015, 6, 3) << int(Qt::Key_Up) << QDate(2015, 5, 27);
    QTest::newRow("down") << QDate(2015, 6, 28) << int(Qt::Key_Down) << QDate(2015, 7, 5);
    QTest::newRow("other key redraws in place") << QDate(2015, 6, 3) << int(Qt::Key_A) << QDate(2015, 6, 3);
    // The end of the range holds: Right from 31 December 2100 leaves the date as it was.
    QTest::newRow("last date stays") << QDate(2100, 12, 31) << int(Qt::Key_Right) << QDate(2100, 12, 31);
    // Up from 2 January 2000 would reach 26 December 1999, so the date is clamped to 1 January
    // 2000.
    QTest::newRow("first date stays") << QDate(2000, 1, 2) << int(Qt::Key_Up) << QDate(2000, 1, 1);
}

void CalendarWindowTest::arrowKeys()
{
    QFETCH(QDate, from);
    QFETCH(int, key);
    QFETCH(QDate, to);
    auto w = start(from);
    // The key column holds an int, so it is cast back to Qt::Key here.
    QTest::keyClick(grid(*w), Qt::Key(key));
    QCOMPARE(w->currentDate(), to);
    QCOMPARE(label(*w, u"LabelTavoVyear"_s), QString::number(to.year()) + u"年"_s);
}

void CalendarWindowTest::stepButtonsClipTheDay_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QDate>("to");
    // 2024 is a leap year, so 31 January plus one month clips to the 29th, not the 28th.
    QTest::newRow("month on from 31 January") << QDate(2024, 1, 31) << u"翌月"_s << QDate(2024, 2, 29);
    QTest::newRow("month back from 31 March") << QDate(2023, 3, 31) << u"前月"_s << QDate(2023, 2, 28);
    QTest::newRow("year on from 29 February") << QDate(2024, 2, 29) << u"翌年"_s << QDate(2025, 2, 28);
    // 15 March 1999 is out of range, so the date clamps to 1 January 2000.
    QTest::newRow("year back below 2000") << QDate(2000, 3, 15) << u"前年"_s << QDate(2000, 1, 1);
}

void CalendarWindowTest::stepButtonsClipTheDay()
{
    QFETCH(QDate, from);
    QFETCH(QString, button);
    QFETCH(QDate, to);
    auto w = start(from);
    QTest::mouseClick(named<QPushButton>(*w, button), Qt::LeftButton);
    QCOMPARE(w->currentDate(), to);
}

void CalendarWindowTest::clickSelectsTheDayUnderThePointer()
{
    auto w = start(QDate(2026, 12, 12));
    // Row 0 starts on Sunday 29 November; row 2, column 3 is 16 December.
    QTest::mouseClick(grid(*w), Qt::LeftButton, {}, QPoint(3 * 32 + 10, 2 * 24 + 10));
    QCOMPARE(w->currentDate(), QDate(2026, 12, 16));
    QCOMPARE(label(*w, u"LabelTavoVdate"_s), u"2026/12/16(水) "_s);
    // A grey day of the previous month moves there.
    QTest::mouseClick(grid(*w), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(w->currentDate(), QDate(2026, 11, 29));
    QCOMPARE(label(*w, u"LabelTavoVmonth"_s), u"11月"_s);
}

void CalendarWindowTest::weekStartQuestion_data()
{
    QTest::addColumn<BoxAnswer>("answer");
    QTest::addColumn<int>("weekStart");
    // Yes sets weekStart 2, Monday first; No keeps 1, Sunday first.
    QTest::newRow("yes") << BoxAnswer::Yes << 2;
    QTest::newRow("no") << BoxAnswer::No << 1;
}

void CalendarWindowTest::weekStartQuestion()
{
    QFETCH(BoxAnswer, answer);
    QFETCH(int, weekStart);
    auto w = start(QDate(2026, 12, 12));
    // The answer is queued before the right press, because the scripted prompt hands it out when
    // the question box opens.
    m_calendar->prompt.answers.enqueue(answer);
    QTest::mousePress(child<QLabel>(*w, u"LabelTavoVweek(1)"_s), Qt::RightButton);
    QCOMPARE(m_calendar->prompt.shown.size(), 1);
    const MessageBoxText &box = m_calendar->prompt.shown[0];
    QCOMPARE(box.text, u"月曜日を週の1日目に設定しますか?"_s);
    QCOMPARE(box.title, u"Mirelo[Ombrelアプリ]"_s);
    QCOMPARE(box.buttons, BoxButtons::YesNo);
    QCOMPARE(box.defaultAnswer, BoxAnswer::No);
    QCOMPARE(box.icon, BoxIcon::None);
    QCOMPARE(w->weekStart(), weekStart);
    // Qt counts Monday as 1 and Sunday as 7, so the first grid day must fall on the chosen
    // weekday.
    QCOMPARE(grid(*w)->picture().gridStart.dayOfWeek(), weekStart == 2 ? 1 : 7);
    // 日 sits in the last column when Monday comes first.
    const int sundayLeft = child<QLabel>(*w, u"LabelTavoVweek(0)"_s)->x();
    // With Monday first, the Sunday caption lands at x = 4 + 192 + 6 = 202. With Sunday first it
    // lands at x = 10.
    QCOMPARE(sundayLeft, 4 + 32 * (weekStart == 2 ? 6 : 0) + 6);
}

void CalendarWindowTest::marksFollowTyping()
{
    auto w = start(QDate(2026, 12, 16));
    auto *g = grid(*w);
    // Origin of the selected cell, from the 32 by 24 cell size. The schedule mark is sampled at
    // (22, 10) and the diary mark at (28, 10).
    const int x = 32 * g->picture().selectedColumn;
    const int y = 24 * g->picture().selectedRow;
    auto pixel = [&](int dx, int dy) { return g->grab().toImage().pixelColor(x + dx, y + dy); };
    // The cell is focus green while the day has no schedule. One typed letter turns the mark red,
    // and deleting it brings the green back.
    QCOMPARE(pixel(22, 10), QColor(128, 255, 128));

    pane(*w, 0)->setFocus();
    QTest::keyClicks(pane(*w, 0), u"a"_s);
    QCOMPARE(pixel(22, 10), QColor(255, 128, 128));
    QTest::keyClick(pane(*w, 0), Qt::Key_Backspace);
    QCOMPARE(pixel(22, 10), QColor(128, 255, 128));

    pane(*w, 1)->setFocus();
    QTest::keyClicks(pane(*w, 1), u"b"_s);
    QCOMPARE(pixel(28, 10), QColor(128, 255, 255));
    // The next drawing keeps the mark, now from the month tables.
    grid(*w)->setFocus();
    QTest::keyClick(g, Qt::Key_Space);
    QCOMPARE(pixel(28, 10), QColor(128, 255, 255));

    // Wiping the drawn mark leaves no ring of its smoothed edge behind.
    pane(*w, 1)->setFocus();
    QTest::keyClick(pane(*w, 1), Qt::Key_Backspace);
    const QImage wiped = g->grab().toImage();
    // This area covers both marks and stops one pixel short of the today outline. The whole area
    // must be plain green, so no blended edge of the wiped mark remains.
    for (int dx = 19; dx <= 30; ++dx) { // 31 is the today outline
        for (int dy = 7; dy <= 14; ++dy)
            QCOMPARE(wiped.pixelColor(x + dx, y + dy), QColor(128, 255, 128));
    }
}

void CalendarWindowTest::focusLightsThePane()
{
    auto w = start(QDate(2026, 12, 16));
    auto captionColour = [&](int i) {
        return child<QLabel>(*w, u"Label1(%1)"_s.arg(i))->palette().color(QPalette::WindowText);
    };
    // Captions of panes without the focus are dark grey from the start; the sub-page list has it.
    QCOMPARE(captionColour(0), QColor(80, 80, 80));
    QCOMPARE(captionColour(1), QColor(80, 80, 80));
    QCOMPARE(captionColour(2), QColor(0, 0, 0));
    auto background = [&](const QString &name) { return child<QWidget>(*w, name)->palette().color(QPalette::Window); };
    // Lit or not, a caption reads at 4.5:1 on its pane.
    for (int i = 0; i < 3; ++i) {
        // Pane i's caption is checked against the ground of PictureB(i), for all three panes.
        const double ratio = Look::contrast(captionColour(i), background(u"PictureB(%1)"_s.arg(i)));
        QVERIFY2(ratio >= 4.5, qPrintable(QString::number(ratio)));
    }
    grid(*w)->setFocus();
    QCOMPARE(background(u"PictureTavoVFrame"_s), QColor(128, 255, 128));
    pane(*w, 1)->setFocus();
    // Focus on a pane lights it and its caption, and dims the grid frame to pale green.
    QCOMPARE(w->activePane(), 1);
    QCOMPARE(background(u"PictureB(1)"_s), QColor(128, 255, 128));
    QCOMPARE(background(u"PictureTavoVFrame"_s), QColor(192, 255, 192));
    QCOMPARE(child<QLabel>(*w, u"Label1(1)"_s)->palette().color(QPalette::WindowText), QColor(0, 0, 0));
    grid(*w)->setFocus();
    QCOMPARE(background(u"PictureB(1)"_s), QColor(192, 255, 192));
    // When the grid takes the focus back, the pane goes pale again but stays the remembered active
    // pane.
    QCOMPARE(w->activePane(), 1);
    // Clicking a caption puts the focus into its pane.
    QTest::mouseClick(child<QLabel>(*w, u"Label1(0)"_s), Qt::LeftButton);
    QVERIFY(pane(*w, 0)->hasFocus());
}

// QTEST_MAIN creates the QApplication that the widgets need and runs every private slot in order.
QTEST_MAIN(CalendarWindowTest)
#include "CalendarWindowTest.moc"
