#include "calendar/model/MonthTables.h"
#include "calendar/shell/MainLayout.h"
#include "calendar/support/CalendarFixture.h"
#include "calendar/widgets/EarlierYearsList.h"
#include "common/TextFile.h"
#include "support/ChildLookup.h"
#include "support/NamedLookup.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdio>

using namespace Qt::StringLiterals;

// The same day of earlier years beside the panes, in the real window.
class EarlierYearsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void switchedOnByKeyBesideThePanes();
    void newestFirstAndEnterGoesThere();
    void followsArrivalsAndTyping();

private:
    QString data(const QString &relative) const { return m_calendar->home(u"Mirelo_Data/"_s + relative); }
    // A month as a sync engine brings it: written beside, renamed over.
    bool arrive(const QString &key, const MonthTables &tables) const
    {
        QDir().mkpath(data(QString()));
        const QString temporary = data(u".arriving"_s);
        return TextFile::writeLines(temporary, MonthFile::toLines(tables)) &&
               ::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(data(key)).constData()) == 0;
    }
    // The list once it shows the earlier years of the window's date.
    EarlierYearsList *filledList(const CalendarWindow &w) const
    {
        auto *list = child<EarlierYearsList>(w);
        if (!QTest::qWaitFor([&] { return list->shownDate() == w.currentDate(); }))
            qWarning("the earlier years of %s never came", qPrintable(w.currentDate().toString(Qt::ISODate)));
        return list;
    }
    static QStringList texts(const EarlierYearsList &list)
    {
        QStringList texts;
        for (int i = 0; i < list.count(); ++i)
            texts << list.item(i)->text();
        return texts;
    }

    std::unique_ptr<CalendarFixture> m_calendar;
};

void EarlierYearsTest::init()
{
    m_calendar = std::make_unique<CalendarFixture>(QDate(2026, 12, 12));
}

void EarlierYearsTest::switchedOnByKeyBesideThePanes()
{
    auto w = m_calendar->start(CalendarFixture::Shown::Active);
    auto *column = child<QWidget>(*w, u"PictureB(3)"_s);
    const QRect schedule = child<QWidget>(*w, u"PictureB(0)"_s)->geometry();
    const QRect diary = child<QWidget>(*w, u"PictureB(1)"_s)->geometry();
    const QSize size = w->size();
    QVERIFY(column->isHidden());

    // The menu key on the grid opens the day's menu; its entry for the old calendar opens the date label's menu,
    // whose entry turns the column on.
    auto *grid = child<QWidget>(*w, u"PictureTavoVmain"_s);
    grid->setFocus();
    const auto choose = [](QMenu *menu, const QString &text) {
        for (QAction *action : menu->actions()) {
            if (action->text() == text)
                menu->setActiveAction(action);
        }
        QTest::keyClick(menu, Qt::Key_Return);
    };
    QTest::keyClick(grid, Qt::Key_Menu);
    QMenu *dayMenu = nullptr;
    QTRY_VERIFY((dayMenu = qobject_cast<QMenu *>(QApplication::activePopupWidget())));
    QTimer::singleShot(0, this, [&choose] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        choose(menu, u"連用日記を表示"_s);
    });
    choose(dayMenu, u"暦の表示(&K)..."_s);
    QTRY_VERIFY(w->extras().earlierYears);

    QVERIFY(w->extras().earlierYears);
    QVERIFY(column->isVisible());
    // The column comes beside the panes, which keep their size and place.
    QCOMPARE(w->size(), size + QSize(MainLayout::kEarlierYearsSpace, 0));
    QCOMPARE(child<QWidget>(*w, u"PictureB(0)"_s)->geometry(), schedule);
    QCOMPARE(child<QWidget>(*w, u"PictureB(1)"_s)->geometry(), diary);
    QVERIFY(column->geometry().left() > diary.right());
    auto *list = filledList(*w);
    QCOMPARE(QAccessible::queryAccessibleInterface(list)->text(QAccessible::Name), u"連用日記"_s);
    QCOMPARE(texts(*list), QStringList{u"前の10年のこの日には\n記録がありません"_s});

    // Off again: the window is what it was; the choice is kept in tavo.ini.
    w->showExtras({});
    QVERIFY(column->isHidden());
    QCOMPARE(w->size(), size);
    w->showExtras({.earlierYears = true});
    QVERIFY(w->close());
    const auto ini = TextFile::readLines(m_calendar->appData(u"tavo.ini"_s));
    QVERIFY(ini && ini->size() >= 22);
    QCOMPARE(ini->at(21), u"1"_s);
}

