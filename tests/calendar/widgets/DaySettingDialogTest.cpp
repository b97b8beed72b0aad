/*
 * Drives DaySettingDialog through load, result and edit. The checks cover how a stored entry, text
 * followed by a colour suffix such as 《4《, opens in the text box and colour list, and what entry
 * closing gives back. Most tests load, change the controls, then read result().
 * execAppliesWhatItShows instead runs the modal edit() and acts from a timer inside its loop.
 */
#include "calendar/widgets/DaySettingDialog.h"
#include "calendar/model/MonthTables.h"
#include "platform/ShutdownRule.h"
#include "support/ChildLookup.h"
#include "support/NamedLookup.h"

#include "support/TestDoubles.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Fixed so the date label can be compared with the exact text 2026/05/03.
const QDate kDay(2026, 5, 3);

QLineEdit *text(DaySettingDialog &dialog)
{
    return named<QLineEdit>(dialog, u"テキスト"_s);
}

QComboBox *colour(DaySettingDialog &dialog)
{
    return named<QComboBox>(dialog, u"色"_s);
}

QPushButton *deleteButton(DaySettingDialog &dialog)
{
    return named<QPushButton>(dialog, u"削除"_s);
}

} // namespace

class DaySettingDialogTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void openingShows_data();
    void openingShows();
    void closingGives_data();
    void closingGives();
    void textLimitKeepsLongerLoadedText();
    void commaSurvivesTheMonthFile();
    void colourChoiceReturnsFocusToText();
    void enterInTextDeletesNothing();
    void execAppliesWhatItShows_data();
    void execAppliesWhatItShows();
    void pasteKeepsTheFirstLine_data();
    void pasteKeepsTheFirstLine();
    void handMadeBreakComesBackUntouched();
};

// Each row pairs a stored entry with what the box and list show after load. An entry too short for
// a suffix, or with a colour number past the list, such as 9, is shown whole as text in black.
void DaySettingDialogTest::openingShows_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("shownText");
    QTest::addColumn<QString>("shownColour");
    QTest::newRow("no setting") << QString() << QString() << u"黒"_s;
    QTest::newRow("text and colour") << u"結婚記念日《4《"_s << u"結婚記念日"_s << u"赤"_s;
    QTest::newRow("colour only") << u"《6《"_s << QString() << u"黄"_s;
    QTest::newRow("hand-edited, too short") << u"ab"_s << u"ab"_s << u"黒"_s;
    QTest::newRow("hand-edited, colour out of range") << u"祭り《9《"_s << u"祭り《9《"_s << u"黒"_s;
}

void DaySettingDialogTest::openingShows()
{
    QFETCH(QString, entry);
    QFETCH(QString, shownText);
    QFETCH(QString, shownColour);
    DaySettingDialog dialog;
    // The dialog is reused: what the last day left in it must not show through.
    dialog.load(u"前の日の設定《3《"_s, kDay.addDays(-1));
    // The "no setting" row shows that an empty entry puts the colour back to black rather than
    // keeping index 3 from the day before.
    dialog.load(entry, kDay);
    QCOMPARE(text(dialog)->text(), shownText);
    QCOMPARE(colour(dialog)->currentText(), shownColour);
    QCOMPARE(child<QLabel>(dialog, u"Label1"_s)->text(), u"2026/05/03"_s);
}

// Each row starts from a loaded entry and applies the edits in column order: text, then colour,
// then 削除. It names the entry result() must give, where null means the day has no setting.
void DaySettingDialogTest::closingGives_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("typed");    // replaces the text; null leaves it alone
    QTest::addColumn<int>("colourNumber"); // -1 leaves the colour alone
    QTest::addColumn<bool>("removed");     // 削除 pressed last
    QTest::addColumn<QString>("result");
    QTest::newRow("empty text with red is the suffix alone") << QString() << QString() << 4 << false << u"《4《"_s;
    QTest::newRow("new text in black") << QString() << u"命日"_s << -1 << false << u"命日《0《"_s;
    QTest::newRow("untouched keeps the setting") << u"誕生日《4《"_s << QString() << -1 << false << u"誕生日《4《"_s;
    QTest::newRow("untouched, no setting stays none") << QString() << QString() << -1 << false << QString();
    QTest::newRow("colour only changed") << u"誕生日《4《"_s << QString() << 1 << false << u"誕生日《1《"_s;
    QTest::newRow("text cleared keeps the colour") << u"誕生日《4《"_s << u""_s << -1 << false << u"《4《"_s;
    // Black with no text gives a null entry, whereas a coloured one keeps its suffix alone, as in
    // the row above.
    QTest::newRow("text cleared in black is no setting") << u"誕生日《0《"_s << u""_s << -1 << false << QString();
    QTest::newRow("edited back to the loaded text is untouched")
        << u"誕生日《4《"_s << u"誕生日"_s << -1 << false << u"誕生日《4《"_s;
    QTest::newRow("delete") << u"誕生日《4《"_s << QString() << -1 << true << QString();
    QTest::newRow("delete after editing") << u"誕生日《4《"_s << u"命日"_s << 2 << true << QString();
    QTest::newRow("delete a black suffix-only entry") << u"《0《"_s << QString() << -1 << true << QString();
    QTest::newRow("hand-edited short entry kept") << u"ab"_s << QString() << -1 << false << u"ab"_s;
    QTest::newRow("hand-edited colour kept") << u"祭り《9《"_s << QString() << -1 << false << u"祭り《9《"_s;
    // "ab" has no suffix, so choosing index 4 appends 《4《 to the text as it stood.
    QTest::newRow("hand-edited entry given a colour") << u"ab"_s << QString() << 4 << false << u"ab《4《"_s;
    // 祭り《9《 opens with all of it as text; typing 祭り changes that text, so the entry is rebuilt
    // with the list's black: 祭り《0《.
    QTest::newRow("hand-edited entry retyped") << u"祭り《9《"_s << u"祭り"_s << -1 << false << u"祭り《0《"_s;
    QTest::newRow("hand-edited entry deleted") << u"ab"_s << QString() << -1 << true << QString();
}

