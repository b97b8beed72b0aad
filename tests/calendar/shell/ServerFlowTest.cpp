/*
 * Sets up CalDAV from the calendar window against a Radicale server started afresh before each
 * test, using a keyring double that answers on the event loop. The first test checks a wrong and
 * then a right password, saves, sends one note and reads it back through the phone helper. It then
 * edits that note as a phone would, pulls the edit into the pane, closes, and starts again to find
 * nothing left to send. The second test writes 80 days of notes and watches the progress bar while
 * typing goes on in the window. Results arrive asynchronously, so each step waits with QTRY
 * timeouts instead of checking at once.
 */
#include "calendar/caldav/Passwords.h"
#include "calendar/caldav/RadicaleServer.h"
#include "calendar/caldav/ServerSettings.h"
#include "calendar/caldav/SyncState.h"
#include "calendar/model/FieldEscape.h"
#include "calendar/shell/FeedDialog.h"
#include "calendar/shell/NoteSharing.h"
#include "calendar/shell/ServerDialog.h"
#include "calendar/support/CalendarFixture.h"
#include "common/FileIo.h"
#include "common/TextFile.h"
#include "support/ChildLookup.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// The keyring as the user's session keeps it, answering later as the real one does.
class KeptPasswords : public Passwords
{
public:
    // Maps each user to the stored password; init clears it, because the test object, and so this
    // member, outlives each test.
    QMap<QString, QString> kept;
    void read(const QString &user, Answer answer) override
    {
        // The answer comes on a later turn of the event loop, never from inside read, with an
        // empty third argument each time.
        QTimer::singleShot(0, qApp, [this, user, answer] { answer(kept.contains(user), kept.value(user), QString()); });
    }
    void write(const QString &user, const QString &password, std::function<void(const QString &)> done) override
    {
        kept.insert(user, password);
        // The password is stored at once; only the completion call waits for the event loop, and
        // it gets an empty string.
        QTimer::singleShot(0, qApp, [done] { done(QString()); });
    }
};

// Pictures for the manual and the README, when asked for.
void keepPicture(QWidget &widget, const QString &name)
{
    // With MIRELO_SCREENSHOTS unset or empty, nothing is saved.
    const QString folder = qEnvironmentVariable("MIRELO_SCREENSHOTS");
    if (!folder.isEmpty())
        QVERIFY(widget.grab().save(folder + u'/' + name));
}

} // namespace

// The server set up from the window, its connection checked, the notes sent, a phone's edit arriving in the pane,
// and a first upload of many days showing its progress while the window stays usable.
class ServerFlowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void setUpCheckSendAndTakeBack();
    void firstUploadShowsProgress();

private:
    QString data(const QString &relative) const { return m_calendar->home(u"Mirelo_Data/"_s + relative); }
    void writeNotes(const QDate &from, int days, const QString &text);
    ServerDialog &openServerDialog(CalendarWindow &w);
    void fillIn(ServerDialog &dialog, const QString &password);

    std::unique_ptr<RadicaleServer> m_server;
    std::unique_ptr<CalendarFixture> m_calendar;
    // The fixture keeps only the address of this member (init sets it), so the member must outlive
    // every CalendarWindow the fixture starts.
    KeptPasswords m_passwords;
};

void ServerFlowTest::init()
{
    // A fresh server for each test, so the yotei collection starts empty and no events carry over
    // between tests.
    m_server = std::make_unique<RadicaleServer>();
    QVERIFY(m_server->start());
    int exit = 0;
    // The phone helper creates the yotei collection; its exit status comes back in exit and must
    // be 0 before the calendar is set up.
    phone({u"mkcalendar"_s, m_server->collection(u"yotei"_s)}, &exit);
    QCOMPARE(exit, 0);
    // The fixture's today, 13 December 2026, is the day setUpCheckSendAndTakeBack writes its note
    // to and looks up on the server.
    m_calendar = std::make_unique<CalendarFixture>(QDate(2026, 12, 13));
    m_calendar->passwords = &m_passwords;
    m_passwords.kept.clear();
    m_calendar->serverTiming =
        SyncWorker::Timing{std::chrono::milliseconds(300), std::chrono::minutes(5), std::chrono::seconds(1)};
}

