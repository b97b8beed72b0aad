#include "messaging/AddressBook.h"
#include "messaging/DesktopPrompt.h"
#include "platform/Launcher.h"
#include "platform/ShutdownRule.h"
#include "support/TestDoubles.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <csignal>

using namespace Qt::StringLiterals;

// Every open question at the end of the program gets its refusing answer, whoever ends it, and nothing outward
// happens on the way out; the user's own answers stay as they were.
class ShutdownAnswersTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void openBoxesAreRefusedAtTheEnd_data();
    void openBoxesAreRefusedAtTheEnd();
    void theProgramsOwnQuitPasses();
};

namespace {

enum class Closer { Signal, SessionEnd, CloseBox, Escape, DefaultButton };
enum class Box { Ok, OkCancel, InstallQuestion, Confirm };

// Acts on the box as soon as it is open.
void whenOpen(Closer closer)
{
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, closer] {
        QWidget *box = QApplication::activeModalWidget();
        if (!box || !box->isVisible())
            return;
        timer->deleteLater();
        switch (closer) {
        case Closer::Signal:
            ::raise(SIGTERM);
            break;
        case Closer::SessionEnd: {
            QEvent quit(QEvent::Quit);
            QCoreApplication::sendEvent(qApp, &quit);
            break;
        }
        case Closer::CloseBox:
            box->close();
            break;
        case Closer::Escape:
            QTest::keyClick(box, Qt::Key_Escape);
            break;
        case Closer::DefaultButton:
            if (auto *message = qobject_cast<QMessageBox *>(box))
                message->defaultButton()->click();
            else
                QTest::keyClick(box, Qt::Key_Return);
            break;
        }
    });
    timer->start(10);
}

} // namespace

void ShutdownAnswersTest::cleanup()
{
    ShutdownRule::clear();
}

void ShutdownAnswersTest::openBoxesAreRefusedAtTheEnd_data()
{
    QTest::addColumn<Box>("box");
    QTest::addColumn<Closer>("closer");
    // What the box gave its caller: the answer's name, or whether the browser was opened for the install question.
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("ended");

    const struct
    {
        const char *name;
        Closer closer;
        bool ended;
    } closers[] = {{"signal", Closer::Signal, true},
                   {"session end", Closer::SessionEnd, true},
                   {"close box", Closer::CloseBox, false},
                   {"escape", Closer::Escape, false},
                   {"default button", Closer::DefaultButton, false}};
    const struct
    {
        const char *name;
        Box box;
        const char *refused;  // at the end, and by the close box or Escape
        const char *accepted; // the default button
    } boxes[] = {{"OK", Box::Ok, "Ok", "Ok"},
                 {"OK/キャンセル", Box::OkCancel, "Cancel", "Ok"},
                 {"install question", Box::InstallQuestion, "not opened", "opened"},
                 {"confirm", Box::Confirm, "Cancel", "Ok"}};
    for (const auto &box : boxes) {
        for (const auto &closer : closers) {
            const bool clicked = closer.closer == Closer::DefaultButton;
            QTest::addRow("%s, %s", box.name, closer.name)
                << box.box << closer.closer << QString::fromLatin1(clicked ? box.accepted : box.refused)
                << closer.ended;
        }
    }
}

void ShutdownAnswersTest::openBoxesAreRefusedAtTheEnd()
{
    QFETCH(Box, box);
    QFETCH(Closer, closer);
    QFETCH(QString, answer);
    QFETCH(bool, ended);

    QWidget window;
    window.show();
    int ends = 0;
    ShutdownRule rule(&window, {{}, [&ends] { ++ends; }});
    DesktopPrompt prompt(&window);
    RecordingLauncher launcher;

    whenOpen(closer);
    QString given;
    switch (box) {
    case Box::Ok:
        given = prompt.ask({u"Mirelo"_s, u"保存しました"_s, BoxIcon::Information}) == BoxAnswer::Ok ? u"Ok"_s : u"?"_s;
        break;
    case Box::OkCancel: {
        const BoxAnswer got = prompt.ask(
            {u"Mirelo"_s, u"Pellamで\r\n山田を開きます"_s, BoxIcon::None, BoxButtons::OkCancel, BoxAnswer::Ok});
        given = got == BoxAnswer::Ok ? u"Ok"_s : got == BoxAnswer::Cancel ? u"Cancel"_s : u"?"_s;
        break;
    }
    case Box::InstallQuestion:
        // Its default is はい: the box that opened the maker's page when the program was ended under it.
        AddressBook::askToInstall(prompt, launcher, u"Pellam"_s, 23, u"https://ombrel.example/"_s);
        given = launcher.urls.isEmpty() ? u"not opened"_s : u"opened"_s;
        break;
    case Box::Confirm:
        given = prompt.confirm(LinkKind::Person, u"Pellamで\r\n山田を開きます"_s) ? u"Ok"_s : u"Cancel"_s;
        break;
    }
    QCOMPARE(given, answer);
    QCOMPARE(ends, ended ? 1 : 0);
    QCOMPARE(ShutdownRule::pending(), ended);
    if (ended) {
        // Later questions on the way out are not shown at all, and get the same refusing answer.
        QCOMPARE(prompt.ask({u"Mirelo"_s, u"?"_s, BoxIcon::Question, BoxButtons::YesNo, BoxAnswer::Yes}),
                 BoxAnswer::No);
        // Nor does anything start on the way out, whatever a box was answered before.
        DesktopLauncher desktop;
        QVERIFY(!desktop.startProgram(u"/bin/true"_s, {}));
    }
}

void ShutdownAnswersTest::theProgramsOwnQuitPasses()
{
    // A quit of the application once the main window has gone is the program's own end: not a second request.
    QWidget window;
    int ends = 0;
    ShutdownRule rule(&window, {{}, [&ends] { ++ends; }});
    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(qApp, &quit);
    QCOMPARE(ends, 0);
    QVERIFY(!ShutdownRule::pending());
}

QTEST_MAIN(ShutdownAnswersTest)
#include "ShutdownAnswersTest.moc"
