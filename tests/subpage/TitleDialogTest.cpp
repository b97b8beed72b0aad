/*
 * Tests TitleDialog, which edits a sub-page name of the form year年month月day日_hour時minute分_title
 * through five lists and a title field. The helpers in the anonymous namespace look up the lists,
 * field and buttons by their names, read list entries, and pick entries as "list=text" steps.
 * createPages makes empty files in a temporary folder that is passed to the dialog as the sub-page
 * folder, so OK can meet names that are already taken. The data-driven tests cover the list
 * contents, how a name is spread over the lists, how the day list follows the month and year, what
 * OK accepts or refuses with which warning, the ways of closing, and pasting. ScriptedPrompt
 * records the boxes instead of showing them and is reset in init.
 */
#include "subpage/TitleDialog.h"
#include "support/ChildLookup.h"
#include "support/NamedLookup.h"
#include "support/TestDoubles.h"

#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The warning OK gives when the resulting name already exists in the folder.
const QString kExistsMessage = u"すでに同じ日に同じタイトルのサブページが存在します\n他のタイトルに変更して下さい"_s;
// The warning OK gives when the resulting name has too many bytes.
const QString kTooLongMessage = u"タイトルが長すぎます\n短いタイトルに変更して下さい"_s;

// Index 0 to 4 means year, month, day, hour and minute, which is the order the steps and
// TitleDialog's Year to Minute constants use.
QComboBox *list(const TitleDialog &dialog, int index)
{
    // Each list is called by the unit beside it.
    const QString units[] = {u"年"_s, u"月"_s, u"日"_s, u"時"_s, u"分"_s};
    return named<QComboBox>(dialog, units[index]);
}

QLineEdit *title(const TitleDialog &dialog)
{
    return named<QLineEdit>(dialog, u"タイトル"_s);
}

// Index 0 is OK; any other index is キャンセル.
QPushButton *button(const TitleDialog &dialog, int index)
{
    return named<QPushButton>(dialog, index == 0 ? u"OK"_s : u"キャンセル"_s);
}

// Every entry of the list, not only the current one, so whole lists can be compared.
QStringList entries(const QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts.append(combo->itemText(i));
    return texts;
}

// What the five lists and the title field show.
QStringList shown(const TitleDialog &dialog)
{
    QStringList texts;
    // The five current list texts followed by the title, in the order of the "shown" column of
    // loadsFromName.
    for (int i = 0; i < TitleDialog::ListCount; ++i)
        texts.append(list(dialog, i)->currentText());
    texts.append(title(dialog)->text());
    return texts;
}

// Picks entries as the user would, "list=text" each, e.g. "1=02" for February.
void pick(const TitleDialog &dialog, const QStringList &steps)
{
    for (const QString &step : steps) {
        // The text before "=" picks the list and the text after it picks the entry; for example,
        // "0=2027" selects 2027 in the year list. When the entry is missing, QVERIFY2 fails the
        // test with the step and leaves pick.
        QComboBox *combo = list(dialog, step.section(u'=', 0, 0).toInt());
        const int index = combo->findText(step.section(u'=', 1));
        QVERIFY2(index >= 0, qPrintable(step));
        combo->setCurrentIndex(index);
    }
}

} // namespace

class TitleDialogTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void listEntries();
    void loadsFromName_data();
    void loadsFromName();
    void dayList_data();
    void dayList();
    void ok_data();
    void ok();
    void closing_data();
    void closing();
    void pasteKeepsTheFirstLine();

private:
    void createPages(const QStringList &names);

    std::unique_ptr<QTemporaryDir> m_dir;
    ScriptedPrompt m_prompt;
};

void TitleDialogTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // A fresh prompt, so boxes recorded by one test never count in the next.
    m_prompt = ScriptedPrompt();
}

