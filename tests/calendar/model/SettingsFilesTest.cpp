/*
 * Tests how SettingsFiles reads and writes the two settings files: tavo.ini, one value per CR LF
 * line, and tavoub.ini, a count line followed by the palette words, both in CP932. init gives each
 * test a fresh temporary folder, and writeFile and readBytes put raw bytes into it and take them
 * back out. The readTavoIni rows start from before(), whose values all differ from the defaults,
 * so each expected value shows whether a line replaced a value or kept it. In both _data functions
 * a null byte array in the file column means no file is written at all, while an empty array means
 * an empty file.
 */
#include "calendar/model/SettingsFiles.h"
#include "common/Cp932.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

// Registering both types with the meta-type system lets them serve as QTest data columns and be
// fetched with QFETCH.
Q_DECLARE_METATYPE(TavoSettings)
Q_DECLARE_METATYPE(PaletteWords)

char *toString(const TavoSettings &s)
{
    // QTest finds this overload when a QCOMPARE on TavoSettings fails and prints the result; the
    // two-string arg call fills %5 and %6 together with the two print offsets.
    QStringList texts;
    texts << u"check1=%1 panes=%2%3%4 ichi=%5,%6 colour=%7 checkstr=%8 week=%9"_s.arg(s.startAtLogin)
                 .arg(int(s.schedulePaneOpen))
                 .arg(int(s.diaryPaneOpen))
                 .arg(int(s.subPaneOpen))
                 .arg(s.printOffsetVertical, s.printOffsetHorizontal)
                 .arg(s.printColourIndex)
                 .arg(s.printDayHeads)
                 .arg(s.weekStart);
    // Four papers, each with its own top and left offset text.
    for (int i = 0; i < 4; ++i)
        texts << u"T%1=%2 L%1=%3"_s.arg(i).arg(s.paperTopOffsets[i], s.paperLeftOffsets[i]);
    texts << u"koyomi=%1%2%3%4"_s.arg(int(s.koyomi.rokuyo))
                 .arg(int(s.koyomi.lunar))
                 .arg(int(s.koyomi.seasons))
                 .arg(int(s.koyomi.era));
    texts << u"extras=%1%2%3"_s.arg(int(s.extras.earlierYears))
                 .arg(int(s.extras.tomorrowNotice))
                 .arg(int(s.extras.eveningNotice));
    texts << u"feed=%1"_s.arg(int(s.feedOn));
    // QTest::toString hands back a newly allocated C string, which the test framework frees after
    // printing it.
    return QTest::toString(texts.join(u' '));
}

namespace {

// What the controls hold when LoadSettings runs in these tests: unlike the defaults in every value a file can
// change, so a value that was wrongly kept or wrongly replaced shows.
TavoSettings before()
{
    TavoSettings s;
    s.startAtLogin = 0;
    s.printOffsetVertical = u"7"_s;
    s.printOffsetHorizontal = u"8"_s;
    s.printColourIndex = 5;
    s.printDayHeads = 0;
    s.weekStart = 3;
    s.paperTopOffsets = {u"11"_s, u"12"_s, u"13"_s, u"14"_s};
    s.paperLeftOffsets = {u"21"_s, u"22"_s, u"23"_s, u"24"_s};
    s.koyomi = {.rokuyo = false, .lunar = true, .seasons = true, .era = false};
    s.extras = {.earlierYears = false, .tomorrowNotice = true, .eveningNotice = false};
    s.feedOn = false;
    return s;
}

// Builds the expected result of a row as before() plus only the values that row's file should
// replace.
TavoSettings changed(const std::function<void(TavoSettings &)> &change)
{
    TavoSettings s = before();
    change(s);
    return s;
}

// Every line gets CR LF, the last one too, so the byte count is the sum of the lines plus two per
// line.
QByteArray crlf(const QList<QByteArray> &lines)
{
    QByteArray bytes;
    for (const QByteArray &line : lines)
        bytes += line + "\r\n";
    return bytes;
}

// Encodes each line to CP932 separately before adding CR LF, so the palette's Japanese words land
// on disk as the program would write them.
QByteArray crlf(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += Cp932::encode(line) + "\r\n";
    return bytes;
}

// A complete file as the program writes it with every value at the test's own choice.
QList<QByteArray> fullIni()
{
    // Line by line: 1 start at login, 2 schedule pane, 3 diary pane, 4 and 5 vertical and
    // horizontal print offset, 6 colour index, 7 day heads, 8 week start, 9 sub pane, 10 to 17 top
    // and left offset pairs for the four papers, 18 to 21 the old calendar, 22 to 24 the extras,
    // 25 the feed. The empty tail leaves those last values unchanged.
    return {"1", " 0 ", " 1 ", " 12.5 ", "-3 ", " 8 ", "1", "2", " 1 ", "5", "-1.5", "0", "0",
            "3", "4",   "0",   ".5",     "",    "",    "",  "",  "",    "",  "",     ""};
}

// Takes the list by value and counts lines from 1, so the line numbers match the mapping in
// fullIni.
QList<QByteArray> withLine(QList<QByteArray> lines, int lineNumber, const QByteArray &text)
{
    lines[lineNumber - 1] = text;
    return lines;
}

} // namespace

class SettingsFilesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void firstStartWritesTheDefaults();
    void settingsSurviveWritingAndReading();
    void readTavoIni_data();
    void readTavoIni();
    void textBoxesAreSavedAsTheirLeadingNumber();
    void readPalette_data();
    void readPalette();
    void paletteWithCommasSurvivesWritingAndReading();
    void unwritableFileIsReported();

private:
    QString writeFile(const QString &name, const QByteArray &bytes);
    QByteArray readBytes(const QString &path);

    // Held by pointer so that init can replace it; the replaced folder is removed along with its
    // files.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void SettingsFilesTest::init()
{
    // Runs before each test, so no test sees files that another test left behind.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// If opening the file fails, the path is still returned, and the read that follows then finds no
// file.
QString SettingsFilesTest::writeFile(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir->filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

QByteArray SettingsFilesTest::readBytes(const QString &path)
{
    QFile file(path);
    // An empty array here stands both for a missing file and for an unreadable one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void SettingsFilesTest::firstStartWritesTheDefaults()
{
    // Neither file exists yet, so both reads leave the defaults in place, and the writes then show
    // exactly what a first start puts on disk.
    const QString ini = m_dir->filePath(u"tavo.ini"_s);
    const QString palette = m_dir->filePath(u"tavoub.ini"_s);
    TavoSettings settings;
    PaletteWords words = SettingsFiles::defaultPaletteWords();
    SettingsFiles::readTavoIni(ini, settings);
    SettingsFiles::readPalette(palette, words);
    QVERIFY(SettingsFiles::writeTavoIni(ini, settings));
    QVERIFY(SettingsFiles::writePalette(palette, words));

    QCOMPARE(readBytes(ini), QByteArray("1\r\n 1 \r\n 1 \r\n 0 \r\n 0 \r\n 3 \r\n1\r\n1\r\n 1 \r\n"
                                        "0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n"
                                        "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n"));

    QStringList expected = {
        u"63"_s,         u"☆"_s,          u"午前"_s,     u"午後"_s,     u"１：００"_s, u"２：００"_s, u"３：００"_s,
        u"４：００"_s,   u"５：００"_s,   u"６：００"_s, u"７：００"_s, u"８：００"_s, u"９：００"_s, u"１０：００"_s,
        u"１１：００"_s, u"１２：００"_s, u"から"_s,     u"電話"_s,     u"携帯"_s,     u"FAX"_s,      u"住所"_s,
        u"〆切"_s,       u"資料"_s,       u"銀行"_s,     u"工事"_s,     u"会議"_s,     u"商談"_s,     u"営業"_s,
        u"講習"_s,       u"講義"_s,       u"出張"_s,     u"準備"_s,     u"用意"_s};
    for (int i = 32; i < 48; ++i)
        expected << QString();
    expected << u"レポート"_s << u"打ち合わせ"_s << u"ミーティング"_s << u"待ち合わせ"_s << u"イベント"_s
             << u"メンテナンス"_s;
    for (int i = 54; i < 64 + 20; ++i)
        expected << QString();
    // 1 count line + 64 words + 20 further empty lines. Words 32 to 47 and 54 to 63 are empty, and
    // the six katakana words are words 48 to 53.
    QCOMPARE(expected.size(), 85);
    const QByteArray bytes = readBytes(palette);
    QCOMPARE(bytes, crlf(expected));
    // CP932 on disk: "☆" is 81 99 and the full-width "１" of "１：００" is 82 50.
    QVERIFY(bytes.startsWith("63\r\n\x81\x99\r\n"));
    QVERIFY(bytes.contains("\r\n\x82\x50\x81\x46\x82\x4f\x82\x4f\r\n"));
}

void SettingsFilesTest::settingsSurviveWritingAndReading()
{
    // Every value differs from the default, so a value that is not written or not read back shows
    // up in the compare.
    TavoSettings saved;
    saved.startAtLogin = 2;
    saved.schedulePaneOpen = false;
    saved.diaryPaneOpen = true;
    saved.subPaneOpen = false;
    saved.printOffsetVertical = u"-2.5"_s;
    saved.printOffsetHorizontal = u"0.5"_s;
    saved.printColourIndex = 8;
    saved.printDayHeads = 0;
    saved.weekStart = 2;
    saved.paperTopOffsets = {u"1"_s, u"-3"_s, u"12.25"_s, u"0"_s};
    saved.paperLeftOffsets = {u"4"_s, u"0.75"_s, u"-0.5"_s, u"100"_s};
    saved.koyomi = {.rokuyo = true, .lunar = false, .seasons = true, .era = true};
    saved.extras = {.earlierYears = true, .tomorrowNotice = false, .eveningNotice = true};
    saved.feedOn = false;
    const QString path = m_dir->filePath(u"tavo.ini"_s);
    QVERIFY(SettingsFiles::writeTavoIni(path, saved));

    TavoSettings loaded;
    SettingsFiles::readTavoIni(path, loaded);
    QCOMPARE(loaded, saved);

    // The other pane state too, since only a 0 closes a pane.
    saved.schedulePaneOpen = true;
    saved.diaryPaneOpen = false;
    saved.subPaneOpen = true;
    QVERIFY(SettingsFiles::writeTavoIni(path, saved));
    // Reset to the defaults so that nothing from the first read carries into the second.
    loaded = TavoSettings();
    SettingsFiles::readTavoIni(path, loaded);
    QCOMPARE(loaded, saved);
}

void SettingsFilesTest::readTavoIni_data()
{
    QTest::addColumn<QByteArray>("file"); // a null array: no file
    QTest::addColumn<TavoSettings>("expected");

    const QList<QByteArray> full = fullIni();
    const TavoSettings fromFull = changed([](TavoSettings &s) {
        s.startAtLogin = 1;
        s.schedulePaneOpen = false;
        s.printOffsetVertical = u"12.5"_s;
        s.printOffsetHorizontal = u"-3"_s;
        s.printColourIndex = 8;
        s.printDayHeads = 1;
        s.weekStart = 2;
        s.paperTopOffsets = {u"5"_s, u"0"_s, u"3"_s, u"0"_s};
        s.paperLeftOffsets = {u"-1.5"_s, u"0"_s, u"4"_s, u"0.5"_s};
    });
    const auto fromFullWith = [&](const std::function<void(TavoSettings &)> &change) {
        TavoSettings s = fromFull;
        change(s);
        return s;
    };

    // Both a missing file and an empty one leave every value as the controls held it.
    QTest::newRow("no file") << QByteArray() << before();
    QTest::newRow("empty file") << QByteArray("") << before();
    QTest::newRow("every line") << crlf(full) << fromFull;
    // Only CR LF and CR end a line, as in the Windows version: a file with LF line ends is one long first line.
    QTest::newRow("LF line ends") << full.mid(0, 17).join('\n') << changed([](TavoSettings &s) { s.startAtLogin = 1; });
    QTest::newRow("ends after line 5") << crlf(full.mid(0, 5)) << changed([](TavoSettings &s) {
        s.startAtLogin = 1;
        s.schedulePaneOpen = false;
        s.printOffsetVertical = u"12.5"_s;
        s.printOffsetHorizontal = u"-3"_s;
    });
    QTest::newRow("ends inside the offsets") << crlf(full.mid(0, 12)) << fromFullWith([](TavoSettings &s) {
        s.paperTopOffsets = {u"5"_s, u"0"_s, u"13"_s, u"14"_s};
        s.paperLeftOffsets = {u"-1.5"_s, u"22"_s, u"23"_s, u"24"_s};
    });

    // Fields: the text up to a comma, spaces and quotes around it dropped; the number leads the text.
    QTest::newRow("quoted fields and trailing fields")
        << crlf(withLine(withLine(full, 1, "\"0\",1"), 8, "  7 , 1")) << fromFullWith([](TavoSettings &s) {
               s.startAtLogin = 0;
               s.weekStart = 7;
           });
    QTest::newRow("text after the number")
        << crlf(withLine(withLine(full, 8, "6th day"), 4, " 5mm ")) << fromFullWith([](TavoSettings &s) {
               s.weekStart = 6;
               s.printOffsetVertical = u"5"_s;
           });
    QTest::newRow("no number reads as 0")
        << crlf(withLine(withLine(withLine(full, 4, "abc"), 3, "open"), 10, "mm")) << fromFullWith([](TavoSettings &s) {
               s.printOffsetVertical = u"0"_s;
               s.diaryPaneOpen = false;
               s.paperTopOffsets[0] = u"0"_s;
           });
    // Offsets are whole lines: a comma does not end them, and they are not rounded.
    QTest::newRow("offset lines are whole lines")
        << crlf(withLine(withLine(full, 10, " 2.5,9"), 11, "\"7\"")) << fromFullWith([](TavoSettings &s) {
               s.paperTopOffsets[0] = u"2.5"_s;
               s.paperLeftOffsets[0] = u"0"_s;
           });
    // A decimal comma written by hand reads as the offset box reads it.
    QTest::newRow("decimal comma in the offsets")
        << crlf(withLine(withLine(withLine(withLine(full, 4, "1,5"), 5, "\"-0,5\""), 10, "2,25"), 11, " 1,5mm"))
        << fromFullWith([](TavoSettings &s) {
               s.printOffsetVertical = u"1.5"_s;
               s.printOffsetHorizontal = u"-0.5"_s;
               s.paperTopOffsets[0] = u"2.25"_s;
               s.paperLeftOffsets[0] = u"1.5"_s;
           });
    QTest::newRow("halves round to even")
        << crlf(withLine(withLine(full, 6, " 2.5 "), 8, "3.5")) << fromFullWith([](TavoSettings &s) {
               s.printColourIndex = 2;
               s.weekStart = 4;
           });
    QTest::newRow("pane closes only on 0")
        << crlf(withLine(withLine(withLine(full, 2, " 2 "), 3, " 0.4 "), 9, "")) << fromFullWith([](TavoSettings &s) {
               s.schedulePaneOpen = true;
               s.diaryPaneOpen = false;
               s.subPaneOpen = false;
           });

    // Values a control cannot take keep what it held.
    QTest::newRow("check state 2 is taken")
        << crlf(withLine(withLine(full, 1, "2"), 7, "1.5")) << fromFullWith([](TavoSettings &s) {
               s.startAtLogin = 2;
               s.printDayHeads = 2;
           });
    QTest::newRow("check states outside 0 to 2")
        << crlf(withLine(withLine(full, 1, "3"), 7, "-1")) << fromFullWith([](TavoSettings &s) {
               s.startAtLogin = before().startAtLogin;
               s.printDayHeads = before().printDayHeads;
           });
    // Index 9 lies above the range that index 0 in the row below shows to be taken, so the old
    // colour stays.
    QTest::newRow("colour index 9") << crlf(withLine(full, 6, " 9 ")) << fromFullWith([](TavoSettings &s) {
        s.printColourIndex = before().printColourIndex;
    });
    QTest::newRow("colour index -1") << crlf(withLine(full, 6, "-1 ")) << fromFullWith([](TavoSettings &s) {
        s.printColourIndex = before().printColourIndex;
    });
    QTest::newRow("colour index 0") << crlf(withLine(full, 6, " 0 "))
                                    << fromFullWith([](TavoSettings &s) { s.printColourIndex = 0; });
    QTest::newRow("empty lines 7 and 8") << crlf(withLine(withLine(full, 7, ""), 8, ""))
                                         << fromFullWith([](TavoSettings &s) {
                                                s.printDayHeads = before().printDayHeads;
                                                s.weekStart = before().weekStart;
                                            });
    QTest::newRow("blank and quoted empty lines 7 and 8")
        << crlf(withLine(withLine(full, 7, "   "), 8, "\"\",5")) << fromFullWith([](TavoSettings &s) {
               s.printDayHeads = before().printDayHeads;
               s.weekStart = before().weekStart;
           });
    // Both 8 and 0 wrap to week start 1.
    QTest::newRow("week start 8 means Sunday")
        << crlf(withLine(full, 8, "8")) << fromFullWith([](TavoSettings &s) { s.weekStart = 1; });
    QTest::newRow("week start 0 means Sunday")
        << crlf(withLine(full, 8, "0")) << fromFullWith([](TavoSettings &s) { s.weekStart = 1; });

    // The old calendar's lines: 1 shows, 0 hides, an empty line (the Windows version's) leaves it as it was.
    QTest::newRow("old calendar lines") << crlf(withLine(withLine(withLine(full, 18, "1"), 20, "0"), 21, " 1 "))
                                        << fromFullWith([](TavoSettings &s) {
                                               s.koyomi = {
                                                   .rokuyo = true, .lunar = true, .seasons = false, .era = true};
                                           });
    QTest::newRow("extras' lines") << crlf(withLine(withLine(withLine(full, 22, "1"), 23, "0"), 24, "1"))
                                   << fromFullWith([](TavoSettings &s) {
                                          s.extras = {
                                              .earlierYears = true, .tomorrowNotice = false, .eveningNotice = true};
                                      });
    // The feed's line: a number other than 0 turns it on; an empty line (older versions') leaves it as it was.
    QTest::newRow("feed line on") << crlf(withLine(full, 25, "1"))
                                  << fromFullWith([](TavoSettings &s) { s.feedOn = true; });
    QTest::newRow("file ends before the old calendar's lines") << crlf(full.mid(0, 17)) << fromFull;
}

void SettingsFilesTest::readTavoIni()
{
    QFETCH(QByteArray, file);
    QFETCH(TavoSettings, expected);
    // For a null array the path names a file that does not exist in the fresh folder.
    const QString path = file.isNull() ? m_dir->filePath(u"tavo.ini"_s) : writeFile(u"tavo.ini"_s, file);
    TavoSettings settings = before();
    SettingsFiles::readTavoIni(path, settings);
    QCOMPARE(settings, expected);
}

void SettingsFilesTest::textBoxesAreSavedAsTheirLeadingNumber()
{
    // Each text box holds text that is not a plain number, so the file shows what the write keeps
    // of it.
    TavoSettings settings;
    settings.printOffsetVertical = u"5mm"_s;
    settings.printOffsetHorizontal = u"-0.5 cm"_s;
    settings.paperTopOffsets = {u"2.5"_s, u"abc"_s, u""_s, u" 7 "_s};
    settings.paperLeftOffsets = {u"-3"_s, u"1,5"_s, u"3.25cm"_s, u"+4"_s};
    const QString path = m_dir->filePath(u"tavo.ini"_s);
    QVERIFY(SettingsFiles::writeTavoIni(path, settings));
    // Splitting on LF leaves the CR at the end of each line, which the expected values include.
    const QList<QByteArray> lines = readBytes(path).split('\n');
    QCOMPARE(lines.value(3), QByteArray(" 5 \r"));
    QCOMPARE(lines.value(4), QByteArray("-.5 \r"));
    const QList<QByteArray> offsets = lines.mid(9, 8);
    // A decimal comma is a point, as when the offset prints.
    QCOMPARE(offsets, (QList<QByteArray>{"2.5\r", "-3\r", "0\r", "1.5\r", "0\r", "3.25\r", "7\r", "4\r"}));
}

void SettingsFilesTest::readPalette_data()
{
    QTest::addColumn<QByteArray>("file"); // a null array: no file
    QTest::addColumn<PaletteWords>("expected");

    const PaletteWords defaults = SettingsFiles::defaultPaletteWords();
    QStringList captions;
    PaletteWords numbered;
    // Word i is "語i", so a compare failure shows which index came from the file.
    for (int i = 0; i < 64; ++i) {
        captions << u"語%1"_s.arg(i);
        numbered[i] = captions.last();
    }
    // The first argument becomes the count line, followed by the first captionCount numbered
    // words.
    const auto file = [&](const QString &first, qsizetype captionCount) {
        return crlf(QStringList{first} + captions.mid(0, captionCount));
    };
    // Words 0 to count-1 come from the file and the rest keep the defaults.
    const auto firstReplaced = [&](int count) {
        PaletteWords words = defaults;
        for (int i = 0; i < count; ++i)
            words[i] = numbered[i];
        return words;
    };

    QTest::newRow("no file") << QByteArray() << defaults;
    QTest::newRow("empty file") << QByteArray("") << defaults;
    // The count 63 is the last index read, so all 64 words are taken and the two extra lines are
    // ignored.
    QTest::newRow("all 64") << file(u"63"_s, 64) + "\r\n\r\n" << numbered;
    // 10 gives 11 words and 0 gives one word.
    QTest::newRow("first line 10") << file(u"10"_s, 64) << firstReplaced(11);
    QTest::newRow("first line 0") << file(u"0"_s, 64) << firstReplaced(1);
    // The file runs out after five words, so words 5 to 63 keep the defaults.
    QTest::newRow("fewer captions than announced") << file(u"63"_s, 5) << firstReplaced(5);
    // A count line that is not a number, is empty, is negative or is above 63 makes all 64 words
    // read. In the last of these rows the two lines after word 63 are ignored.
    QTest::newRow("first line not a number") << file(u"sixty"_s, 64) << numbered;
    QTest::newRow("first line empty") << file(QString(), 64) << numbered;
    QTest::newRow("first line negative") << file(u"-1"_s, 64) << numbered;
    QTest::newRow("first line above 63") << file(u"70"_s, 64) + crlf(QStringList{u"a"_s, u"b"_s}) << numbered;
    // The count line is read as a field: the quotes and spaces drop and the ",9" is ignored, which
    // gives 2 and so three words.
    QTest::newRow("first line quoted with a second field") << file(u"\" 2 \",9"_s, 64) << firstReplaced(3);

    // On disk "#$%&" stands for a comma and "##$$%%&&" for a full-width comma. Quotes and spaces
    // inside a word are kept as they are.
    PaletteWords escaped = defaults;
    escaped[0] = u"a,b，c"_s;
    escaped[1] = u",，,"_s;
    escaped[2] = u"\"引用\", 1"_s;
    QTest::newRow("stored commas") << crlf(QStringList{u"2"_s, u"a#$%&b##$$%%&&c"_s, u"#$%&##$$%%&&#$%&"_s,
                                                       u"\"引用\"#$%& 1"_s})
                                   << escaped;
}

void SettingsFilesTest::readPalette()
{
    QFETCH(QByteArray, file);
    QFETCH(PaletteWords, expected);
    const QString path = file.isNull() ? m_dir->filePath(u"tavoub.ini"_s) : writeFile(u"tavoub.ini"_s, file);
    // Starts from the defaults so that words the file does not reach can be checked as unchanged.
    PaletteWords words = SettingsFiles::defaultPaletteWords();
    SettingsFiles::readPalette(path, words);
    for (int i = 0; i < 64; ++i)
        QVERIFY2(words[i] == expected[i], qPrintable(u"%1: %2 instead of %3"_s.arg(i).arg(words[i], expected[i])));
}

void SettingsFilesTest::paletteWithCommasSurvivesWritingAndReading()
{
    PaletteWords saved;
    saved[0] = u"1,000円"_s;
    saved[1] = u"東京，大阪"_s;
    saved[2] = u",，"_s;
    saved[5] = u" 前後に空白 "_s;
    saved[40] = u"\"引用\""_s;
    saved[63] = u"絵文字😀"_s;
    const QString path = m_dir->filePath(u"tavoub.ini"_s);
    QVERIFY(SettingsFiles::writePalette(path, saved));

    const QList<QByteArray> lines = readBytes(path).split('\n');
    QCOMPARE(lines.size(), 85 + 1); // the last CR LF leaves an empty tail
    QCOMPARE(lines[1], QByteArray("1#$%&000\x89\x7e\r"));
    // Word 2 ",，" becomes the two escapes in the same order.
    QCOMPARE(lines[3], QByteArray("#$%&##$$%%&&\r"));

    PaletteWords loaded = SettingsFiles::defaultPaletteWords();
    SettingsFiles::readPalette(path, loaded);
    for (int i = 0; i < 64; ++i)
        QCOMPARE(loaded[i], saved[i]);
}

void SettingsFilesTest::unwritableFileIsReported()
{
    // The "missing" folder is never created, so the write must fail, and the error text must name
    // the file.
    const QString path = m_dir->filePath(u"missing/tavo.ini"_s);
    QString error;
    QVERIFY(!SettingsFiles::writeTavoIni(path, TavoSettings(), &error));
    QVERIFY(error.contains(u"tavo.ini"_s));
    error.clear();
    QVERIFY(!SettingsFiles::writePalette(m_dir->filePath(u"missing/tavoub.ini"_s), PaletteWords(), &error));
    QVERIFY(error.contains(u"tavoub.ini"_s));
}

// Runs without a GUI application object, which is all that file tests need.
QTEST_GUILESS_MAIN(SettingsFilesTest)
#include "SettingsFilesTest.moc"
