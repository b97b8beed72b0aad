#include "TypedPrograms.h"
#include "platform/WindowFinder.h"
#include "support/TypingDisplay.h"

#include <QDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Both programs on a display server of their own that dies while text is typed and not yet saved: the text is on
// disk when the program has ended.
class DisplayLossTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void typedTextSurvivesTheDisplay_data();
    void typedTextSurvivesTheDisplay();
};

void DisplayLossTest::typedTextSurvivesTheDisplay_data()
{
    addTypedProgramRows();
}

void DisplayLossTest::typedTextSurvivesTheDisplay()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, title);
    QFETCH(QPoint, textBox);
    QFETCH(QString, savedFile);
    if (!TypingDisplay::available())
        QSKIP("needs Xvfb and xdotool");

    TypingDisplay display;
    QVERIFY(display.startServer(100));
    QVERIFY(display.startProgram(program, arguments));
    QTRY_VERIFY_WITH_TIMEOUT(WindowFinder::exists(title, 500), 30000);
    const QByteArray typed = "Display gone 42";
    QVERIFY(display.clickAndType(textBox, typed));
    // Well before the typing pause saves: what reaches the disk is what the way out saved.
    QTest::qWait(800);
    const QString saved = QDir::homePath() + u'/' + savedFile;
    QVERIFY(!TypingDisplay::fileBytes(saved).contains(typed));

    QVERIFY(display.stopServer());
    QVERIFY(display.program().waitForFinished(20000));
    QVERIFY2(TypingDisplay::fileBytes(saved).contains(typed), qPrintable(saved));
}

QTEST_GUILESS_MAIN(DisplayLossTest)
#include "DisplayLossTest.moc"
