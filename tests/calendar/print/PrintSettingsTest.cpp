/*
 * Tests that the calendar's settings file, one value per line, sets the print panel's widgets when
 * the window starts and takes their changed values back when it closes. Each test first writes the
 * file, then opens the window through the fixture's start() and closes it. The second test checks
 * that a run which never opens the panel writes back the same file as a run that opens it.
 */
#include "calendar/print/PrintPanel.h"
#include "calendar/print/PrintPanelFixture.h"
#include "common/TextFile.h"
#include "support/NamedLookup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

using namespace Qt::StringLiterals;

using Op = RecordingCanvas::Op;

// The print panel's choices in the calendar's settings file, read at start and written at the end.
class PrintSettingsTest : public QObject, protected PrintPanelFixture
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test function, so each test starts from the fixture as resetFixture leaves
    // it.
    void init() { resetFixture(); }
    void settingsDriveThePanel();
    void unopenedPanelKeepsItsSettings();
};

void PrintSettingsTest::settingsDriveThePanel()
{
    QDir().mkpath(m_folders.config + u"/Mirelo"_s);
    const QString ini = m_folders.config + u"/Mirelo/tavo.ini"_s;
    // Seventeen values and then eight empty lines. Entries 9 to 16 alternate top and left offsets
    // for indexes 0 to 3, so TextT(0) reads 9, TextL(0) reads 10, TextL(1) reads 12, TextT(2)
    // reads 13 and TextL(3) reads 16.
    QStringList lines = {u"1"_s,   u" 1 "_s, u" 1 "_s, u" 2 "_s, u"-1 "_s, u" 6 "_s, u"0"_s, u"1"_s,   u" 1 "_s,
                         u"1.5"_s, u"-2"_s,  u"0"_s,   u"0"_s,   u"3"_s,   u"0"_s,   u"0"_s, u"-0.5"_s};
    for (int i = 0; i < 8; ++i)
        lines << QString();
    QVERIFY(TextFile::writeLines(ini, lines));

    auto w = start();
    QVERIFY(named<QAbstractButton>(*w, u"青"_s)->isChecked());
    QVERIFY(!child<QCheckBox>(*w, u"CheckstrData"_s)->isChecked());
    QCOMPARE(child<QLineEdit>(*w, u"TextT(0)"_s)->text(), u"1.5"_s);
    QCOMPARE(child<QLineEdit>(*w, u"TextL(0)"_s)->text(), u"-2"_s);
    QCOMPARE(child<QLineEdit>(*w, u"TextT(2)"_s)->text(), u"3"_s);
    QCOMPARE(child<QLineEdit>(*w, u"TextL(3)"_s)->text(), u"-0.5"_s);
    QCOMPARE(child<PrintPanel>(*w, u"PicturePrt"_s)->printOffsets().vertical, u"2"_s);
    QCOMPARE(child<QComboBox>(*w, u"Combo1"_s)->currentIndex(), 0);

    // These three changes alter entries 5, 6 and 12, and the checks after the close are made
    // against them.
    named<QAbstractButton>(*w, u"桃色"_s)->click();
    child<QCheckBox>(*w, u"CheckstrData"_s)->setChecked(true);
    // The typed text holds a decimal comma and a trailing unit, and entry 12 must come back as the
    // bare number with a point.
    child<QLineEdit>(*w, u"TextL(1)"_s)->setText(u"4,5mm"_s);
    // Closing the window is what writes the settings file back.
    w->close();

    const auto saved = TextFile::readLines(ini);
    QVERIFY(saved);
    // Entries 3 and 4 come back with their original spacing, while 5 and 6 now hold the values of
    // the clicked button and the checked box.
    QCOMPARE(saved->mid(3, 4), (QStringList{u" 2 "_s, u"-1 "_s, u" 1 "_s, u"1"_s}));
    QCOMPARE(saved->at(12), u"4.5"_s); // a decimal comma, as the printing reads it
    QCOMPARE(saved->at(16), u"-0.5"_s);
}

// The panel is made only when first opened; a run that never opens it writes its settings back as one that opened it
// and changed nothing.
void PrintSettingsTest::unopenedPanelKeepsItsSettings()
{
    QDir().mkpath(m_folders.config + u"/Mirelo"_s);
    const QString ini = m_folders.config + u"/Mirelo/tavo.ini"_s;
    const QStringList lines = {u"1"_s,   u" 1 "_s, u" 1 "_s, u" 7 "_s, u"2 "_s, u" 2 "_s, u"1"_s, u"1"_s,   u" 1 "_s,
                               u"1.5"_s, u"-2"_s,  u"0"_s,   u"0"_s,   u"3"_s,  u"0,5"_s, u"0"_s, u"-0.5"_s};
    // Indexed by the bool, so false holds the unopened run and true holds the opened one.
    QStringList saved[2];
    for (const bool open : {false, true}) {
        QVERIFY(TextFile::writeLines(ini, lines));
        auto w = start(QDate(2026, 12, 13), open);
        w->close();
        const auto written = TextFile::readLines(ini);
        QVERIFY(written);
        saved[open] = *written;
    }
    QCOMPARE(saved[false], saved[true]);
    // Neither run may have shown a prompt.
    QVERIFY(m_prompt.shown.isEmpty());
}

QTEST_MAIN(PrintSettingsTest)
#include "PrintSettingsTest.moc"
