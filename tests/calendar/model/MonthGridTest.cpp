/*
 * Tests the month grid model through its static helpers. The helpers place a six-week grid for a
 * chosen first weekday, turn a pixel point into a date, and keep steps inside the year range. They
 * read and write day settings that carry a colour digit, and map keys to actions.
 * MonthPicture::compose gets the most checks: it builds the 42 cells and the selected date's label
 * from the month's tables and flags, and it writes holiday names back into those tables. Each
 * data-driven slot reads its rows from the matching _data function through QFETCH.
 */
#include "calendar/model/MonthGrid.h"
#include "calendar/model/DayMark.h"
#include "calendar/model/GridKey.h"
#include "calendar/model/Holidays.h"
#include "calendar/model/MonthTables.h"
#include "platform/Look.h"

#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;

// These declarations let KoyomiShown and GridKey::Action be used as column types in the QTest data
// tables below.
Q_DECLARE_METATYPE(KoyomiShown)
Q_DECLARE_METATYPE(GridKey::Action)

class MonthGridTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void gridStart_data();
    void gridStart();
    void dateAtPoint_data();
    void dateAtPoint();
    void stepsClipAndBound_data();
    void stepsClipAndBound();
    void dayMark_data();
    void dayMark();
    void pictureOfMonth();
    void selectedDateLabel_data();
    void selectedDateLabel();
    void oldCalendarInLabel_data();
    void oldCalendarInLabel();
    void rokuyoInCellsOfTheMonth();
    void everyNumberReadsOnItsGround_data();
    void everyNumberReadsOnItsGround();
    void gridKeys_data();
    void gridKeys();
};

// The weekStart numbering is 1 for Sunday, 2 for Monday and 7 for Saturday. The expected start is
// always the last first-weekday on or before the month's first day, or a full week earlier when
// the month begins on that weekday.
void MonthGridTest::gridStart_data()
{
    QTest::addColumn<QDate>("current");
    QTest::addColumn<int>("weekStart");
    QTest::addColumn<QDate>("start");
    // November 2009 begins on a Sunday: with Sunday first it starts in row 1.
    QTest::newRow("month begins on first weekday") << QDate(2009, 11, 20) << 1 << QDate(2009, 10, 25);
    // December 2026 begins on a Tuesday. With Sunday first the grid goes back two days to 29
    // November, with Monday first one day to 30 November, and with Saturday first three days to 28
    // November.
    QTest::newRow("sunday first") << QDate(2026, 12, 12) << 1 << QDate(2026, 11, 29);
    QTest::newRow("monday first") << QDate(2026, 12, 12) << 2 << QDate(2026, 11, 30);
    QTest::newRow("monday first, month on sunday") << QDate(2009, 11, 1) << 2 << QDate(2009, 10, 26);
    QTest::newRow("saturday first") << QDate(2026, 12, 1) << 7 << QDate(2026, 11, 28);
    // 1 January 2000 is a Saturday, so the grid goes back six days to 1999-12-26. That date lies
    // below 2000-01-01, which shows that gridStart itself is not clamped to the range.
    QTest::newRow("first month") << QDate(2000, 1, 1) << 1 << QDate(1999, 12, 26);
}

void MonthGridTest::gridStart()
{
    QFETCH(QDate, current);
    QFETCH(int, weekStart);
    QFETCH(QDate, start);
    QCOMPARE(MonthGrid::gridStart(current, weekStart), start);
    // QDate::dayOfWeek counts Monday as 1 and Sunday as 7. Applying "% 7 + 1" maps that to the
    // weekStart numbering: Sunday gives 7 % 7 + 1 = 1 and Monday gives 2. The grid start must then
    // fall in column 0.
    QCOMPARE(MonthGrid::columnOf(start.dayOfWeek() % 7 + 1, weekStart), 0);
}

