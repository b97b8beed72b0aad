#include "platform/QtPrompt.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

// A window manager cuts a title that does not fit beside the frame's icon and buttons ("Mirelo[O… relアプリ]").
class TitleRoomTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void boxesShowTheirWholeTitle_data();
    void boxesShowTheirWholeTitle();
};

void TitleRoomTest::boxesShowTheirWholeTitle_data()
{
    QTest::addColumn<bool>("input");
    QTest::addColumn<QString>("title");
    QTest::newRow("message box") << false << u"Mirelo[Ombrelアプリ]"_s;
    QTest::newRow("input box") << true << u"Mirelo[Ombrelアプリ]"_s;
    QTest::newRow("longer title") << false << u"サブページのタイトル変更の確認"_s;
}

void TitleRoomTest::boxesShowTheirWholeTitle()
{
    QFETCH(bool, input);
    QFETCH(QString, title);
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const QFontMetrics metrics(font);
    // The title in bold, and at least an icon and three buttons as tall as a title line.
    const int needed = metrics.horizontalAdvance(title) + 4 * metrics.height();

    int width = 0;
    QTimer::singleShot(0, this, [&] {
        QWidget *box = QApplication::activeModalWidget();
        QVERIFY(box);
        QCOMPARE(box->windowTitle(), title);
        width = box->width();
        qobject_cast<QDialog *>(box)->reject();
    });
    QtPrompt prompt;
    if (input)
        prompt.input(u"登録"_s, title, QString());
    else
        prompt.tell(title, u"OK"_s, BoxIcon::None);
    QVERIFY2(width >= needed, qPrintable(u"%1 wide, the title needs %2"_s.arg(width).arg(needed)));
}

QTEST_MAIN(TitleRoomTest)
#include "TitleRoomTest.moc"