void TitleDialogTest::createPages(const QStringList &names)
{
    for (const QString &name : names) {
        // Opening for writing creates an empty file; only its name matters to the clash checks in
        // ok.
        QFile file(m_dir->filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
}

void TitleDialogTest::listEntries()
{
    // Arguments: the current page name, the folder searched for clashes, and the prompt that
    // receives warnings.
    TitleDialog dialog(u"2026年05月03日_--時--分_旅行"_s, m_dir->path(), m_prompt);
    QCOMPARE(dialog.windowTitle(), u"タイトル変更"_s);

    const QStringList years = entries(list(dialog, TitleDialog::Year));
    // The years run from 2000 to 2100 inclusive, which makes 101 entries.
    QCOMPARE(years.size(), 101);
    QCOMPARE(years.first(), u"2000"_s);
    QCOMPARE(years.last(), u"2100"_s);
    QCOMPARE(entries(list(dialog, TitleDialog::Month)),
             (QStringList{u"01"_s, u"02"_s, u"03"_s, u"04"_s, u"05"_s, u"06"_s, u"07"_s, u"08"_s, u"09"_s, u"10"_s,
                          u"11"_s, u"12"_s}));
    const QStringList hours = entries(list(dialog, TitleDialog::Hour));
    // "--" for no hour, followed by 00 to 23: 25 entries.
    QCOMPARE(hours.size(), 25);
    QCOMPARE(hours.mid(0, 3), (QStringList{u"--"_s, u"00"_s, u"01"_s}));
    QCOMPARE(hours.last(), u"23"_s);
    const QStringList minutes = entries(list(dialog, TitleDialog::Minute));
    // "--" for no minute, followed by 00 to 59: 61 entries.
    QCOMPARE(minutes.size(), 61);
    QCOMPARE(minutes.mid(0, 3), (QStringList{u"--"_s, u"00"_s, u"01"_s}));
    QCOMPARE(minutes.last(), u"59"_s);
}

void TitleDialogTest::loadsFromName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("shown"); // year, month, day, hour, minute, title
    QTest::addColumn<int>("days");

    // days is the day-list length for the parsed year and month: 31 for May, 29 for February 2024,
    // 30 for June.
    QTest::newRow("no time") << u"2026年05月03日_--時--分_サブページ(1)"_s
                             << QStringList{u"2026"_s, u"05"_s, u"03"_s, u"--"_s, u"--"_s, u"サブページ(1)"_s} << 31;
    QTest::newRow("time") << u"2009年12月31日_23時59分_大晦日"_s
                          << QStringList{u"2009"_s, u"12"_s, u"31"_s, u"23"_s, u"59"_s, u"大晦日"_s} << 31;
    QTest::newRow("minute without hour") << u"2024年02月29日_--時30分_閏日"_s
                                         << QStringList{u"2024"_s, u"02"_s, u"29"_s, u"--"_s, u"30"_s, u"閏日"_s} << 29;
    QTest::newRow("empty title") << u"2026年06月30日_--時--分_"_s
                                 << QStringList{u"2026"_s, u"06"_s, u"30"_s, u"--"_s, u"--"_s, QString()} << 30;
    // Names the lists cannot show select their first entries.
    QTest::newRow("day past the month's end")
        << u"2026年02月31日_--時--分_x"_s << QStringList{u"2026"_s, u"02"_s, u"28"_s, u"--"_s, u"--"_s, u"x"_s} << 28;
    QTest::newRow("year before 2000") << u"1999年05月03日_10時--分_古い"_s
                                      << QStringList{u"2000"_s, u"05"_s, u"03"_s, u"10"_s, u"--"_s, u"古い"_s} << 31;
    // Month 13 falls back to 01, and hour 24 and minute 60 fall back to "--".
    QTest::newRow("month 13, hour 24, minute 60")
        << u"2026年13月03日_24時60分_x"_s << QStringList{u"2026"_s, u"01"_s, u"03"_s, u"--"_s, u"--"_s, u"x"_s} << 31;
    QTest::newRow("day not a number") << u"2026年04月ab日_--時--分_x"_s
                                      << QStringList{u"2026"_s, u"04"_s, u"01"_s, u"--"_s, u"--"_s, u"x"_s} << 30;
    // With no parts to read, every list stays on its first entry and the title is empty.
    QTest::newRow("name not in the form")
        << u"買い物メモ"_s << QStringList{u"2000"_s, u"01"_s, u"01"_s, u"--"_s, u"--"_s, QString()} << 31;
}

void TitleDialogTest::loadsFromName()
{
    QFETCH(QString, name);
    QFETCH(QStringList, shown);
    QFETCH(int, days);
    const TitleDialog dialog(name, m_dir->path(), m_prompt);
    QCOMPARE(::shown(dialog), shown);
    // The count shows that the day list was rebuilt for the parsed month and not left at a fixed
    // 31.
    QCOMPARE(list(dialog, TitleDialog::Day)->count(), days);
}

void TitleDialogTest::dayList_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("day");

    const QString jan31 = u"2024年01月31日_--時--分_x"_s;
    QTest::newRow("31 January to February of a leap year") << jan31 << QStringList{u"1=02"_s} << 29 << u"29"_s;
    // After February cuts the day to 29, March lists 31 days again but keeps 29 instead of going
    // back to 31.
    QTest::newRow("then back to March keeps 29") << jan31 << QStringList{u"1=02"_s, u"1=03"_s} << 31 << u"29"_s;
    QTest::newRow("February of a common year") << jan31 << QStringList{u"0=2023"_s, u"1=02"_s} << 28 << u"28"_s;
    QTest::newRow("2100 is no leap year") << jan31 << QStringList{u"0=2100"_s, u"1=02"_s} << 28 << u"28"_s;
    QTest::newRow("2000 is a leap year") << jan31 << QStringList{u"0=2000"_s, u"1=02"_s} << 29 << u"29"_s;
    // Moving to 2025 cuts the 29th to 28, and returning to 2024 leaves it on 28.
    QTest::newRow("leap day, year changed and back")
        << u"2024年02月29日_--時--分_x"_s << QStringList{u"0=2025"_s, u"0=2024"_s} << 29 << u"28"_s;
    // Day 15 fits in every month, so it survives the change to February and then the change of
    // year.
    QTest::newRow("day picked by hand is remembered")
        << u"2026年05月03日_--時--分_x"_s << QStringList{u"2=15"_s, u"1=02"_s, u"0=2027"_s} << 28 << u"15"_s;
    QTest::newRow("30 stays 30 in a longer month")
        << u"2026年04月30日_--時--分_x"_s << QStringList{u"1=05"_s} << 31 << u"30"_s;
    // The hour and minute lists leave the day list and its current day unchanged.
    QTest::newRow("time lists leave the days") << jan31 << QStringList{u"3=05"_s, u"4=45"_s} << 31 << u"31"_s;
}

