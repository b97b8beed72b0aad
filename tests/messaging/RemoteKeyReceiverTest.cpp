/*
 * The test delivers texts through WindowFinder::sendText to a RemoteKeyReceiver attached under a
 * name, then checks the numeric answer the sender gets back. It also checks which key and shift
 * pairs reached the handler. The handler acts only on kSubPagesChanged, so that key alone answers
 * 1.
 */
#include "messaging/RemoteKeyReceiver.h"
#include "platform/WindowFinder.h"

#include <QTest>
#include <QWidget>

using namespace Qt::StringLiterals;

// A peer reads from the answer whether the window acted on its text: 1 done, 0 not.
class RemoteKeyReceiverTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void answerSaysWhetherTheTextActed_data();
    void answerSaysWhetherTheTextActed();
};

void RemoteKeyReceiverTest::answerSaysWhetherTheTextActed_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<uint>("answer");
    // Text with no number still reaches the handler as {0, 0}, but "SEND" does not reach it at
    // all.
    QTest::addColumn<QList<RemoteKey>>("handled"); // what reached the window's key handler
    QTest::newRow("key the window acts on") << u"122_2"_s << 1u << QList<RemoteKey>{RemoteKeys::kSubPagesChanged};
    QTest::newRow("unknown key code") << u"999_9"_s << 0u << QList<RemoteKey>{{999, 9}};
    QTest::newRow("known code, other shift state") << u"122_1"_s << 0u << QList<RemoteKey>{{122, 1}};
    QTest::newRow("no key at all") << u"hello"_s << 0u << QList<RemoteKey>{{0, 0}};
    QTest::newRow("the slot's resting text") << u"SEND"_s << 0u << QList<RemoteKey>{};
}

void RemoteKeyReceiverTest::answerSaysWhetherTheTextActed()
{
    QFETCH(QString, text);
    QFETCH(uint, answer);
    QFETCH(QList<RemoteKey>, handled);
    QWidget window;
    QList<RemoteKey> pressed;
    // The handler's return value decides the answer: true only for kSubPagesChanged, so "122_1" is
    // passed on yet still answers 0.
    RemoteKeyReceiver receiver(&window, [&](int keyCode, int shiftMask) {
        pressed.append({keyCode, shiftMask});
        return RemoteKey{keyCode, shiftMask} == RemoteKeys::kSubPagesChanged;
    });
    QVERIFY(receiver.attach(u"receiver under test"_s));

    // The answer is compared as a filled optional, so a delivery that failed and returned no value
    // also fails the test.
    QCOMPARE(WindowFinder::sendText(u"receiver under test"_s, text), std::optional<quint32>(answer));
    QCOMPARE(pressed, handled);
}

QTEST_MAIN(RemoteKeyReceiverTest)
#include "RemoteKeyReceiverTest.moc"