void ServerFlowTest::writeNotes(const QDate &from, int days, const QString &text)
{
    QVERIFY(QDir().mkpath(data(QString())));
    QMap<QString, MonthTables> months;
    // Days are grouped by their yyyyMM key so that each month file is written once with all of its
    // days. For example, 80 days from 1 October 2026 give 202610 with 31 days, 202611 with 30 and
    // 202612 with 19.
    for (int i = 0; i < days; ++i) {
        const QDate day = from.addDays(i);
        const QString key = day.toString(u"yyyyMM"_s);
        // When the text holds %1, the day of the month replaces it, so "%1日の予定" becomes "5日の予定" on
        // the 5th. The pane text is turned into its stored form before it is kept.
        months[key].scheduleText[day.day()] =
            FieldEscape::paneToStored(text.contains(u"%1"_s) ? text.arg(day.day()) : text);
    }
    for (auto it = months.cbegin(); it != months.cend(); ++it)
        QVERIFY(TextFile::writeLines(data(it.key()), MonthFile::toLines(it.value())));
}

ServerDialog &ServerFlowTest::openServerDialog(CalendarWindow &w)
{
    // The server dialog is reached only through the feed dialog's FeedServer button. The feed
    // dialog is then closed, and the returned reference points into the window's sharing object.
    w.sharing().openFeedDialog();
    child<QPushButton>(*w.sharing().feedDialog(), u"FeedServer"_s)->click();
    w.sharing().feedDialog()->close();
    return *w.sharing().serverDialog();
}

void ServerFlowTest::fillIn(ServerDialog &dialog, const QString &password)
{
    child<QLineEdit>(dialog, u"ServerSchedule"_s)->setText(m_server->collection(u"yotei"_s));
    child<QLineEdit>(dialog, u"ServerUser"_s)->setText(RadicaleServer::kUser);
    child<QLineEdit>(dialog, u"ServerPassword"_s)->setText(password);
}