void EarlierYearsTest::newestFirstAndEnterGoesThere()
{
    MonthTables year2025;
    year2025.diaryText[12] = u"去年の日記&%$#二行目"_s;
    year2025.scheduleText[12] = u"忘年会"_s;
    MonthTables year2023;
    year2023.scheduleText[12] = u"引っ越し"_s;
    QVERIFY(arrive(u"202512"_s, year2025));
    QVERIFY(arrive(u"202312"_s, year2023));
    QVERIFY(QDir().mkpath(data(u"202212"_s))); // a folder where the month should be
    auto w = m_calendar->start(CalendarFixture::Shown::Active);
    w->showExtras({.earlierYears = true});

    auto *list = filledList(*w);
    QCOMPARE(texts(*list), (QStringList{u"2025年(金)\n去年の日記\n予定　忘年会"_s, u"2023年(火)\n予定　引っ越し"_s,
                                        u"2022年(月)\nこの月のデータファイルを読み込めません"_s}));
    // What cannot be read is said in the list, not in a box at every step of the date.
    QVERIFY(m_calendar->prompt.shown.isEmpty());

    list->setFocus();
    QTest::keyClick(list, Qt::Key_Home);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(w->currentDate(), QDate(2023, 12, 12));
    QCOMPARE(named<QPlainTextEdit>(*w, u"予定"_s)->toPlainText(), u"引っ越し"_s);
    filledList(*w);
    QCOMPARE(texts(*list), QStringList{u"2022年(月)\nこの月のデータファイルを読み込めません"_s});

    // A click does the same.
    w->showDay(QDate(2026, 12, 12));
    filledList(*w);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    QCOMPARE(w->currentDate(), QDate(2025, 12, 12));
    QCOMPARE(named<QPlainTextEdit>(*w, u"日記"_s)->toPlainText(), u"去年の日記\n二行目"_s);
}

void EarlierYearsTest::followsArrivalsAndTyping()
{
    auto w = m_calendar->start(CalendarFixture::Shown::Active);
    w->showExtras({.earlierYears = true});
    auto *list = filledList(*w);

    // Another computer's month of an earlier year arrives.
    MonthTables year2024;
    year2024.diaryText[12] = u"あちらで書いた"_s;
    QVERIFY(arrive(u"202412"_s, year2024));
    QTRY_COMPARE_WITH_TIMEOUT(texts(*list), QStringList{u"2024年(木)\nあちらで書いた"_s}, 3000);

    // Typed here, then a year on: this year's day is an earlier year there.
    auto *diary = named<QPlainTextEdit>(*w, u"日記"_s);
    diary->setFocus();
    type(diary, u"今年の日記"_s);
    QTest::mouseClick(named<QPushButton>(*w, u"翌年"_s), Qt::LeftButton);
    QCOMPARE(w->currentDate(), QDate(2027, 12, 12));
    filledList(*w);
    QCOMPARE(texts(*list), (QStringList{u"2026年(土)\n今年の日記"_s, u"2024年(木)\nあちらで書いた"_s}));
    QVERIFY(m_calendar->prompt.shown.isEmpty());
}

QTEST_MAIN(EarlierYearsTest)
#include "EarlierYearsTest.moc"