// The rows fit cells 32 pixels wide and 24 high, with offset = row * 7 + column. For example, (70,
// 30) gives column 70 / 32 = 2 and row 30 / 24 = 1, so offset 9. The point (223, 143) gives column
// 6 and row 5, so offset 41, the last of the 42 cells.
void MonthGridTest::dateAtPoint_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("offset");
    QTest::newRow("first cell") << 0 << 0 << 0;
    QTest::newRow("inside cell (2, 1)") << 70 << 30 << 9;
    QTest::newRow("cell edge belongs right") << 32 << 24 << 8;
    QTest::newRow("last cell") << 223 << 143 << 41;
    // Row 6 lies past the six grid rows, yet dateAt still answers with the next date instead of
    // refusing.
    QTest::newRow("closing line below the grid") << 10 << 144 << 42;
    // Negative coordinates round down to column or row -1 rather than to 0. The answer is then the
    // day before the start, or the week before it.
    QTest::newRow("left of the grid") << -1 << 0 << -1;
    QTest::newRow("above the grid") << 0 << -1 << -7;
}

void MonthGridTest::dateAtPoint()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, offset);
    // This start is the Sunday-first grid start of December 2026, as in gridStart_data.
    const QDate start(2026, 11, 29);
    QCOMPARE(MonthGrid::dateAt(start, x, y), start.addDays(offset));
}

// The dates are computed here and only compared in the slot. QDate::addMonths and addYears clip
// the day to the end of a shorter month, and MonthGrid::bounded then clamps the result into
// 2000-01-01 to 2100-12-31.
void MonthGridTest::stepsClipAndBound_data()
{
    QTest::addColumn<QDate>("result");
    QTest::addColumn<QDate>("expected");
    QTest::newRow("31 March, month back, leap")
        << MonthGrid::bounded(QDate(2024, 3, 31).addMonths(-1)) << QDate(2024, 2, 29);
    QTest::newRow("31 January, month on") << MonthGrid::bounded(QDate(2023, 1, 31).addMonths(1)) << QDate(2023, 2, 28);
    QTest::newRow("29 February, year on") << MonthGrid::bounded(QDate(2024, 2, 29).addYears(1)) << QDate(2025, 2, 28);
    // 15 March 2000 minus a year is 15 March 1999, below the range, so bounded gives 2000-01-01.
    QTest::newRow("below the first date") << MonthGrid::bounded(QDate(2000, 3, 15).addYears(-1)) << QDate(2000, 1, 1);
    QTest::newRow("past the last date") << MonthGrid::bounded(QDate(2100, 12, 31).addDays(1)) << QDate(2100, 12, 31);
}

void MonthGridTest::stepsClipAndBound()
{
    QFETCH(QDate, result);
    QFETCH(QDate, expected);
    QCOMPARE(result, expected);
}

// A day setting is its text followed by 《, a colour digit and 《. In these rows, digit 4 gives red
// (192, 0, 0), 6 gives (100, 100, 0) and 0 gives black. The text may be empty, leaving a setting
// that only carries a colour.
void MonthGridTest::dayMark_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("red text") << u"結婚記念日《4《"_s << u"結婚記念日"_s << QColor(192, 0, 0);
    QTest::newRow("colour only") << u"《4《"_s << QString() << QColor(192, 0, 0);
    QTest::newRow("yellow") << u"x《6《"_s << u"x"_s << QColor(100, 100, 0);
    QTest::newRow("black") << u"x《0《"_s << u"x"_s << QColor(0, 0, 0);
    // The last three characters are cut off as the colour part even when they are not 《digit《, and
    // the colour reads as black.
    QTest::newRow("no digit reads as black") << u"abcdef"_s << u"abc"_s << QColor(0, 0, 0);
    // Hand-edited entries keep all their text, in black.
    QTest::newRow("too short") << u"ab"_s << u"ab"_s << QColor(0, 0, 0);
    // A digit outside the known colours is not cut off: the whole entry stays as text, in black.
    QTest::newRow("colour out of range") << u"x《9《"_s << u"x《9《"_s << QColor(0, 0, 0);
}

