/*
 * These tests cover the link confirmation dialog: which of its four pictures shows for each kind,
 * its caption and drawn tile, which user actions accept or refuse it, how its message wraps, and
 * how DesktopPrompt places it. confirmAction blocks in a modal loop. To act on the dialog,
 * confirmAnswering first queues a zero-delay timer, which fires inside that loop, performs the
 * row's action and records what it saw. A dialog the action leaves open is rejected so that a
 * fault fails the test instead of hanging it. desktopPromptAsksOverItsWindow uses the same timer
 * pattern inline.
 */
#include "messaging/ConfirmDialog.h"
#include "messaging/DesktopPrompt.h"
#include "support/ChildLookup.h"

#include <QApplication>
#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// The number in each name equals static_cast<int> of its kind: SubPage 0, NetAddress 1,
// MailAddress 2, Person 9.
const QStringList kPictureNames{u"Image1(0)"_s, u"Image1(1)"_s, u"Image1(2)"_s, u"Image1(9)"_s};

// Pixels that are white, or nearly so where the glyph's stroke is smoothed.
int whitePixels(const QImage &image, const QRect &area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // A threshold of 240 on every channel also counts the smoothed edge pixels of the
            // glyph, not only pure white.
            if (pixel.red() > 240 && pixel.green() > 240 && pixel.blue() > 240)
                ++count;
        }
    }
    return count;
}

struct Outcome
{
    bool answer = false;
    bool shown = false;    // a modal dialog was up while Confirm ran
    bool leftOpen = false; // the action did not close it
};

// Runs Confirm and carries out the action on the dialog from inside its modal loop. A dialog the action
// leaves open is rejected, so that the fault fails the test rather than hanging it.
Outcome confirmAnswering(LinkKind kind, const QString &message, QWidget *owner,
                         const std::function<void(QDialog *)> &action)
{
    // The timer must be started before confirmAction, which does not return until the dialog
    // closes.
    Outcome outcome;
    QTimer timer;
    timer.setSingleShot(true);
    // Using the timer as context ties the connection's life to the timer, which ends when this
    // function returns.
    QObject::connect(&timer, &QTimer::timeout, &timer, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // If no modal dialog is active when the timer fires, the single-shot timer does not try
        // again, shown stays false, and the caller's check fails.
        if (!dialog)
            return;
        outcome.shown = true;
        action(dialog);
        if (dialog->isVisible()) {
            outcome.leftOpen = true;
            dialog->reject();
        }
    });
    timer.start(0);
    outcome.answer = confirmAction(kind, message, owner);
    return outcome;
}

} // namespace

class ConfirmDialogTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showsOnlyTheKindsPicture_data();
    void showsOnlyTheKindsPicture();
    void answers_data();
    void answers();
    void twoCallsInARowEachLoadTheirOwnKind();
    void messageWrapsInsideItsBox_data();
    void messageWrapsInsideItsBox();
    void desktopPromptAsksOverItsWindow();
};

void ConfirmDialogTest::showsOnlyTheKindsPicture_data()
{
    QTest::addColumn<LinkKind>("kind");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QColor>("tile");
    QTest::addColumn<QString>("shot");
    QTest::newRow("sub-page") << LinkKind::SubPage << u"サブページを追加しますか？"_s << u"サブページ"_s
                              << QColor(0, 128, 128) << u"subpage"_s;
    QTest::newRow("net address")
        << LinkKind::NetAddress
        << u"https://www.example.com/calendar/2023/january/notes/index.html\r\n へアクセスしますか？"_s << u"ネット"_s
        << QColor(128, 128, 255) << u"net"_s;
    QTest::newRow("mail address") << LinkKind::MailAddress
                                  << u"yamada.taro.longmailboxname@example-provider.co.jp\r\n へメール送信しますか？"_s
                                  << u"メール"_s << QColor(255, 128, 128) << u"mail"_s;
    QTest::newRow("person") << LinkKind::Person
                            << u"関係者追加\r\n\r\nPellamでアドレスデータを選び、Mireloに登録 をクリックして下さい"_s
                            << u"Pellam"_s << QColor(128, 255, 128) << u"person"_s;
}