void DaySettingDialogTest::closingGives()
{
    QFETCH(QString, entry);
    QFETCH(QString, typed);
    QFETCH(int, colourNumber);
    QFETCH(bool, removed);
    QFETCH(QString, result);
    DaySettingDialog dialog;
    dialog.load(entry, kDay);
    if (!typed.isNull()) {
        text(dialog)->selectAll();
        text(dialog)->del();
        type(text(dialog), typed);
    }
    if (colourNumber >= 0)
        colour(dialog)->setCurrentIndex(colourNumber);
    if (removed)
        QTest::mouseClick(deleteButton(dialog), Qt::LeftButton);
    QCOMPARE(dialog.result(), result);
}

void DaySettingDialogTest::textLimitKeepsLongerLoadedText()
{
    DaySettingDialog dialog;
    const QString longText = u"とても長い手で書き加えた日の設定のテキストです"_s;
    QVERIFY(longText.size() > DaySettingDialog::kMaxText);

    // Loading lets the box hold more than kMaxText characters, the unparsed 《9《 included, and
    // result() returns it unchanged.
    dialog.load(longText + u"《9《"_s, kDay);
    QCOMPARE(text(dialog)->text(), longText + u"《9《"_s);
    QCOMPARE(dialog.result(), longText + u"《9《"_s);

    // The next day gets the ordinary limit back.
    dialog.load(QString(), kDay);
    // Of the 25 letters typed only the first 20 stay, as the expected result below shows.
    QTest::keyClicks(text(dialog), u"abcdefghijklmnopqrstuvwxy"_s);
    QCOMPARE(dialog.result(), u"abcdefghijklmnopqrst《0《"_s);
}

void DaySettingDialogTest::commaSurvivesTheMonthFile()
{
    DaySettingDialog dialog;
    dialog.load(QString(), kDay);
    QTest::keyClicks(text(dialog), u"A,B"_s);
    type(text(dialog), u"，C"_s);
    colour(dialog)->setCurrentIndex(2);

    MonthTables written;
    written.dayMarkText[kDay.day()] = dialog.result();
    MonthTables read;
    // The round trip through toLines and fromLines must keep both the ASCII and the full-width
    // comma inside the day's entry, and colour index 2 must come back as 緑.
    QVERIFY(MonthFile::fromLines(MonthFile::toLines(written), read));

    dialog.load(read.dayMarkText[kDay.day()], kDay);
    QCOMPARE(text(dialog)->text(), u"A,B，C"_s);
    QCOMPARE(colour(dialog)->currentText(), u"緑"_s);
}

void DaySettingDialogTest::colourChoiceReturnsFocusToText()
{
    DaySettingDialog dialog;
    dialog.load(u"誕生日《0《"_s, kDay);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    colour(dialog)->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), colour(dialog));

    // From index 0, Down selects index 1 (青), and making the choice sends focus back to the text
    // box.
    QTest::keyClick(colour(dialog), Qt::Key_Down);
    QCOMPARE(colour(dialog)->currentText(), u"青"_s);
    QTRY_COMPARE(QApplication::focusWidget(), text(dialog));
}

void DaySettingDialogTest::enterInTextDeletesNothing()
{
    DaySettingDialog dialog;
    dialog.load(u"誕生日《4《"_s, kDay);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    text(dialog)->setFocus();
    // Return in the text box must neither press 削除 nor close the dialog, so the entry stays as
    // loaded.
    QTest::keyClick(text(dialog), Qt::Key_Return);
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.result(), u"誕生日《4《"_s);
}

