#include "subpage/SubPageLayout.h"

#include <QTest>

// The editor's stretch rule counts the client area, so the frame a desktop draws around it does not matter.
class SubPageLayoutTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void stretches_data();
    void stretches();
};

void SubPageLayoutTest::stretches_data()
{
    QTest::addColumn<QSize>("client");
    QTest::addColumn<bool>("stretches");
    QTest::newRow("as it opens") << QSize(730, 516) << true;
    QTest::newRow("one pixel narrower") << QSize(729, 900) << false;
    QTest::newRow("one pixel lower") << QSize(900, 515) << false;
    QTest::newRow("larger") << QSize(1200, 800) << true;
}

void SubPageLayoutTest::stretches()
{
    QFETCH(QSize, client);
    QFETCH(bool, stretches);
    QCOMPARE(SubPageLayout::stretches(client), stretches);
}

QTEST_APPLESS_MAIN(SubPageLayoutTest)
#include "SubPageLayoutTest.moc"