void ServerFlowTest::setUpCheckSendAndTakeBack()
{
    writeNotes(QDate(2026, 12, 13), 1, u"歯医者 15:00\n保険証を持っていく"_s);
    auto w = m_calendar->start();
    ServerDialog &dialog = openServerDialog(*w);
    auto *result = child<QLabel>(dialog, u"ServerCheckResult"_s);

    // A wrong password must make the check report that the password was refused.
    fillIn(dialog, u"まちがい"_s);
    child<QPushButton>(dialog, u"ServerCheck"_s)->click();
    // QTRY keeps the event loop running, so the network check and the keyring's delayed answers
    // can both complete within the 20 s.
    QTRY_VERIFY_WITH_TIMEOUT(result->text().contains(u"パスワードを受け付けません"_s), 20000);
    fillIn(dialog, RadicaleServer::kPassword);
    child<QPushButton>(dialog, u"ServerCheck"_s)->click();
    QTRY_VERIFY_WITH_TIMEOUT(result->text().startsWith(u"接続できました"_s), 20000);
    keepPicture(dialog, u"caldav-settings.png"_s);

    // Saving starts a sync; the state label reports when a pass has completed.
    child<QPushButton>(dialog, u"ServerSave"_s)->click();
    auto *state = child<QLabel>(dialog, u"ServerState"_s);
    QTRY_VERIFY_WITH_TIMEOUT(state->text().contains(u"に同期しました"_s), 20000);
    // The password reached the keyring double under the server's user name.
    QCOMPARE(m_passwords.kept.value(RadicaleServer::kUser), RadicaleServer::kPassword);
    ServerSettings kept;
    QVERIFY(ServerSettings::read(ServerSettings::path(m_calendar->appData(QString())), kept));
    QCOMPARE(kept.scheduleUrl, m_server->collection(u"yotei"_s));
    // The password is only in the keyring.
    QVERIFY(!FileIo::readAll(ServerSettings::path(m_calendar->appData(QString())))->contains("himitsu"));
    // An event's URL is the collection URL, then the uid built from the note kind and the day,
    // then ".ics".
    const QString event =
        m_server->collection(u"yotei"_s) + NoteFeed::uid(NoteFeed::Kind::Schedule, QDate(2026, 12, 13)) + u".ics"_s;
    // The server-side summary is the note's first line: "歯医者 15:00" out of "歯医者 15:00\n保険証を持っていく".
    QCOMPARE(QJsonDocument::fromJson(phone({u"get"_s, event})).object().value(u"summary"_s).toString(),
             u"歯医者 15:00"_s);

    // The phone moves the appointment; the pane shows it after the next pass.
    int exit = 0;
    // The edit replaces "保険証" with "保険証と診察券" in the body and sets a new title, so the pane must
    // show the new title as its first line, followed by the edited body.
    phone({u"edit"_s, event, u"保険証"_s, u"保険証と診察券"_s, u"--title"_s, u"歯医者 16:00"_s}, &exit);
    QCOMPARE(exit, 0);
    // Sync now asks for the pass at once rather than waiting for the worker's timing.
    child<QPushButton>(dialog, u"ServerSyncNow"_s)->click();
    auto *pane = child<QPlainTextEdit>(*w, u"Text1(0)"_s);
    QTRY_COMPARE_WITH_TIMEOUT(pane->toPlainText(), u"歯医者 16:00\n保険証と診察券を持っていく"_s, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(state->text().contains(u"スマホで直した1日分を取り込みました"_s), 20000);
    keepPicture(dialog, u"caldav-phone-edit-state.png"_s);
    keepPicture(*w, u"caldav-phone-edit.png"_s);
    // The whole flow, including the refused password, must raise no message box.
    QVERIFY(m_calendar->prompt.shown.isEmpty());
    QVERIFY(w->close());
    // Closing the window leaves the sync state file on disk, and the next start reads it.
    QVERIFY(QFile::exists(SyncState::path(m_calendar->appData(QString()))));

    // The next start takes the password from the keyring and finds nothing to send.
    auto again = m_calendar->start();
    ServerDialog &second = openServerDialog(*again);
    QTRY_VERIFY_WITH_TIMEOUT(child<QLabel>(second, u"ServerState"_s)->text().contains(u"に同期しました"_s), 20000);
    // After the first run already sent everything, the state text must not mention sent days.
    QVERIFY(!child<QLabel>(second, u"ServerState"_s)->text().contains(u"送った日"_s));
    QVERIFY(again->close());
}

void ServerFlowTest::firstUploadShowsProgress()
{
    // 80 days is enough for the upload to be seen in progress, and the bar's maximum must equal
    // this count.
    constexpr int kDays = 80;
    writeNotes(QDate(2026, 10, 1), kDays, u"%1日の予定"_s);
    auto w = m_calendar->start();
    ServerDialog &dialog = openServerDialog(*w);
    fillIn(dialog, RadicaleServer::kPassword);
    child<QPushButton>(dialog, u"ServerSave"_s)->click();
    auto *progress = child<QProgressBar>(dialog, u"ServerProgress"_s);
    // The test waits for a value above 5 so that the bar is caught partway through the upload, not
    // before it starts.
    QTRY_VERIFY_WITH_TIMEOUT(progress->isVisible() && progress->value() > 5, 20000);
    QCOMPARE(progress->maximum(), kDays);
    keepPicture(dialog, u"caldav-first-upload.png"_s);
    // The window goes on taking typing meanwhile.
    auto *pane = child<QPlainTextEdit>(*w, u"Text1(0)"_s);
    pane->setFocus();
    type(pane, u"\n追記"_s);
    // saveTyped writes the typed text at once, while the upload is still running.
    w->saveTyped();
    // The whole upload gets up to 60 s before the bar must be hidden.
    QTRY_VERIFY_WITH_TIMEOUT(!progress->isVisible(), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(child<QLabel>(dialog, u"ServerState"_s)->text().contains(u"に同期しました"_s), 20000);
    const QJsonObject members = QJsonDocument::fromJson(phone({u"list"_s, m_server->collection(u"yotei"_s)})).object();
    // The phone helper lists the collection as a JSON object with one member per event: one for
    // each day written.
    QCOMPARE(members.size(), kDays);
    QVERIFY(w->close());
}

QTEST_MAIN(ServerFlowTest)
#include "ServerFlowTest.moc"
