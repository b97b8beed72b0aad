#include "TypedPrograms.h"
#include "platform/WindowFinder.h"
#include "support/TypingDisplay.h"

#include <QDir>
#include <QFileInfo>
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

    const QString saved = QDir::homePath() + u'/' + savedFile;
    for (int attempt = 1;; ++attempt) {
        TypingDisplay display;
        QVERIFY(display.startServer());
        QVERIFY(display.startProgram(program, arguments));
        QTRY_VERIFY_WITH_TIMEOUT(WindowFinder::exists(title, 500), 30000);
        QVERIFY(display.click(textBox));
        const QByteArray typed = "Display gone " + QByteArray::number(attempt);
        PauseClock pause;
        pause.start();
        QVERIFY(display.type(typed));
        // Every key is in, and nothing has saved them yet (the typing pause cannot have).
        const bool unsaved = !TypingDisplay::fileBytes(saved).contains(typed);
        QVERIFY2(unsaved || !pause.stillBefore(), "saved while the typing pause still ran");

        QVERIFY(display.stopServer());
        QVERIFY(display.program().waitForFinished(20000));
        QVERIFY2(TypingDisplay::fileBytes(saved).contains(typed), qPrintable(saved));
        // Written after that look and before the pause could have written it: the way out wrote it.
        if (unsaved && pause.before(QFileInfo(saved).lastModified()))
            break;
        qInfo("attempt %d was held up past the typing pause", attempt);
        QVERIFY2(attempt < PauseClock::kAttempts, "held up past the typing pause each time: the way out went unseen");
    }
}

QTEST_GUILESS_MAIN(DisplayLossTest)
#include "DisplayLossTest.moc"
