#pragma once

#include "calendar/shell/MainLayout.h"

#include <QDate>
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
