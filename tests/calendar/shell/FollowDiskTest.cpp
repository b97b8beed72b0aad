#include "calendar/model/MonthTables.h"
#include "calendar/support/CalendarFixture.h"
#include "common/FileWatch.h"
#include "common/TextFile.h"
#include "common/TextMerge.h"
#include "support/ChildLookup.h"
#include "support/NamedLookup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

// The calendar window while a sync engine or a second calendar changes the data folder under it.
class FollowDiskTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void arrivingMonthIsShownAndNotWrittenBack();
    void typedNoteWaitsAndIsMergedOnSave();
    void conflictCopyArrivingIsOffered();
    void subPageListFollowsTheFolder();
    void boxesOfAMergeDoNotUndoIt();

private:
    QString data(const QString &relative) const { return m_calendar->home(u"Mirelo_Data/"_s + relative); }
    // The other computer's month arrives as the sync engine brings it: written beside, renamed over.
    bool arrive(const QString &name, const MonthTables &tables) const
    {
        const QString temporary = data(u".arriving"_s);
        return TextFile::writeLines(temporary, MonthFile::toLines(tables)) &&
               ::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(data(name)).constData()) == 0;
    }
    MonthTables onDisk() const
    {
        MonthTables tables;
        const auto lines = TextFile::readLines(data(u"202612"_s));
        if (!lines || !MonthFile::fromLines(*lines, tables))
            qFatal("the month file is no month");
        return tables;
    }

    std::unique_ptr<CalendarFixture> m_calendar;
};

void FollowDiskTest::init()
{
    m_calendar = std::make_unique<CalendarFixture>(QDate(2026, 12, 12));
}

void FollowDiskTest::arrivingMonthIsShownAndNotWrittenBack()
{
    auto w = m_calendar->start();
    auto *schedule = named<QPlainTextEdit>(*w, u"予定"_s);
    MonthTables other;
    other.scheduleText[12] = u"あちらの予定"_s;
    other.dayMarkText[20] = u"旅行《3《"_s;
    QVERIFY(arrive(u"202612"_s, other));

    QTRY_COMPARE_WITH_TIMEOUT(schedule->toPlainText(), u"あちらの予定"_s, 1500);
    QCOMPARE(w->controller().store().tables().dayMarkText[20], u"旅行《3《"_s);
    QVERIFY(w->close());
    QCOMPARE(onDisk().scheduleText[12], u"あちらの予定"_s);
    QVERIFY(m_calendar->prompt.shown.isEmpty());
}

void FollowDiskTest::typedNoteWaitsAndIsMergedOnSave()
{
    MonthTables before;
    before.scheduleText[12] = u"予定"_s;
    QVERIFY(QDir().mkpath(data(QString())));
    QVERIFY(arrive(u"202612"_s, before));
    auto w = m_calendar->start();
    auto *schedule = named<QPlainTextEdit>(*w, u"予定"_s);
    schedule->setFocus();
    schedule->selectAll();
    type(schedule, u"会議"_s);
    // The other computer wrote other words in place of the same ones: both versions stand, marked, and are told.
    MonthTables other;
    other.scheduleText[12] = u"歯医者"_s;
    other.diaryText[3] = u"三日の日記"_s;
    // The controller's watch on the data folder; its slot runs before the spy's.
    auto *watch = w->controller().findChild<FileWatch *>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(watch);
    QSignalSpy heard(watch, &FileWatch::changed);
    QVERIFY(arrive(u"202612"_s, other));
    // Typing is not disturbed while it goes on, though the window has heard of the change.
    QTRY_VERIFY_WITH_TIMEOUT(!heard.isEmpty(), FileWatch::kSettleMs * 20);
    QCOMPARE(schedule->toPlainText(), u"会議"_s);

    w->saveTyped();
    const QString both = u"会議\n"_s + TextMerge::kSeparator + u"\n歯医者\n"_s + TextMerge::kEnd;
    QCOMPARE(schedule->toPlainText(), both);
    QCOMPARE(onDisk().diaryText[3], u"三日の日記"_s);
    QCOMPARE(m_calendar->prompt.shown.size(), 1);
    QVERIFY(m_calendar->prompt.shown.first().text.contains(u"12日"_s));
    QVERIFY(w->close());
    QCOMPARE(onDisk().scheduleText[12], u"会議&%$#"_s + TextMerge::kSeparator + u"&%$#歯医者&%$#"_s + TextMerge::kEnd);
}

void FollowDiskTest::conflictCopyArrivingIsOffered()
{
    auto w = m_calendar->start();
    auto *diary = named<QPlainTextEdit>(*w, u"日記"_s);
    MonthTables copy;
    copy.diaryText[12] = u"コピーの日記"_s;
    const QString name = u"202612 (conflicted copy 2026-12-13 101010)"_s;
    m_calendar->prompt.answers.enqueue(BoxAnswer::Yes);
    QVERIFY(arrive(name, copy));

    QTRY_COMPARE_WITH_TIMEOUT(diary->toPlainText(), u"コピーの日記"_s, 1500);
    QVERIFY(QFileInfo::exists(data(u"Bak/"_s + name)));
    QVERIFY(!QFileInfo::exists(data(name)));
    QCOMPARE(onDisk().diaryText[12], u"コピーの日記"_s);
}

void FollowDiskTest::subPageListFollowsTheFolder()
{
    auto w = m_calendar->start();
    auto *list = named<QListWidget>(*w, u"サブページ一覧"_s);
    QCOMPARE(list->count(), 0);
    QVERIFY(TextFile::writeLines(data(u"Sub/2026年12月12日_会議"_s), {u"x"_s, u"y"_s}));
    QTRY_COMPARE_WITH_TIMEOUT(list->count(), 1, 1500);
    QVERIFY(QFile::remove(data(u"Sub/2026年12月12日_会議"_s)));
    QTRY_COMPARE_WITH_TIMEOUT(list->count(), 0, 1500);
}

void FollowDiskTest::boxesOfAMergeDoNotUndoIt()
{
    auto w = m_calendar->start(CalendarFixture::Shown::Active);
    auto *schedule = named<QPlainTextEdit>(*w, u"予定"_s);
    auto *list = named<QListWidget>(*w, u"サブページ一覧"_s);
    schedule->setFocus();
    type(schedule, u"会議"_s);
    // A real box takes the focus from the pane while it is open and gives it back when it closes; the pane saves
    // itself on the way out.
    m_calendar->prompt.whileOpen = [&](const MessageBoxText &) {
        list->setFocus();
        QCoreApplication::processEvents();
        schedule->setFocus();
        QCoreApplication::processEvents();
    };
    MonthTables copy;
    copy.scheduleText[12] = u"歯医者"_s;
    m_calendar->prompt.answers.enqueue(BoxAnswer::Yes);
    QVERIFY(arrive(u"202612.sync-conflict-20261213-101010-ABCDEFG"_s, copy));

    // No version of the month was known before the copy: each line either holds is kept once.
    const QString both = u"会議\n歯医者"_s;
    QTRY_COMPARE_WITH_TIMEOUT(schedule->toPlainText(), both, 1500);
    QTRY_COMPARE(m_calendar->prompt.shown.size(), 2);
    m_calendar->prompt.whileOpen = {};
    QVERIFY(w->close());
    QCOMPARE(onDisk().scheduleText[12], u"会議&%$#歯医者"_s);
}

QTEST_MAIN(FollowDiskTest)
#include "FollowDiskTest.moc"