void TitleDialogTest::dayList()
{
    QFETCH(QString, name);
    QFETCH(QStringList, steps);
    QFETCH(int, days);
    QFETCH(QString, day);
    const TitleDialog dialog(name, m_dir->path(), m_prompt);
    pick(dialog, steps);
    const QComboBox *dayList = list(dialog, TitleDialog::Day);
    QCOMPARE(dayList->count(), days);
    // The last entry equals the count, so the list runs from 1 to days without gaps.
    QCOMPARE(dayList->itemText(days - 1), u"%1"_s.arg(days));
    QCOMPARE(dayList->currentText(), day);
}

void TitleDialogTest::ok_data()
{
    QTest::addColumn<QStringList>("pages"); // already in the sub-page folder
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("typed");   // null: the title is left as it is
    QTest::addColumn<QString>("newName"); // empty: refused
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shownTitle");

    const QString own = u"2026年05月03日_--時--分_旅行"_s;
    // The page's own unchanged name exists as a file, so OK without changes is refused as taken.
    QTest::newRow("unchanged: the page's own file")
        << QStringList{own} << QStringList() << QString() << QString() << kExistsMessage << u"旅行"_s;
    QTest::newRow("same title, other time: free")
        << QStringList{own, u"2026年05月03日_09時00分_旅行"_s} << QStringList{u"3=10"_s} << QString()
        << u"2026年05月03日_10時--分_旅行"_s << QString() << u"旅行"_s;
    QTest::newRow("same title and time: taken")
        << QStringList{own, u"2026年05月03日_09時00分_旅行"_s} << QStringList{u"3=09"_s, u"4=00"_s} << QString()
        << QString() << kExistsMessage << u"旅行"_s;
    QTest::newRow("moved to another day") << QStringList{own} << QStringList{u"0=2027"_s, u"1=12"_s, u"2=24"_s}
                                          << QString() << u"2027年12月24日_--時--分_旅行"_s << QString() << u"旅行"_s;
    // A minute may be set while the hour stays "--".
    QTest::newRow("minute without hour") << QStringList{own} << QStringList{u"4=05"_s} << QString()
                                         << u"2026年05月03日_--時05分_旅行"_s << QString() << u"旅行"_s;
    QTest::newRow("empty title") << QStringList{own} << QStringList() << u""_s << u"2026年05月03日_--時--分_"_s
                                 << QString() << QString();
    // Traced: "Trip" becomes Ｔｒｉｐ, the half-width katakana becomes ガイド, each space becomes a
    // full-width space, and both ￥ and the backslash become □.
    QTest::newRow("half-width to full-width, yen to square")
        << QStringList{own} << QStringList() << u"Trip ｶﾞｲﾄﾞ ￥\\"_s
        << u"2026年05月03日_--時--分_Ｔｒｉｐ　ガイド　□□"_s << QString() << u"Ｔｒｉｐ　ガイド　□□"_s;
    // AB is converted to ＡＢ before the clash check, so it meets the existing page.
    QTest::newRow("taken once converted") << QStringList{own, u"2026年05月03日_--時--分_ＡＢ"_s} << QStringList()
                                          << u"AB"_s << QString() << kExistsMessage << u"ＡＢ"_s;
    // 29 bytes of date and time, then three bytes a character: 248 bytes. The album folder adds ".files" to the
    // name, and every file and folder of the page must fit 255 bytes.
    const QString longest(73, QChar(u'旅'));
    QTest::newRow("longest title") << QStringList{own} << QStringList() << longest
                                   << u"2026年05月03日_--時--分_"_s + longest << QString() << longest;
    // 74 characters are 29 + 74 × 3 = 251 bytes, which is too long; the field still shows the
    // rejected title.
    QTest::newRow("one character more") << QStringList{own} << QStringList() << longest + u"旅"_s << QString()
                                        << kTooLongMessage << longest + u"旅"_s;
    // 249 bytes as typed, but the letter becomes three bytes wide.
    QTest::newRow("too long once converted")
        << QStringList{own} << QStringList() << longest + u"a"_s << QString() << kTooLongMessage << longest + u"ａ"_s;
    // A high surrogate with no low half after it: the "a" is still widened to ａ, but the title is
    // refused as unreadable.
    const QString lone = u"a"_s + QChar(char16_t(0xD83D));
    QTest::newRow("lone surrogate") << QStringList{own} << QStringList() << lone << QString()
                                    << u"タイトルに文字として読めない部分があります\n他のタイトルに変更して下さい"_s
                                    << u"ａ"_s + QChar(char16_t(0xD83D));
    // A complete surrogate pair is accepted as typed, without conversion.
    QTest::newRow("emoji") << QStringList{own} << QStringList() << u"\U0001F600"_s
                           << u"2026年05月03日_--時--分_\U0001F600"_s << QString() << u"\U0001F600"_s;
    // Only the first line is kept, and it is converted to full-width.
    QTest::newRow("lines: the first is kept")
        << QStringList{own} << QStringList() << u"a\nb"_s << u"2026年05月03日_--時--分_ａ"_s << QString() << u"ａ"_s;
}