void MonthGridTest::dayMark()
{
    QFETCH(QString, entry);
    QFETCH(QString, text);
    QFETCH(QColor, colour);
    const DayMark mark = DayMark::parse(entry);
    QCOMPARE(mark.text, text);
    QCOMPARE(mark.colour(), colour);
    // What the program writes reads back to the same entry.
    if (mark.wellFormed && entry.endsWith(u'《'))
        QCOMPARE(DayMark::compose(mark.text, mark.colourNumber), entry);
}

// November 2009 with Sunday first starts on 25 October. The selected 23 November is offset 29,
// giving row 4 and column 1. Sunday 29 November is offset 35 (row 5, column 0), and today, 1
// December, is offset 37 (row 5, column 2).
void MonthGridTest::pictureOfMonth()
{
    MonthTables tables;
    tables.scheduleText[23] = u"s"_s;
    tables.diaryText[23] = u"d"_s;
    tables.dayMarkText[29] = u"黒《0《"_s; // a Sunday painted black
    tables.holidayText[31] = u"stale"_s;
    const QDate current(2009, 11, 23);
    const QDate today(2009, 12, 1); // lies in a grey cell of the next month
    const auto picture =
        MonthPicture::compose(current, today, 1, tables, [](const QDate &d) { return d == QDate(2009, 11, 23); });

    const auto &first = picture.cells[0];
    QCOMPARE(first.date, QDate(2009, 10, 25));
    QVERIFY(!first.inMonth);
    // Days outside the month get the grey number colour.
    QCOMPARE(first.numberColour, QColor(110, 110, 110));

    QCOMPARE(picture.selectedRow, 4);
    QCOMPARE(picture.selectedColumn, 1);
    const auto &selected = picture.cells[4 * 7 + 1];
    QVERIFY(selected.selected && selected.scheduleMark && selected.diaryMark && selected.subPageMark);
    // The selected day is a holiday, so its number takes the holiday colour even though diary and
    // schedule marks are also set.
    QCOMPARE(selected.numberColour, kHolidayColour);
    // compose fills holidayText in the tables passed to it, including days other than the selected
    // one, such as the 3rd.
    QCOMPARE(tables.holidayText[23], u"勤労感謝"_s);
    QCOMPARE(selected.holidayName, u"勤労感謝"_s);
    QCOMPARE(tables.holidayText[3], u"文化"_s);

    const auto &sunday = picture.cells[5 * 7 + 0];
    QCOMPARE(sunday.date, QDate(2009, 11, 29));
    // A day setting's colour overrides the Sunday colour of the number, and the cell shows only
    // the setting's text, without its colour part.
    QCOMPARE(sunday.numberColour, QColor(0, 0, 0));
    QCOMPARE(sunday.dayMark, u"黒"_s);

    const auto &todayCell = picture.cells[5 * 7 + 2];
    QCOMPARE(todayCell.date, today);
    // Today is flagged even in a grey cell of the next month.
    QVERIFY(todayCell.today && !todayCell.inMonth);
    QVERIFY(!todayCell.scheduleMark);
}

// The label is "yyyy/MM/dd(weekday) " followed by the holiday name, if any. A day setting adds a
// new line with its text and gives the label its colour. Otherwise holidays read red, Saturdays
// blue and other days black.
void MonthGridTest::selectedDateLabel_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("dayMark");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("holiday") << QDate(2009, 12, 23) << QString() << u"2009/12/23(水) 天皇誕生日"_s << QColor(192, 0, 0);
    QTest::newRow("saturday") << QDate(2009, 12, 26) << QString() << u"2009/12/26(土) "_s << QColor(0, 0, 255);
    QTest::newRow("weekday") << QDate(2009, 12, 22) << QString() << u"2009/12/22(火) "_s << QColor(0, 0, 0);
    QTest::newRow("day setting") << QDate(2009, 12, 23) << u"記念日《2《"_s << u"2009/12/23(水) 天皇誕生日\n記念日"_s
                                 << QColor(0, 112, 0);
    // A setting with only a colour still adds the line break, with nothing after it.
    QTest::newRow("colour only setting") << QDate(2009, 12, 22) << u"《4《"_s << u"2009/12/22(火) \n"_s
                                         << QColor(192, 0, 0);
}

