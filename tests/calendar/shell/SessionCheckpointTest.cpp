/*
 * Plays the session manager inside the test process using libSM and ICE, then starts each typed
 * program on its own display with SESSION_MANAGER pointing at it. The ICE listening sockets and
 * accepted connections are watched by QSocketNotifiers, so protocol messages are handled whenever
 * the event loop runs, including while the QTRY macros wait. The callbacks record the single
 * client, the number of finished saves and whether the connection closed into the global manager,
 * and the test function reads and resets these. The program must first take a checkpoint and keep
 * running, and then take a shutdown save and exit cleanly after Die. An attempt is repeated when
 * the typing pause itself could have written the text.
 */
#include "TypedPrograms.h"
#include "platform/WindowFinder.h"
#include "support/TypingDisplay.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSocketNotifier>
#include <QTest>

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

#include <cstdlib>

using namespace Qt::StringLiterals;

// Both programs under a session manager of the test's own: a checkpoint saves and the program goes on; the end of
// the session saves and ends it.
class SessionCheckpointTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void checkpointSavesAndSessionEndEnds_data();
    void checkpointSavesAndSessionEndEnds();
};

namespace {

// The manager's side of the session protocol, as far as a test needs it: one client, asked to save, told to die.
struct Manager
{
    // Set by registerClient, cleared when the connection closes and reset at the start of each
    // attempt.
    SmsConn client = nullptr;
    // Incremented on each SaveYourselfDone: 1 after the checkpoint, 2 after the shutdown save.
    int saves = 0;
    bool closed = false;
    QList<QSocketNotifier *> notifiers;
};

Manager manager;

// The library allocates previousId and it is freed here. A new client id is issued every time,
// whatever id the client offered.
Status registerClient(SmsConn connection, SmPointer, char *previousId)
{
    free(previousId);
    char *id = SmsGenerateClientID(connection);
    SmsRegisterClientReply(connection, id);
    free(id);
    manager.client = connection;
    return 1;
}

// Interaction is granted as soon as it is asked for; the test never waits on a user.
void interactRequest(SmsConn connection, SmPointer, int)
{
    SmsInteract(connection);
}

void interactDone(SmsConn, SmPointer, Bool)
{}
void saveYourselfRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool)
{}

// Phase 2 is granted at once, so a client that asks for it still completes its save.
void saveYourselfPhase2Request(SmsConn connection, SmPointer)
{
    SmsSaveYourselfPhase2(connection);
}

void saveYourselfDone(SmsConn, SmPointer, Bool)
{
    ++manager.saves;
}

// Frees the reasons and the connection's state; clearing client means no request can use this
// connection again.
void closeConnection(SmsConn connection, SmPointer, int count, char **reasons)
{
    SmFreeReasons(count, reasons);
    SmsCleanUp(connection);
    manager.client = nullptr;
    manager.closed = true;
}

// Properties are freed and not kept; getProperties accordingly answers with none.
void setProperties(SmsConn, SmPointer, int count, SmProp **properties)
{
    for (int i = 0; i < count; ++i)
        SmFreeProperty(properties[i]);
    free(properties);
}

void deleteProperties(SmsConn, SmPointer, int count, char **names)
{
    for (int i = 0; i < count; ++i)
        free(names[i]);
    free(names);
}

void getProperties(SmsConn connection, SmPointer)
{
    SmsReturnProperties(connection, 0, nullptr);
}

// Runs for each connecting client. The mask marks all ten callbacks as set, and each one is filled
// in below.
Status newClient(SmsConn, SmPointer, unsigned long *mask, SmsCallbacks *callbacks, char **)
{
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
            SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask | SmsSaveYourselfDoneProcMask |
            SmsCloseConnectionProcMask | SmsSetPropertiesProcMask | SmsDeletePropertiesProcMask |
            SmsGetPropertiesProcMask;
    callbacks->register_client.callback = registerClient;
    callbacks->interact_request.callback = interactRequest;
    callbacks->interact_done.callback = interactDone;
    callbacks->save_yourself_request.callback = saveYourselfRequest;
    callbacks->save_yourself_phase2_request.callback = saveYourselfPhase2Request;
    callbacks->save_yourself_done.callback = saveYourselfDone;
    callbacks->close_connection.callback = closeConnection;
    callbacks->set_properties.callback = setProperties;
    callbacks->delete_properties.callback = deleteProperties;
    callbacks->get_properties.callback = getProperties;
    return 1;
}

// Host-based authentication accepts any host, both for the session protocol and for each listener.
Bool anyHost(char *)
{
    return True;
}

// A client that went away is noticed by its connection; ICE's own handler would end the test.
void ignoreIoError(IceConn)
{}

// Once a connection is accepted, its socket is watched, and each readable event processes its ICE
// messages. On an I/O error, watching stops and the connection is closed, after which
// closeConnection has usually cleared the client.
void watch(IceConn connection)
{
    auto *notifier = new QSocketNotifier(IceConnectionNumber(connection), QSocketNotifier::Read);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [connection, notifier] {
        if (IceProcessMessages(connection, nullptr, nullptr) == IceProcessMessagesIOError) {
            notifier->setEnabled(false);
            IceCloseConnection(connection);
        }
    });
    manager.notifiers.append(notifier);
}

