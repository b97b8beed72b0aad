/*
 * The test checks that each address-book operation first writes its request line to a .sys file in
 * the app data folder. There are three operations: opening a person by confirm, opening a person
 * by message box, and adding related persons. No address book program is installed here, so when
 * the write succeeds, the only prompt is the install question, answered No. When a folder occupies
 * the file's path, the only prompt is an error box with the caption passed in. In both cases
 * nothing is started, no URL is opened and no confirmation is asked.
 */
#include "messaging/AddressBook.h"
#include "common/Cp932.h"
#include "support/TestDoubles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// What the handshake writes before it asks the address book for anything.
class AddressBookTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void requestFileComesFirst_data();
    void requestFileComesFirst();
};

void AddressBookTest::requestFileComesFirst_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("blocked");
    // Full-width commas, spaces, brackets and a colon, so the byte comparison also covers their
    // CP932 encoding.
    const QString person = u"山田,太郎，   [Ａ:Ｂ]"_s;
    for (const bool blocked : {false, true}) {
        const char *how = blocked ? "cannot be written" : "written unchanged";
        // Both ways of opening a person write to the same request file; adding writes to a
        // different one.
        QTest::addRow("calendar opens, %s", how) << u"confirm"_s << u"pSelectTPreq.sys"_s << person << blocked;
        QTest::addRow("editor opens, %s", how) << u"box"_s << u"pSelectTPreq.sys"_s << person << blocked;
        QTest::addRow("editor adds, %s", how)
            << u"add"_s << u"pSelectTP.sys"_s << u"2026年12月13日_--時--分_a b"_s << blocked;
    }
}

void AddressBookTest::requestFileComesFirst()
{
    QFETCH(QString, operation);
    QFETCH(QString, file);
    QFETCH(QString, line);
    QFETCH(bool, blocked);
    QTemporaryDir dir;
    const QString program = dir.path() + u"/Mirelo"_s;
    const QString appData = dir.path() + u"/config/Mirelo"_s;
    QVERIFY(QDir().mkpath(program));
    QVERIFY(QDir().mkpath(appData));
    // An earlier request that must not be sent again; a folder in the file's place cannot be replaced, even by root.
    if (blocked)
        QVERIFY(QDir().mkpath(appData + u'/' + file));
    ScriptedPrompt prompt;
    // Only one answer is queued, matching the single prompt the test expects.
    prompt.answers.enqueue(BoxAnswer::No); // the install question
    RecordingLauncher launcher;
    // The 23 passed here is the number that reappears in the expected "PellamVer23 " prefix of the
    // install question.
    AddressBook book({prompt, launcher, program, appData, u"https://ombrel.example/"_s, 23, u"Caption"_s});

    if (operation == u"add"_s)
        book.addRelatedPersons(line);
    else
        book.openPerson(line, operation == u"box"_s ? AddressBook::Asking::MessageBox : AddressBook::Asking::Confirm);

    QCOMPARE(prompt.shown.size(), 1);
    if (blocked) {
        QCOMPARE(prompt.shown[0].title, u"Caption"_s);
        QCOMPARE(prompt.shown[0].icon, BoxIcon::Error);
        QVERIFY2(prompt.shown[0].text.startsWith(u"Pellamへの依頼を書き込めませんでした\n"_s),
                 qPrintable(prompt.shown[0].text));
    } else {
        // No address book here: the install question follows the written file.
        QVERIFY(prompt.shown[0].text.startsWith(u"PellamVer23 "_s));
        QFile written(appData + u'/' + file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // The file holds exactly the CP932 line plus CR LF, with nothing before or after it.
        QCOMPARE(written.readAll(), Cp932::encode(line) + "\r\n");
    }
    // The install question was answered No and the failed write stops before any launch, so none
    // of these may have been recorded.
    QVERIFY(launcher.starts.isEmpty());
    QVERIFY(launcher.urls.isEmpty());
    QVERIFY(prompt.confirmations.isEmpty());
}

QTEST_MAIN(AddressBookTest)
#include "AddressBookTest.moc"