void ConfirmDialogTest::showsOnlyTheKindsPicture()
{
    QFETCH(LinkKind, kind);
    QFETCH(QString, message);
    QFETCH(QString, caption);
    QFETCH(QColor, tile);
    QFETCH(QString, shot);

    ConfirmDialog dialog(kind, message);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.windowTitle(), caption);
    // For example, LinkKind::MailAddress gives "Image1(2)", the only label expected to be visible.
    const QString own = u"Image1(%1)"_s.arg(static_cast<int>(kind));
    for (const QString &name : kPictureNames) {
        auto *picture = child<QLabel>(dialog, name);
        QVERIFY2(picture, qPrintable(name));
        QCOMPARE(picture->isVisible(), name == own);
    }

    QImage image = dialog.grab().toImage();
    // Setting the ratio to 1 and scaling to the dialog's logical size maps each design pixel to
    // one image pixel: at ratio 2, a 300-pixel-wide dialog grabs 600 pixels and is scaled back to
    // 300.
    image.setDevicePixelRatio(1);
    image = image.scaled(dialog.size()); // one pixel per design pixel whatever the screen's ratio
    // Screenshots are saved only when the variable names a folder; the checks run either way.
    if (const QString folder = qEnvironmentVariable("MIRELO_SCREENSHOTS"); !folder.isEmpty())
        image.save(folder + u"/form3-"_s + shot + u".png"_s);

    // White border, the kind's colour inside it, and a white glyph on that colour.
    QCOMPARE(image.pixelColor(8, 8), QColor(Qt::white));
    // These points assume the picture's 128-pixel square starts at (8,8): its corners (8,8) and
    // (135,135) are white, while (12,12) and (131,72) lie on the kind's tile.
    QCOMPARE(image.pixelColor(8 + 127, 8 + 127), QColor(Qt::white));
    QCOMPARE(image.pixelColor(8 + 4, 8 + 4), tile);
    QCOMPARE(image.pixelColor(8 + 123, 8 + 64), tile);
    // The count covers the square two pixels in from its edge; more than 500 white pixels there
    // means the glyph was drawn.
    QVERIFY(whitePixels(image, QRect(8 + 2, 8 + 2, 124, 124)) > 500);
}

void ConfirmDialogTest::answers_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("answer");
    // Three actions accept (OK, clicking the picture, Enter) and three refuse (キャンセル, the close
    // box, Escape).
    QTest::newRow("OK") << u"ok"_s << true;
    QTest::newRow("picture") << u"picture"_s << true;
    QTest::newRow("Enter on the opening focus") << u"enter"_s << true;
    QTest::newRow("キャンセル") << u"cancel"_s << false;
    QTest::newRow("close box") << u"close"_s << false;
    QTest::newRow("Escape") << u"escape"_s << false;
}

void ConfirmDialogTest::answers()
{
    QFETCH(QString, action);
    QFETCH(bool, answer);

    const Outcome outcome = confirmAnswering(LinkKind::NetAddress, u"https://example.com/"_s, nullptr, [&](QDialog *d) {
        if (action == u"ok"_s) {
            // Command1(0) is OK and Command1(1) is キャンセル, as the row names show.
            QTest::mouseClick(child<QPushButton>(*d, u"Command1(0)"_s), Qt::LeftButton);
        } else if (action == u"picture"_s) {
            // Image1(1) is the NetAddress picture, and clicking it answers the same as OK.
            QTest::mouseClick(child<QLabel>(*d, u"Image1(1)"_s), Qt::LeftButton);
        } else if (action == u"cancel"_s) {
            QTest::mouseClick(child<QPushButton>(*d, u"Command1(1)"_s), Qt::LeftButton);
        } else if (action == u"close"_s) {
            // Closing through the window handle goes the way the close box does, not through
            // reject() called directly.
            d->windowHandle()->close();
        } else if (action == u"escape"_s) {
            // Escape goes to the focused widget when there is one, as a real key press would.
            QTest::keyClick(d->focusWidget() ? d->focusWidget() : d, Qt::Key_Escape);
        } else if (action == u"enter"_s) {
            QWidget *focus = d->focusWidget();
            QVERIFY(focus);
            // Enter accepts only because the dialog opens with focus on OK; this line checks that
            // before the key is sent.
            QCOMPARE(focus->objectName(), u"Command1(0)"_s);
            QTest::keyClick(focus, Qt::Key_Return);
        }
    });
    QVERIFY(outcome.shown);
    // If the action left the dialog open, the answer came from the fallback reject(), so the test
    // fails here first.
    QVERIFY(!outcome.leftOpen);
    QCOMPARE(outcome.answer, answer);
}

