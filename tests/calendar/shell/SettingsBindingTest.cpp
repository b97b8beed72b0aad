/*
 * Checks SettingsBinding against tavo.ini in a temporary folder: an ini is written, loaded into
 * the values the window shows, saved back and read again. The start-at-login value must map 1, 0
 * and 2 to a box state and back to 1, 0 and 0. A save must change only the shown fields and keep
 * values that a panel not yet opened has read. The folder and the prompt double belong to the test
 * object and so are shared by every row and test; each writes tavo.ini first. No case may raise a
 * prompt.
 */
#include "calendar/shell/SettingsBinding.h"
#include "support/TestDoubles.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The settings files against what the calendar window shows of them.
class SettingsBindingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startAtLoginBox_data();
    void startAtLoginBox();
    void savingKeepsWhatAnUnopenedPanelRead();

private:
    QString ini() const { return m_dir.path() + u"/tavo.ini"_s; }

    QTemporaryDir m_dir;
    ScriptedPrompt m_prompt;
};

void SettingsBindingTest::startAtLoginBox_data()
{
    // The stored ini value, the box state it must show, and the value saving that state must write
    // back.
    QTest::addColumn<int>("stored");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<int>("savedBack");
    QTest::newRow("ticked") << 1 << true << 1;
    QTest::newRow("cleared") << 0 << false << 0;
    // A greyed box from another version shows empty, and is saved as what it shows.
    QTest::newRow("greyed") << 2 << false << 0;
}

void SettingsBindingTest::startAtLoginBox()
{
    QFETCH(int, stored);
    QFETCH(bool, ticked);
    QFETCH(int, savedBack);
    TavoSettings written;
    written.startAtLogin = stored;
    QVERIFY(SettingsFiles::writeTavoIni(ini(), written));

    // The settings folder and the data folder are both the temporary folder.
    SettingsBinding binding(m_prompt, u"tavo"_s);
    const ShownSettings shown = binding.load(m_dir.path(), m_dir.path());
    QCOMPARE(shown.startAtLogin, ticked);
    binding.save(shown, nullptr);
    TavoSettings read;
    QVERIFY(SettingsFiles::readTavoIni(ini(), read));
    QCOMPARE(read.startAtLogin, savedBack);
    QVERIFY(m_prompt.shown.isEmpty());
}

void SettingsBindingTest::savingKeepsWhatAnUnopenedPanelRead()
{
    TavoSettings written;
    // Beyond the shown weekStart, these are values read by the binding itself: printColourIndex is
    // reached through binding.settings().
    written.printColourIndex = 5;
    written.paperTopOffsets[2] = u"12"_s;
    written.weekStart = 3;
    QVERIFY(SettingsFiles::writeTavoIni(ini(), written));

    SettingsBinding binding(m_prompt, u"tavo"_s);
    ShownSettings shown = binding.load(m_dir.path(), m_dir.path());
    QCOMPARE(shown.weekStart, 3);
    QCOMPARE(binding.settings().printColourIndex, 5);
    shown.weekStart = 2;
    // diaryPaneOpen is changed too, so that a second shown field must reach the file.
    shown.diaryPaneOpen = false;
    binding.save(shown, nullptr);

    TavoSettings read;
    QVERIFY(SettingsFiles::readTavoIni(ini(), read));
    QCOMPARE(read.weekStart, 2);
    QVERIFY(!read.diaryPaneOpen);
    // These two were never changed through the shown settings, yet the save must keep them as
    // read.
    QCOMPARE(read.printColourIndex, 5);
    QCOMPARE(read.paperTopOffsets[2], u"12"_s);
}

QTEST_MAIN(SettingsBindingTest)
#include "SettingsBindingTest.moc"
