#include "calendar/support/CalendarFixture.h"
#include "platform/TypingSaver.h"
#include "subpage/SubPageWindow.h"
#include "support/ChildLookup.h"
#include "support/NamedLookup.h"
#include "support/TestDoubles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTest>

using namespace Qt::StringLiterals;

// Typed text reaches the disk a few seconds after typing stops, in both programs, and a pause without typing
// writes nothing.
class TypingPauseTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pauseSavesWhatWasTyped_data();
    void pauseSavesWhatWasTyped();
};

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

void TypingPauseTest::pauseSavesWhatWasTyped_data()
{
    QTest::addColumn<bool>("calendar");
    QTest::addColumn<bool>("typing");
    QTest::newRow("tavo, typed") << true << true;
    QTest::newRow("tavo, nothing typed") << true << false;
    QTest::newRow("tavopage, typed") << false << true;
    QTest::newRow("tavopage, nothing typed") << false << false;
}

void TypingPauseTest::pauseSavesWhatWasTyped()
{
    QFETCH(bool, calendar);
    QFETCH(bool, typing);
    CalendarFixture fixture(QDate(2026, 12, 13));
    const SystemFolders &folders = fixture.folders();
    QVERIFY(QDir().mkpath(folders.home + u"/Mirelo_Data/Sub"_s));
    std::unique_ptr<QWidget> window;
    QString saved;
    if (calendar) {
        auto tavo = fixture.start(CalendarFixture::Shown::No);
        saved = folders.home + u"/Mirelo_Data/202612"_s;
        window = std::move(tavo);
    } else {
        auto editor = std::make_unique<SubPageWindow>(SubPageServices{fixture.prompt, fixture.launcher, folders});
        QVERIFY(editor->startUp(u"会議"_s));
        saved = folders.home + u"/Mirelo_Data/Sub/会議"_s;
        window = std::move(editor);
    }
    window->show();
    const QByteArray before = fileBytes(saved);
    const QDateTime beforeTime = QFileInfo(saved).lastModified();
    auto *text = named<QPlainTextEdit>(*window, calendar ? u"予定"_s : u"本文"_s);
    QVERIFY(text);
    text->setFocus();
    if (typing) {
        // Typing goes on past the pause's length, a key every fifth of a second: no save until it ends. A gap as
        // long as the pause (a machine that held the test up) would rightly save; such a run proves nothing.
        QElapsedTimer typingFor;
        typingFor.start();
        QString typed;
        while (typingFor.elapsed() < TypingSaver::kQuietMs * 3 / 2) {
            QTest::keyClicks(text, u"ab"_s);
            typed += u"ab"_s;
            QElapsedTimer sinceKey;
            sinceKey.start();
            QTest::qWait(200);
            const bool savedEarly = fileBytes(saved) != before;
            if (sinceKey.elapsed() >= TypingSaver::kQuietMs)
                QSKIP("the machine held the test up for longer than the typing pause");
            QVERIFY2(!savedEarly, "saved while typing went on");
        }
        QTRY_VERIFY_WITH_TIMEOUT(fileBytes(saved).contains(typed.toLatin1()), TypingSaver::kQuietMs * 2);
    } else {
        QTest::qWait(TypingSaver::kQuietMs + 1000);
        QCOMPARE(fileBytes(saved), before);
        QCOMPARE(QFileInfo(saved).lastModified(), beforeTime);
        // The same wait sees a save when there is one to see.
        QTest::keyClicks(text, u"z"_s);
        QTRY_VERIFY_WITH_TIMEOUT(fileBytes(saved).contains("z"), TypingSaver::kQuietMs * 2);
    }
    // The focus stays in the pane all along: no focus change saved it.
    QVERIFY(text->hasFocus() || !window->isActiveWindow());
    window->close();
}

QTEST_MAIN(TypingPauseTest)
#include "TypingPauseTest.moc"