// Listens for the client; returns the address for SESSION_MANAGER, or empty.
QString listen()
{
    char error[256] = {};
    // Installed before any connection exists, so a client that disappears cannot end the test
    // process.
    IceSetIOErrorHandler(ignoreIoError);
    // Registers newClient to handle each client that connects; failure leaves an empty address and
    // the test is skipped.
    if (!SmsInitialize(const_cast<char *>("mirelo-test"), const_cast<char *>("1.0"), newClient, nullptr, anyHost,
                       sizeof error, error))
        return {};
    int count = 0;
    IceListenObj *listeners = nullptr;
    // ICE opens a listener on each transport it supports; count says how many.
    if (!IceListenForConnections(&count, &listeners, sizeof error, error))
        return {};
    for (int i = 0; i < count; ++i) {
        IceSetHostBasedAuthProc(listeners[i], anyHost);
        IceListenObj listener = listeners[i];
        // Each listener's socket gets a notifier, and a readable socket means a client is
        // connecting.
        auto *notifier = new QSocketNotifier(IceGetListenConnectionNumber(listener), QSocketNotifier::Read);
        QObject::connect(notifier, &QSocketNotifier::activated, notifier, [listener] {
            IceAcceptStatus status;
            IceConn connection = IceAcceptConnection(listener, &status);
            if (!connection)
                return;
            IceConnectStatus state = IceConnectPending;
            // Blocks inside the notifier until ICE's connection setup leaves the pending state;
            // only an accepted connection is watched afterwards.
            while (state == IceConnectPending) {
                IceProcessMessages(connection, nullptr, nullptr);
                state = IceConnectionStatus(connection);
            }
            if (state == IceConnectAccepted)
                watch(connection);
            else
                IceCloseConnection(connection);
        });
        manager.notifiers.append(notifier);
    }
    // ICE joins the listeners' network ids into the single list string that SESSION_MANAGER
    // expects.
    char *ids = IceComposeNetworkIdList(count, listeners);
    const QString address = QString::fromLatin1(ids);
    free(ids);
    return address;
}

} // namespace

void SessionCheckpointTest::checkpointSavesAndSessionEndEnds_data()
{
    addTypedProgramRows();
}

void SessionCheckpointTest::checkpointSavesAndSessionEndEnds()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, title);
    QFETCH(QPoint, textBox);
    QFETCH(QString, savedFile);
    if (!TypingDisplay::available())
        QSKIP("needs Xvfb and xdotool");
    // Static, so listening happens once in the process and every row reuses the same address and
    // manager.
    static const QString address = listen();
    if (address.isEmpty())
        QSKIP("cannot listen for session clients");
    const QString saved = QDir::homePath() + u'/' + savedFile;
    // The loop repeats only when the save cannot be shown to have come from the checkpoint, up to
    // PauseClock::kAttempts attempts.
    for (int attempt = 1;; ++attempt) {
        // Reset at the start of each attempt, so the counts below refer to this program only.
        manager.client = nullptr;
        manager.saves = 0;
        manager.closed = false;

        TypingDisplay display;
        QVERIFY(display.startServer());
        // Set before the program starts, because it connects to the session manager as it starts.
        display.setVariable(u"SESSION_MANAGER"_s, address);
        QVERIFY(display.startProgram(program, arguments));
        QProcess &editor = display.program();
        QTRY_VERIFY_WITH_TIMEOUT(WindowFinder::exists(title, 500), 30000);
        // The program has registered with the manager: registerClient has recorded its connection.
        QTRY_VERIFY_WITH_TIMEOUT(manager.client, 10000);

        QVERIFY(display.click(textBox));
        // The attempt number makes each attempt's text different, so text left on disk by an
        // earlier attempt cannot satisfy the checks.
        const QByteArray typed = "Checkpoint " + QByteArray::number(attempt);
        PauseClock pause;
        pause.start();
        QVERIFY(display.type(typed));
        // Every key is in, and nothing has saved them yet (the typing pause cannot have).
        const bool unsaved = !TypingDisplay::fileBytes(saved).contains(typed);
        QVERIFY2(unsaved || !pause.stillBefore(), "saved while the typing pause still ran");

        // A checkpoint: the data is saved, and the program goes on.
        SmsSaveYourself(manager.client, SmSaveBoth, False, SmInteractStyleAny, False);
        // The request above has its shutdown flag False, which makes it a checkpoint; saves
        // reaches 1 when the program reports done.
        QTRY_COMPARE_WITH_TIMEOUT(manager.saves, 1, 10000);
        QVERIFY(TypingDisplay::fileBytes(saved).contains(typed));
        // Written after that look and before the pause could have written it: the checkpoint wrote it.
        const bool checkpointSaved = unsaved && pause.before(QFileInfo(saved).lastModified());
        // Still serving after the checkpoint (an unknown key, answered 0): an end it had set off on comes before this.
        QVERIFY(WindowFinder::sendText(title, u"999_9"_s, 10000).has_value());
        QCOMPARE(editor.state(), QProcess::Running);

        // The end of the session: saved once more, and the program ends.
        SmsSaveYourself(manager.client, SmSaveBoth, True, SmInteractStyleAny, False);
        // This request has its shutdown flag True, which makes it the end of the session; Die
        // follows, and the program must then exit with status 0.
        QTRY_COMPARE_WITH_TIMEOUT(manager.saves, 2, 10000);
        SmsDie(manager.client);
        QVERIFY(editor.waitForFinished(20000));
        QCOMPARE(editor.exitStatus(), QProcess::NormalExit);
        QCOMPARE(editor.exitCode(), 0);
        QVERIFY(TypingDisplay::fileBytes(saved).contains(typed));
        // Success only when the checkpoint is shown to have written the text; otherwise the whole
        // attempt runs again.
        if (checkpointSaved)
            break;
        qInfo("attempt %d was held up past the typing pause", attempt);
        QVERIFY2(attempt < PauseClock::kAttempts,
                 "held up past the typing pause each time: the checkpoint went unseen");
    }
}

QTEST_GUILESS_MAIN(SessionCheckpointTest)
#include "SessionCheckpointTest.moc"
