#include "calendar/support/CalendarFixture.h"
#include "support/ChildLookup.h"
#include "support/NamedLookup.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QHash>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

using namespace Qt::StringLiterals;

// Clicking a pane and then a day, again and again, must not make the program grow.
class FocusCycleTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void controlsKeepTheirPalettes();
};

void FocusCycleTest::controlsKeepTheirPalettes()
{
    CalendarFixture calendar(QDate(2026, 12, 13));
    const auto window = calendar.start();
    CalendarWindow &w = *window;
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto *pane = named<QPlainTextEdit>(w, u"予定"_s);
    QWidget *grid = child<QWidget>(w, u"PictureTavoVmain"_s);
    const auto cycle = [&](int day) {
        QTest::mouseClick(pane->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseClick(grid, Qt::LeftButton, {}, QPoint(32 * day + 10, 24 * 2 + 10));
        QCoreApplication::processEvents();
    };
    cycle(1);

    // The style keeps pictures of buttons and scroll bars under their palette's key; a control given a new palette
    // at every focus change adds its pictures to that cache every time.
    QList<QWidget *> controls;
    for (QWidget *control : w.findChildren<QWidget *>()) {
        if (qobject_cast<QAbstractButton *>(control) || qobject_cast<QAbstractScrollArea *>(control) ||
            qobject_cast<QScrollBar *>(control))
            controls.append(control);
    }
    QVERIFY(!controls.isEmpty());
    QHash<QWidget *, qint64> keys;
    for (QWidget *control : std::as_const(controls))
        keys.insert(control, control->palette().cacheKey());
    for (int day = 2; day < 6; ++day)
        cycle(day);
    for (QWidget *control : std::as_const(controls))
        QVERIFY2(control->palette().cacheKey() == keys.value(control), qPrintable(control->objectName()));
    // What the user sees still follows the focus.
    QCOMPARE(grid->parentWidget()->palette().color(QPalette::Window), QColor(128, 255, 128));
    pane->setFocus();
    QCOMPARE(pane->parentWidget()->palette().color(QPalette::Window), QColor(128, 255, 128));
    QCOMPARE(grid->parentWidget()->palette().color(QPalette::Window), QColor(192, 255, 192));
}

QTEST_MAIN(FocusCycleTest)
#include "FocusCycleTest.moc"
