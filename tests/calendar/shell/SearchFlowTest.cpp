/*
 * Checks a search started from the calendar window's tool bar, with one note already on disk and
 * one only just typed. A diary note is written by hand into the March 2024 month file before the
 * window starts; a schedule note is typed into today's pane and never saved explicitly. The search
 * must report two hits, list today's day before the March day, and, when the March hit is clicked,
 * move the calendar there and show that day's diary. Today's month file must then hold the typed
 * note.
 */
#include "calendar/model/MonthTables.h"
#include "calendar/search/SearchWindow.h"
#include "calendar/support/CalendarFixture.h"
#include "common/TextFile.h"
#include "support/ChildLookup.h"
#include "support/NamedLookup.h"

#include <QApplication>
#include <QDir>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>

using namespace Qt::StringLiterals;

// The calendar window with its tool bar, the search window it opens, and back.
class SearchFlowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hitShowsItsDayInTheCalendar();
};

void SearchFlowTest::hitShowsItsDayInTheCalendar()
{
    // The fixture's today is 12 December 2026, so the typed schedule belongs to the month file
    // 202612 and to day 12.
    CalendarFixture calendar(QDate(2026, 12, 12));
    const SystemFolders &folders = calendar.folders();
    const QString data = folders.home + u"/Mirelo_Data"_s;
    QVERIFY(QDir().mkpath(data));
    MonthTables march;
    // diaryText is indexed by day of the month: this is 15 March, the day the hit list must show
    // second.
    march.diaryText[15] = u"会議で資料を配った"_s;
    QVERIFY(TextFile::writeLines(data + u"/202403"_s, MonthFile::toLines(march)));

    const auto window = calendar.start();
    CalendarWindow &w = *window;
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    // A note typed just now is found too: the month is written before the search.
    auto *schedule = named<QPlainTextEdit>(w, u"予定"_s);
    schedule->setFocus();
    type(schedule, u"会議の準備"_s);

    // A click on the label named CommandOption(0) is what opens the search window, found
    // afterwards as the child named Form4.
    QTest::mouseClick(child<QLabel>(w, u"CommandOption(0)"_s), Qt::LeftButton);
    auto *form = child<SearchWindow>(w, u"Form4"_s);
    QVERIFY(form);
    QVERIFY(QTest::qWaitForWindowExposed(form));
    auto *text1 = named<QLineEdit>(*form, u"検索する言葉"_s);
    text1->setFocus();
    type(text1, u"会議"_s);
    QTest::keyClick(text1, Qt::Key_Return);

    // prompt.shown records every message box the window raised; the hit count must come in exactly
    // one.
    QCOMPARE(calendar.prompt.shown.size(), 1);
    QCOMPARE(calendar.prompt.shown[0].text, u"2件見つかりました"_s);
    auto *list = named<QListWidget>(*form, u"検索結果"_s);
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->item(0)->text(), u"2026年12月12日"_s);
    QCOMPARE(list->item(1)->text(), u"2024年03月15日"_s);

    // visualItemRect is in viewport coordinates, so the click goes to the viewport at the centre
    // of the second row.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    QCOMPARE(w.currentDate(), QDate(2024, 3, 15));
    QCOMPARE(child<QLabel>(w, u"LabelTavoVdate"_s)->text(), u"2024/03/15(金) "_s);
    QCOMPARE(named<QPlainTextEdit>(w, u"日記"_s)->toPlainText(), u"会議で資料を配った"_s);
    QCOMPARE(child<QLabel>(w, u"Label1(1)"_s)->text(), u"日　記　3月15日(金)"_s);
    // The day left behind kept its note.
    QCOMPARE(TextFile::readLines(data + u"/202612"_s)->at(1 + 2 * 11), u"会議の準備"_s);
}

QTEST_MAIN(SearchFlowTest)
#include "SearchFlowTest.moc"