void TitleDialogTest::ok()
{
    QFETCH(QStringList, pages);
    QFETCH(QStringList, steps);
    QFETCH(QString, typed);
    QFETCH(QString, newName);
    QFETCH(QString, message);
    QFETCH(QString, shownTitle);
    createPages(pages);

    TitleDialog dialog(u"2026年05月03日_--時--分_旅行"_s, m_dir->path(), m_prompt);
    dialog.show();
    pick(dialog, steps);
    // A null typed value leaves the loaded title. An empty one clears it, which is the "empty
    // title" row.
    if (!typed.isNull()) {
        title(dialog)->selectAll();
        QTest::keyClick(title(dialog), Qt::Key_Delete);
        title(dialog)->insert(typed);
    }
    QTest::mouseClick(button(dialog, 0), Qt::LeftButton);

    // Even when OK is refused, the field shows the converted title.
    QCOMPARE(title(dialog)->text(), shownTitle);
    QCOMPARE(dialog.newName(), newName);
    // A refusal keeps the dialog open with result Rejected; an acceptance hides it.
    QCOMPARE(dialog.isVisible(), newName.isEmpty());
    QCOMPARE(dialog.result(), newName.isEmpty() ? QDialog::Rejected : QDialog::Accepted);
    if (message.isEmpty()) {
        QCOMPARE(m_prompt.shown.size(), 0);
        return;
    }
    QCOMPARE(m_prompt.shown.size(), 1);
    // Every refusal is a single warning with an OK button, titled like the dialog.
    const MessageBoxText &box = m_prompt.shown.first();
    QCOMPARE(box.text, message);
    QCOMPARE(box.title, u"タイトル変更"_s);
    QCOMPARE(box.icon, BoxIcon::Warning);
    QCOMPARE(box.buttons, BoxButtons::Ok);
}

