#include "TypedPrograms.h"
#include "calendar/support/CalendarFixture.h"
#include "platform/TypingSaver.h"
#include "subpage/SubPageWindow.h"
#include "support/ChildLookup.h"
#include "support/NamedLookup.h"
#include "support/TestDoubles.h"

#include <QDateTime>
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
    constexpr int kEarliestMs = PauseClock::kEarliestMs;
    QElapsedTimer sinceShown;
    sinceShown.start();
    window->show();
    const QByteArray before = fileBytes(saved);
    const QDateTime beforeTime = QFileInfo(saved).lastModified();
    auto *text = named<QPlainTextEdit>(*window, calendar ? u"予定"_s : u"本文"_s);
    QVERIFY(text);
    text->setFocus();
    if (typing) {
        // Typing goes on past the pause's length, a key every fifth of a second. Each save seen must have come a
        // pause after the key before it: a machine that held the test up as long may rightly save in between.
        QElapsedTimer typingFor;
        typingFor.start();
        QString typed;
        QDateTime lastKey;
        QByteArray seen = before;
        int quietSpells = 0;
        while (typingFor.elapsed() < TypingSaver::kQuietMs * 3 / 2) {
            lastKey = QDateTime::currentDateTime();
            QTest::keyClicks(text, u"ab"_s);
            typed += u"ab"_s;
            QTest::qWait(200);
            const QByteArray now = fileBytes(saved);
            if (now == seen)
                continue;
            const qint64 quietFor = lastKey.msecsTo(QFileInfo(saved).lastModified());
            QVERIFY2(quietFor >= kEarliestMs, qPrintable(u"saved %1 ms after a key"_s.arg(quietFor)));
            seen = now;
            ++quietSpells;
        }
        QTRY_VERIFY_WITH_TIMEOUT(fileBytes(saved).contains(typed.toLatin1()), TypingSaver::kQuietMs * 2);
        QVERIFY(lastKey.msecsTo(QFileInfo(saved).lastModified()) >= kEarliestMs);
        if (quietSpells > 0)
            qInfo("the machine held the typing up past the pause %d times", quietSpells);
    } else {
        // Looked at until the pause of an edit made before the window was shown would long have saved it.
        QVERIFY(QTest::qWaitFor(
            [&] { return fileBytes(saved) != before || sinceShown.elapsed() > TypingSaver::kQuietMs + 1000; },
            TypingSaver::kQuietMs * 4));
        QCOMPARE(fileBytes(saved), before);
        QCOMPARE(QFileInfo(saved).lastModified(), beforeTime);
        // The same look sees a save when there is one to see.
        QTest::keyClicks(text, u"z"_s);
        QTRY_VERIFY_WITH_TIMEOUT(fileBytes(saved).contains("z"), TypingSaver::kQuietMs * 2);
    }
    // The focus stays in the pane all along: no focus change saved it.
    QVERIFY(text->hasFocus() || !window->isActiveWindow());
    window->close();
}

QTEST_MAIN(TypingPauseTest)
#include "TypingPauseTest.moc"