void MonthGridTest::selectedDateLabel()
{
    QFETCH(QDate, date);
    QFETCH(QString, dayMark);
    QFETCH(QString, label);
    QFETCH(QColor, colour);
    MonthTables tables;
    tables.dayMarkText[date.day()] = dayMark;
    // The date is both the current day and today, the week starts on Sunday, and no date gets a
    // sub-page mark.
    const auto picture = MonthPicture::compose(date, date, 1, tables, {});
    QCOMPARE(picture.dateLabel, label);
    QCOMPARE(picture.dateLabelColour, colour);
}

// Era follows the date on the first line, and the holiday name comes after it. Lunar date, rokuyo
// and solar term form a second line, and a day setting's text always comes last.
void MonthGridTest::oldCalendarInLabel_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("dayMark");
    QTest::addColumn<KoyomiShown>("shown");
    QTest::addColumn<QString>("label");
    const KoyomiShown all{.rokuyo = true, .lunar = true, .seasons = true, .era = true};
    QTest::newRow("all on, a holiday on a solar term")
        << QDate(2024, 3, 20) << QString() << all << u"2024/03/20(水) 令和6年 春分\n旧2月11日 赤口 春分"_s;
    QTest::newRow("era only") << QDate(2024, 3, 21) << QString() << KoyomiShown{.era = true}
                              << u"2024/03/21(木) 令和6年 "_s;
    // The day setting keeps its own last line and colour.
    QTest::newRow("lunar date and a day setting")
        << QDate(2024, 3, 21) << u"記念日《2《"_s << KoyomiShown{.lunar = true}
        << u"2024/03/21(木) \n旧2月12日\n記念日"_s;
    QTest::newRow("leap month") << QDate(2033, 12, 22) << QString() << KoyomiShown{.rokuyo = true, .lunar = true}
                                << u"2033/12/22(木) \n旧閏11月1日 大安"_s;
    // With every flag off, only the holiday stays, on one line.
    QTest::newRow("all off") << QDate(2024, 3, 20) << QString() << KoyomiShown{} << u"2024/03/20(水) 春分"_s;
}

void MonthGridTest::oldCalendarInLabel()
{
    QFETCH(QDate, date);
    QFETCH(QString, dayMark);
    QFETCH(KoyomiShown, shown);
    QFETCH(QString, label);
    MonthTables tables;
    tables.dayMarkText[date.day()] = dayMark;
    QCOMPARE(MonthPicture::compose(date, date, 1, tables, {}, shown).dateLabel, label);
}

void MonthGridTest::rokuyoInCellsOfTheMonth()
{
    MonthTables tables;
    // February 2026 begins on a Sunday, so with Sunday first the grid starts a week early, on 25
    // January. The 17th is then offset 23, at row 3 and column 2.
    const auto picture = MonthPicture::compose(QDate(2026, 2, 17), QDate(2026, 2, 17), 1, tables, {}, {.rokuyo = true});
    for (const auto &cell : picture.cells) {
        // Grey days of the months around carry nothing, as they carry no holiday.
        const QString expected = cell.inMonth ? KoyomiText::rokuyo(Koyomi::day(cell.date).rokuyo) : QString();
        QCOMPARE(cell.rokuyo, expected);
    }
    // The new year's day is 先勝, the day before it 仏滅 (12月29日, the last of its month).
    QCOMPARE(picture.cells[3 * 7 + 2].date, QDate(2026, 2, 17));
    QCOMPARE(picture.cells[3 * 7 + 2].rokuyo, u"先勝"_s);
    QCOMPARE(picture.cells[3 * 7 + 1].rokuyo, u"仏滅"_s);
    // Without the rokuyo flag, no cell carries a rokuyo, whether inside or outside the month.
    const auto plain = MonthPicture::compose(QDate(2026, 2, 17), QDate(2026, 2, 17), 1, tables, {});
    QVERIFY(
        std::all_of(plain.cells.begin(), plain.cells.end(), [](const auto &cell) { return cell.rokuyo.isEmpty(); }));
}