// The rows close the modal dialog four ways; all but 削除 give back the edited text and colour,
// while 削除 gives a null entry.
void DaySettingDialogTest::execAppliesWhatItShows_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("result");
    QTest::newRow("close box") << u"close"_s << u"誕生日!《4《"_s;
    QTest::newRow("escape") << u"escape"_s << u"誕生日!《4《"_s;
    QTest::newRow("delete") << u"delete"_s << QString();
    // The end of the session closes the box: what was typed counts as if the user had closed it.
    QTest::newRow("end of session") << u"shutdown"_s << u"誕生日!《4《"_s;
}

void DaySettingDialogTest::execAppliesWhatItShows()
{
    QFETCH(QString, how);
    QFETCH(QString, result);
    QWidget owner;
    // The owner gets an icon so the dialog's icon can be compared with it by cache key at the end.
    owner.setWindowIcon(QIcon(QPixmap(16, 16)));
    owner.show();
    DaySettingDialog dialog(&owner);

    // Used twice, as the calendar does: the second opening starts from its own entry.
    for (const QString &entry : {u"誕生日《0《"_s, u"誕生日《2《"_s}) {
        bool ran = false;
        // The zero-delay timer fires inside the event loop that edit() runs, so the edits happen
        // while edit() is still waiting.
        QTimer::singleShot(0, &dialog, [&] {
            // A failing check leaves the lambda early; the wait must end all the same.
            const auto unblock = qScopeGuard([&] { dialog.hide(); });
            ran = true;
            QVERIFY(dialog.isVisible());
            // The second opening must start at colour 2, not at the 4 the first opening left
            // behind.
            QCOMPARE(colour(dialog)->currentIndex(), entry == u"誕生日《0《"_s ? 0 : 2);
            // end(false) moves the cursor to the end without selecting, so "!" is appended: 誕生日
            // becomes 誕生日!.
            text(dialog)->end(false);
            QTest::keyClicks(text(dialog), u"!"_s);
            colour(dialog)->setCurrentIndex(4);
            if (how == u"close")
                dialog.close();
            else if (how == u"escape")
                QTest::keyClick(text(dialog), Qt::Key_Escape);
            else if (how == u"shutdown")
                ShutdownRule::setPending();
            else
                QTest::mouseClick(deleteButton(dialog), Qt::LeftButton);
            QVERIFY(!dialog.isVisible());
        });
        // edit() returns once the dialog is hidden, giving back what it showed, e.g. 誕生日《0《 edited
        // to 誕生日!《4《.
        QCOMPARE(dialog.edit(entry, kDay), result);
        // Cleared after each opening so a pending shutdown cannot close the second opening, or
        // later tests, at once.
        ShutdownRule::clear();
        QVERIFY(ran);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.windowIcon().cacheKey(), owner.windowIcon().cacheKey());
    }
}

void DaySettingDialogTest::pasteKeepsTheFirstLine_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("shown");
    // The cursor sits after 記念, so only the first line 会議 goes in: 記念 + 会議 + 日.
    QTest::newRow("LF") << u"会議\n資料"_s << u"記念会議日"_s;
    // The CR before the break is dropped with the rest, so again only 会議 is pasted.
    QTest::newRow("CR LF") << u"会議\r\n資料\r\n"_s << u"記念会議日"_s;
    QTest::newRow("break first") << u"\n資料"_s << u"記念日"_s;
}

void DaySettingDialogTest::pasteKeepsTheFirstLine()
{
    QFETCH(QString, clipboard);
    QFETCH(QString, shown);
    DaySettingDialog dialog;
    dialog.load(u"記念日《1《"_s, kDay);
    dialog.show();
    QApplication::clipboard()->setText(clipboard);
    text(dialog)->setCursorPosition(2);
    QTest::keyClick(text(dialog), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(text(dialog)->text(), shown);
    QCOMPARE(dialog.result(), shown + u"《1《"_s);
}

void DaySettingDialogTest::handMadeBreakComesBackUntouched()
{
    // A file edited by hand may hold a break in a day setting; opening and closing must not cut it.
    DaySettingDialog dialog;
    // The box shows only 上, the first line, yet result() returns the whole entry because the text
    // was never changed.
    dialog.load(u"上\r\n下《2《"_s, kDay);
    QCOMPARE(text(dialog)->text(), u"上"_s);
    QCOMPARE(dialog.result(), u"上\r\n下《2《"_s);
}

QTEST_MAIN(DaySettingDialogTest)
#include "DaySettingDialogTest.moc"