void ConfirmDialogTest::twoCallsInARowEachLoadTheirOwnKind()
{
    struct Seen
    {
        // A QPointer becomes null when the dialog is deleted, which the check after the first call
        // relies on.
        QPointer<QDialog> dialog;
        QString caption;
        QStringList visible;
    };
    // Returns an action bound to one Seen by reference; both Seen objects live until the test
    // ends, after every dialog is gone.
    const auto look = [](Seen &seen) {
        return [&seen](QDialog *d) {
            seen.dialog = d;
            seen.caption = d->windowTitle();
            for (const QString &name : kPictureNames) {
                if (child<QLabel>(*d, name)->isVisible())
                    seen.visible << name;
            }
            QTest::mouseClick(child<QPushButton>(*d, u"Command1(0)"_s), Qt::LeftButton);
        };
    };

    Seen mail;
    Seen person;
    QVERIFY(confirmAnswering(LinkKind::MailAddress, u"a@example.com"_s, nullptr, look(mail)).answer);
    // The first dialog is deleted before confirmAction returns, so the second call cannot reuse it
    // with the mail picture still showing.
    QVERIFY(!mail.dialog); // gone with its answer
    QVERIFY(confirmAnswering(LinkKind::Person, u"Pellamで\r\n山田 [a:b]を開きます"_s, nullptr, look(person)).answer);
    QCOMPARE(mail.caption, u"メール"_s);
    QCOMPARE(mail.visible, QStringList{u"Image1(2)"_s});
    QCOMPARE(person.caption, u"Pellam"_s);
    QCOMPARE(person.visible, QStringList{u"Image1(9)"_s});
}

void ConfirmDialogTest::messageWrapsInsideItsBox_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("fewestLines");
    QTest::addColumn<int>("mostLines");
    QTest::newRow("CR LF") << u"一行目\r\n二行目\r\n三行目"_s << 3 << 3;
    QTest::newRow("LF") << u"一行目\n二行目"_s << 2 << 2;
    // Where the text wraps depends on the font, so the empty-line and long-address rows accept a
    // range of line counts.
    QTest::newRow("empty line between")
        << u"関係者追加\r\n\r\nPellamでアドレスデータを選び、Mireloに登録 をクリックして下さい"_s << 4 << 5;
    QTest::newRow("long net address")
        << u"https://www.example.com/aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa/index.html\r\n へアクセスしますか？"_s
        << 3 << 5;
    QTest::newRow("long mail address")
        << u"averyveryveryveryverylongmailboxname.without.breaks@example-provider.co.jp\r\n へメール送信しますか？"_s
        << 3 << 5;
}

void ConfirmDialogTest::messageWrapsInsideItsBox()
{
    QFETCH(QString, message);
    QFETCH(int, fewestLines);
    QFETCH(int, mostLines);

    ConfirmDialog dialog(LinkKind::NetAddress, message);
    auto *label = child<MessageLabel>(dialog, u"Label1"_s);
    QVERIFY(label);
    QCOMPARE(label->text(), message);
    // The box has a fixed width of 233, and every line must fit inside it, including an unbroken
    // address.
    QCOMPARE(label->width(), 233);
    QVERIFY2(label->neededWidth() <= label->width(), qPrintable(QString::number(label->neededWidth())));
    QVERIFY2(label->lineCount() >= fewestLines && label->lineCount() <= mostLines,
             qPrintable(QString::number(label->lineCount())));
    // The height the text needs at that width must fit the label's height, or the last lines would
    // be cut off.
    QVERIFY(label->heightForWidth(label->width()) <= label->height());
}

void ConfirmDialogTest::desktopPromptAsksOverItsWindow()
{
    QWidget owner;
    owner.setGeometry(100, 80, 600, 400);
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));

    DesktopPrompt prompt(&owner);
    QPointer<QDialog> dialog;
    QString name;
    QWidget *parent = nullptr;
    QRect where;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &timer, [&] {
        dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        name = dialog->objectName();
        parent = dialog->parentWidget();
        where = dialog->frameGeometry();
        // Image1(0) is the SubPage picture; clicking it accepts, so confirm must return true.
        QTest::mouseClick(child<QLabel>(*dialog, u"Image1(0)"_s), Qt::LeftButton);
    });
    timer.start(0);
    QVERIFY(prompt.confirm(LinkKind::SubPage, u"サブページを追加しますか？"_s));
    QCOMPARE(name, u"Form3"_s);
    QCOMPARE(parent, &owner);
    QVERIFY(!dialog);
    // A Manhattan tolerance of 2 allows one pixel of rounding on each axis when centring over the
    // owner.
    QVERIFY((where.center() - owner.frameGeometry().center()).manhattanLength() <= 2);
}

QTEST_MAIN(ConfirmDialogTest)
#include "ConfirmDialogTest.moc"
#include "support/ChildLookup.h"
