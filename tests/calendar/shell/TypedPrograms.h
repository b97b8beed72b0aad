#pragma once

#include "calendar/shell/MainLayout.h"
#include "platform/TypingSaver.h"

#include <QDate>
#include <QDateTime>
#include <QPoint>
#include <QTest>

// The rows of the tests that type into both real programs: where each takes typing and where the text is saved.
inline void addTypedProgramRows()
{
    using namespace Qt::StringLiterals;
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QPoint>("textBox");    // a point inside the box that takes the typing
    QTest::addColumn<QString>("savedFile"); // relative to the home folder

    const QRect pane = MainLayout::notePane(0, QSize(737, 595), true);
    QTest::newRow("tavo") << u"tavo"_s << QStringList() << u"Mirelo[Ombrelアプリ]"_s << pane.center() + QPoint(0, 10)
                          << u"Mirelo_Data/"_s + QDate::currentDate().toString(u"yyyyMM"_s);
    QTest::newRow("tavopage") << u"tavopage"_s << QStringList{u"会議"_s} << u"会議"_s << QPoint(450, 260)
                              << u"Mirelo_Data/Sub/会議"_s;
}

// When the typing pause may have saved, counted from before the first key (the last key comes later): a save seen
// sooner was not the pause's. A coarse timer may fire a twentieth early, and a file's time may lag by a tick.
class PauseClock
{
public:
    static constexpr int kEarliestMs = TypingSaver::kQuietMs * 19 / 20 - 20;
    // As often as a run is tried before a machine that held it up past the pause each time fails it.
    static constexpr int kAttempts = 3;

    void start() { m_from = QDateTime::currentDateTime(); }
    bool before(const QDateTime &when) const { return m_from.msecsTo(when) < kEarliestMs; }
    bool stillBefore() const { return before(QDateTime::currentDateTime()); }

private:
    QDateTime m_from = QDateTime::currentDateTime();
};