void MonthGridTest::everyNumberReadsOnItsGround_data()
{
    // Every day colour from 0 to DayMark::kColours - 1 gets its own row, named by
    // DayMark::colourName.
    QTest::addColumn<int>("colour"); // of a day setting on every day; -1: none
    QTest::newRow("no day settings") << -1;
    for (int colour = 0; colour < DayMark::kColours; ++colour)
        QTest::newRow(qPrintable(DayMark::colourName(colour))) << colour;
}

// The grid draws on white and the selected day on the focus green; a 9-point number needs 4.5:1 on both, and so does
// the selected date's label on the frame's grounds, in each colour the user can give a day.
void MonthGridTest::everyNumberReadsOnItsGround()
{
    QFETCH(int, colour);
    // Each day of 2026 is made the current day in turn, so every cell position and the selected
    // ground are tried across all twelve grids.
    for (QDate day(2026, 1, 1); day.year() == 2026; day = day.addDays(1)) {
        MonthTables tables;
        if (colour >= 0) {
            // The loop fills every day of the current month, so each in-month number should take
            // the setting's colour.
            for (int d = 1; d <= day.daysInMonth(); ++d)
                tables.dayMarkText[d] = DayMark::compose(u"記念日"_s, colour);
        }
        // Today is kept fixed at 1 June, so only the current day moves through the year.
        const auto picture = MonthPicture::compose(day, QDate(2026, 6, 1), 1, tables, {});
        for (const auto &cell : picture.cells) {
            // A selected cell is drawn on the focus colour, and any other cell on white.
            const QColor ground = cell.selected ? Look::kFocus : QColor(Qt::white);
            QVERIFY2(Look::contrast(cell.numberColour, ground) >= 4.5,
                     qPrintable(cell.date.toString(Qt::ISODate) + u' ' + cell.numberColour.name()));
            if (cell.inMonth && colour >= 0)
                QCOMPARE(cell.numberColour, DayMark::colourOf(colour));
        }
        // The label's colour must read both on the frame's ground and on the focus colour.
        for (const QColor &ground : {Look::kGround, Look::kFocus})
            QVERIFY2(Look::contrast(picture.dateLabelColour, ground) >= 4.5, qPrintable(day.toString(Qt::ISODate)));
    }
}

