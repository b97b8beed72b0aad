/*
 * The test checks how RemoteKey::parse reads a key code and a shift mask from text in the form
 * "code_shift". The cases cover surplus and missing parts, blanks, text that is not a number, and
 * a code too large.
 */
#include "messaging/RemoteKey.h"

#include <QTest>

using namespace Qt::StringLiterals;

class RemoteKeyTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data();
    void parse();
};

void RemoteKeyTest::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("keyCode");
    QTest::addColumn<int>("shiftMask");
    QTest::newRow("paste a person") << u"123_1"_s << 123 << 1;
    QTest::newRow("refresh") << u"122_2"_s << 122 << 2;
    // Only the first two numbers count; the third part and everything after the NUL are ignored.
    QTest::newRow("trailing NUL and more") << u"122_2_5\u0000x"_s << 122 << 2;
    // Blanks before either number are skipped, so " 4" reads as 4.
    QTest::newRow("leading blanks") << u"  122_ 4"_s << 122 << 4;
    // A missing shift part reads as 0.
    QTest::newRow("no underscore") << u"122"_s << 122 << 0;
    QTest::newRow("nothing readable") << u"ab_cd"_s << 0 << 0;
    QTest::newRow("resting slot text") << u"SEND"_s << 0 << 0;
    // 99999 is above 65535, so the code reads as 0 while the shift after it is still read as 1.
    QTest::newRow("too large for 16 bits") << u"99999_1"_s << 0 << 1;
    QTest::newRow("empty") << QString() << 0 << 0;
}

void RemoteKeyTest::parse()
{
    QFETCH(QString, text);
    QFETCH(int, keyCode);
    QFETCH(int, shiftMask);
    const RemoteKey key = RemoteKey::parse(text);
    QCOMPARE(key.keyCode, keyCode);
    QCOMPARE(key.shiftMask, shiftMask);
}

QTEST_GUILESS_MAIN(RemoteKeyTest)
#include "RemoteKeyTest.moc"