void TitleDialogTest::closing_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("OK") << u"ok"_s << true;
    QTest::newRow("Enter in the title") << u"enter"_s << true;
    QTest::newRow("キャンセル") << u"cancel"_s << false;
    QTest::newRow("close box") << u"close"_s << false;
}

void TitleDialogTest::closing()
{
    QFETCH(QString, how);
    QFETCH(bool, accepted);
    TitleDialog dialog(u"2026年05月03日_--時--分_旅行"_s, m_dir->path(), m_prompt);
    dialog.show();
    // The keys, clicks and close below go to a window that is really shown.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // No pages exist in the folder, so the name with the title 山 is free, and OK or Enter accepts
    // it.
    title(dialog)->setText(u"山"_s);
    if (how == u"ok"_s)
        QTest::mouseClick(button(dialog, 0), Qt::LeftButton);
    else if (how == u"enter"_s)
        QTest::keyClick(title(dialog), Qt::Key_Return);
    else if (how == u"cancel"_s)
        QTest::mouseClick(button(dialog, 1), Qt::LeftButton);
    else
        dialog.close();

    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), accepted ? QDialog::Accepted : QDialog::Rejected);
    // Cancel and the close box leave newName empty.
    QCOMPARE(dialog.newName(), accepted ? u"2026年05月03日_--時--分_山"_s : QString());
    QCOMPARE(m_prompt.shown.size(), 0);
}

void TitleDialogTest::pasteKeepsTheFirstLine()
{
    TitleDialog dialog(u"2026年05月03日_--時--分_旅行"_s, m_dir->path(), m_prompt);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QLineEdit *field = title(dialog);
    field->selectAll();
    // The clipboard holds two lines. The paste keeps only "A", which OK then widens to Ａ.
    QGuiApplication::clipboard()->setText(u"A\nB"_s);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(field->text(), u"A"_s);
    QTest::mouseClick(button(dialog, 0), Qt::LeftButton);
    QCOMPARE(dialog.newName(), u"2026年05月03日_--時--分_Ａ"_s);
}

QTEST_MAIN(TitleDialogTest)
#include "TitleDialogTest.moc"