// Modifiers are stored as an int so that combinations fit the table, and they are turned back into
// Qt::KeyboardModifiers in the slot. The keypad modifier does not stop an arrow or Enter from
// acting.
void MonthGridTest::gridKeys_data()
{
    QTest::addColumn<QDate>("current");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("weekStart");
    QTest::addColumn<GridKey::Action>("action");
    QTest::addColumn<QDate>("date");
    const QDate wed(2026, 12, 16); // a Wednesday
    // 16 December 2026 is a Wednesday, as the comment above says.
    const int none = Qt::NoModifier;
    using A = GridKey::Action;
    QTest::newRow("left over the month's start")
        << QDate(2026, 12, 1) << int(Qt::Key_Left) << none << 1 << A::Move << QDate(2026, 11, 30);
    QTest::newRow("down a week") << wed << int(Qt::Key_Down) << none << 1 << A::Move << QDate(2026, 12, 23);
    QTest::newRow("keypad up") << wed << int(Qt::Key_Up) << int(Qt::KeypadModifier) << 1 << A::Move
                               << QDate(2026, 12, 9);
    // A page step keeps the day of the month. Page Up from 31 March clips to 28 February 2026, and
    // Shift with Page Up steps a year, from 29 February 2028 to 28 February 2027.
    QTest::newRow("page down keeps the day")
        << wed << int(Qt::Key_PageDown) << none << 1 << A::Move << QDate(2027, 1, 16);
    QTest::newRow("page up into a shorter month")
        << QDate(2026, 3, 31) << int(Qt::Key_PageUp) << none << 1 << A::Move << QDate(2026, 2, 28);
    QTest::newRow("shift page up: a year")
        << QDate(2028, 2, 29) << int(Qt::Key_PageUp) << int(Qt::ShiftModifier) << 1 << A::Move << QDate(2027, 2, 28);
    // Home and End go to the first and last day of the week, as set by weekStart. With Sunday
    // first that is Sunday 13 December, and with Monday first End gives Sunday 20 December.
    QTest::newRow("home, Sunday first") << wed << int(Qt::Key_Home) << none << 1 << A::Move << QDate(2026, 12, 13);
    QTest::newRow("end, Monday first") << wed << int(Qt::Key_End) << none << 2 << A::Move << QDate(2026, 12, 20);
    QTest::newRow("home on the week's first day")
        << QDate(2026, 12, 14) << int(Qt::Key_Home) << none << 2 << A::Move << QDate(2026, 12, 14);
    // Control with Home or End goes to the first or last day of the month; for February 2028 that
    // is the 29th.
    QTest::newRow("ctrl home") << wed << int(Qt::Key_Home) << int(Qt::ControlModifier) << 1 << A::Move
                               << QDate(2026, 12, 1);
    QTest::newRow("ctrl end") << QDate(2028, 2, 3) << int(Qt::Key_End) << int(Qt::ControlModifier) << 1 << A::Move
                              << QDate(2028, 2, 29);
    // Steps are clamped to the range, so Page Up in January 2000 stops at 1 January 2000.
    QTest::newRow("not before the first year")
        << QDate(2000, 1, 20) << int(Qt::Key_PageUp) << none << 1 << A::Move << QDate(2000, 1, 1);
    QTest::newRow("not after the last year")
        << QDate(2100, 12, 30) << int(Qt::Key_Right) << none << 1 << A::Move << QDate(2100, 12, 31);
    QTest::newRow("enter writes") << wed << int(Qt::Key_Return) << none << 1 << A::Write << wed;
    QTest::newRow("keypad enter writes") << wed << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 1 << A::Write
                                         << wed;
    QTest::newRow("space writes") << wed << int(Qt::Key_Space) << none << 1 << A::Write << wed;
    QTest::newRow("menu key") << wed << int(Qt::Key_Menu) << none << 1 << A::Menu << wed;
    QTest::newRow("shift F10") << wed << int(Qt::Key_F10) << int(Qt::ShiftModifier) << 1 << A::Menu << wed;
    // Keys with no action answer None with an invalid date. F10 needs Shift, and Control with an
    // arrow is not a step.
    QTest::newRow("F10 alone") << wed << int(Qt::Key_F10) << none << 1 << A::None << QDate();
    QTest::newRow("ctrl right is no step")
        << wed << int(Qt::Key_Right) << int(Qt::ControlModifier) << 1 << A::None << QDate();
    QTest::newRow("a letter") << wed << int(Qt::Key_A) << none << 1 << A::None << QDate();
}

void MonthGridTest::gridKeys()
{
    QFETCH(QDate, current);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, weekStart);
    QFETCH(GridKey::Action, action);
    QFETCH(QDate, date);
    const GridKey::Answer answer = GridKey::forKey(current, key, Qt::KeyboardModifiers(modifiers), weekStart);
    QCOMPARE(answer.action, action);
    // The date is compared only for moves. The dates given in the Write and Menu rows are not
    // checked.
    if (action == GridKey::Action::Move)
        QCOMPARE(answer.date, date);
}

QTEST_GUILESS_MAIN(MonthGridTest)
#include "MonthGridTest.moc"
