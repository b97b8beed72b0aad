/*
 * Tests the line-based text files and the field helpers behind them. TextFile reads CP932 lines,
 * decoding references, and writes every line with CR LF. It replaces the old file only after a
 * complete save, and leaves no temporary file when the save succeeds or fails. One test fills a
 * SmallDisk to check that a failed save or copy keeps the old bytes. The rest check
 * LineEnds::firstLine, TextFields::firstField, leadingNumber, roundHalfEven and printedNumber.
 * init makes a fresh temporary folder for each test function, and path, writeBytes and readBytes
 * all work inside it.
 */
#include "common/TextFile.h"
#include "common/FileIo.h"
#include "common/LineEnds.h"
#include "common/TextFields.h"
#include "support/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <climits>
#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

class TextFileTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void readLines_data();
    void readLines();
    void readFailure_data();
    void readFailure();
    void writeLines_data();
    void writeLines();
    void writeReplacesOldFile();
    void writeFailureKeepsOldFile_data();
    void writeFailureKeepsOldFile();
    void longestNameCanBeSaved();
    void breaksInsideALineStayOnIt();
    void fullDiskKeepsOldFile();
    void firstLine_data();
    void firstLine();

    void firstField_data();
    void firstField();
    void leadingNumber_data();
    void leadingNumber();
    void roundHalfEven_data();
    void roundHalfEven();
    void printedNumber_data();
    void printedNumber();

private:
    // Joins a name to the current temporary folder, so it is only valid after init.
    QString path(const QString &name) const { return m_dir->filePath(name); }
    void writeBytes(const QString &name, const QByteArray &bytes) const;
    QByteArray readBytes(const QString &name) const;

    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {

// Reads a file by its full path, for files outside the temporary folder such as those on the small
// disk; a file that cannot be opened gives empty bytes.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

void TextFileTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// Writes bytes exactly as given, bypassing TextFile, so that a test controls the line ends and
// encoding of the input.
void TextFileTest::writeBytes(const QString &name, const QByteArray &bytes) const
{
    QFile file(path(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Returns empty bytes when the file cannot be opened, so a missing file reads the same as an empty
// one.
QByteArray TextFileTest::readBytes(const QString &name) const
{
    QFile file(path(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void TextFileTest::readLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("empty file") << QByteArray() << QStringList();
    QTest::newRow("CR LF") << "a\r\nb\r\n"_ba << QStringList{u"a"_s, u"b"_s};
    // A trailing lone CR ends the last line without adding an empty one.
    QTest::newRow("lone CR") << "a\rb\r"_ba << QStringList{u"a"_s, u"b"_s};
    // A lone LF belongs to its line, as the Windows version reads it: a field never moves to the next line.
    QTest::newRow("lone LF") << "a\nb\r\nc\n"_ba << QStringList{u"a\nb"_s, u"c\n"_s};
    QTest::newRow("no final terminator") << "a\r\nb"_ba << QStringList{u"a"_s, u"b"_s};
    // A lone CR LF is one empty line, whereas an empty file has none.
    QTest::newRow("only a terminator") << "\r\n"_ba << QStringList{QString()};
    QTest::newRow("empty lines kept") << "\r\n\r\na\r\n\r\n"_ba << QStringList{QString(), QString(), u"a"_s, QString()};
    // Trace: the first CR ends "a", the CR LF after it ends an empty line, the LF stays in "b\n"
    // until the CR ends it, and "c" ends at the end of the file.
    QTest::newRow("CR before CR LF, LF before CR")
        << "a\r\r\nb\n\rc"_ba << QStringList{u"a"_s, QString(), u"b\n"_s, u"c"_s};
    QTest::newRow("CP932 text") << "\x93\xFA\x8B\x4C\r\n\x95\x5C\r\n"_ba << QStringList{u"日記"_s, u"表"_s};
    // The incomplete pair becomes U+FFFD without taking the CR with it, so the line end still
    // splits the two lines.
    QTest::newRow("lead byte before the line end") << "\x81\r\nx"_ba << QStringList{u"\uFFFD"_s, u"x"_s};
    // Only the reference to a character CP932 lacks becomes a character; the one for an encodable
    // character stays as typed text.
    QTest::newRow("reference") << "&#128578;\r\n&#12354;\r\n"_ba << QStringList{u"🙂"_s, u"&#12354;"_s};
}

void TextFileTest::readLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    writeBytes(u"notes.txt"_s, bytes);
    QString error;
    const auto read = TextFile::readLines(path(u"notes.txt"_s), &error);
    QVERIFY2(read.has_value(), qPrintable(error));
    QCOMPARE(*read, lines);
}

void TextFileTest::readFailure_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("missing file") << u"missing.txt"_s;
    QTest::newRow("folder") << u"folder"_s;
}

void TextFileTest::readFailure()
{
    QFETCH(QString, name);
    // The folder is made in every row so that the "folder" row reads a real folder.
    QVERIFY(QDir(m_dir->path()).mkdir(u"folder"_s));
    QString error;
    QVERIFY(!TextFile::readLines(path(name), &error).has_value());
    // The message must name the path, whether the file is missing or is a folder.
    QVERIFY2(error.contains(path(name)), qPrintable(error));
}

void TextFileTest::writeLines_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("no lines") << QStringList() << QByteArray();
    // Every line, the last one included, ends with CR LF, so one empty line is two bytes, while no
    // lines is zero bytes.
    QTest::newRow("one empty line") << QStringList{QString()} << "\r\n"_ba;
    QTest::newRow("ascii") << QStringList{u"1"_s, u" 2.5 "_s, QString(), u"C:\\x"_s}
                           << "1\r\n 2.5 \r\n\r\nC:\\x\r\n"_ba;
    QTest::newRow("CP932 and references")
        << QStringList{u"日記"_s, u"表🙂"_s, u"〜"_s} << "\x93\xFA\x8B\x4C\r\n\x95\x5C&#128578;\r\n\x81\x60\r\n"_ba;
}

void TextFileTest::writeLines()
{
    QFETCH(QStringList, lines);
    QFETCH(QByteArray, bytes);
    QString error;
    QVERIFY2(TextFile::writeLines(path(u"notes.txt"_s), lines, &error), qPrintable(error));
    QCOMPARE(readBytes(u"notes.txt"_s), bytes);
}

void TextFileTest::writeReplacesOldFile()
{
    writeBytes(u"notes.txt"_s, "an older and longer content\r\n"_ba);
    QVERIFY(TextFile::writeLines(path(u"notes.txt"_s), {u"new"_s}));
    QCOMPARE(readBytes(u"notes.txt"_s), "new\r\n"_ba);
    // The listing shows that no temporary file from the save is left beside the target.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{u"notes.txt"_s});
}

// Running as root, permissions do not stop a write: each failure here comes from the file system itself.
void TextFileTest::writeFailureKeepsOldFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("folder does not exist") << u"missing/notes.txt"_s;
    QTest::newRow("parent is a regular file") << u"old.txt/notes.txt"_s;
    QTest::newRow("target is a folder") << u"folder"_s;
}

void TextFileTest::writeFailureKeepsOldFile()
{
    QFETCH(QString, name);
    const QByteArray old = "old content\r\n"_ba;
    writeBytes(u"old.txt"_s, old);
    // A file with a 255-character name also sits in the folder, and the failed save must leave it
    // untouched as well.
    writeBytes(QString(255, u'n'), old);
    QDir dir(m_dir->path());
    QVERIFY(dir.mkdir(u"folder"_s));
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    QString error;
    QVERIFY(!TextFile::writeLines(path(name), {u"new"_s}, &error));
    QVERIFY2(error.contains(path(name)), qPrintable(error));
    // A failed save adds nothing and removes nothing, so the listing must equal the one taken
    // before the save.
    QCOMPARE(dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), entries);
    QCOMPARE(readBytes(u"old.txt"_s), old);
    QCOMPARE(readBytes(QString(255, u'n')), old);
    QVERIFY(QFileInfo(path(u"folder"_s)).isDir());
}

void TextFileTest::longestNameCanBeSaved()
{
    // The temporary file of a save must fit beside a name of the longest length a file can have.
    const QString name(255, u'n');
    writeBytes(name, "old\r\n"_ba);
    QString error;
    QVERIFY2(TextFile::writeLines(path(name), {u"new"_s}, &error), qPrintable(error));
    QCOMPARE(readBytes(name), "new\r\n"_ba);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{name});
}

void TextFileTest::breaksInsideALineStayOnIt()
{
    // Whatever a caller hands in, a line of a line-based file never becomes two.
    const QStringList lines{u"a\nb"_s, u"c\r\nd"_s, u"e\rf\u2028g"_s, u"last"_s};
    QVERIFY(TextFile::writeLines(path(u"notes.txt"_s), lines));
    // Each break inside a line, CR LF included, becomes a single space, and U+2028 is replaced
    // too.
    QCOMPARE(readBytes(u"notes.txt"_s), "a b\r\nc d\r\ne f g\r\nlast\r\n"_ba);
}

void TextFileTest::fullDiskKeepsOldFile()
{
    SmallDisk disk;
    // The test needs a small file system that can be filled; without one it is skipped, reporting
    // the reason SmallDisk gives.
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.whyNot()));
    const QString file = disk.path() + u"/202612"_s;
    const QString backup = disk.path() + u"/backup"_s;
    const QByteArray old = QByteArray("old note\r\n").repeated(100);
    QVERIFY(FileIo::writeAll(file, old));
    QVERIFY(FileIo::writeAll(backup, "older backup\r\n"_ba));
    // The disk is filled only after the file and its backup are written, so they hold their full
    // contents.
    disk.fill();

    QString error;
    // 2000 lines take more room than the old content, so the save cannot fit in the space the old
    // file frees.
    QVERIFY(!TextFile::writeLines(file, QStringList(2000, u"a longer note than before"_s), &error));
    // The error must name the file and give the disk-full reason.
    QVERIFY2(error.contains(file) && error.contains(u"ディスクの空き容量が足りません"_s), qPrintable(error));
    QCOMPARE(bytesOf(file), old);

    // A backup is only replaced by a complete copy.
    error.clear();
    QVERIFY(!FileIo::copy(file, backup, &error));
    QVERIFY2(error.contains(backup), qPrintable(error));
    QCOMPARE(bytesOf(backup), "older backup\r\n"_ba);

    // Nothing half-written is left behind.
    QCOMPARE(QDir(disk.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{u".filler"_s, u"202612"_s, u"backup"_s}));
    // Once space is freed the same copy succeeds and the backup holds the note's full content.
    disk.free();
    QVERIFY(FileIo::copy(file, backup));
    QCOMPARE(bytesOf(backup), old);
}

void TextFileTest::firstLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("first");
    QTest::newRow("one line") << u"会議"_s << u"会議"_s;
    QTest::newRow("LF") << u"A\nB"_s << u"A"_s;
    QTest::newRow("CR LF") << u"A\r\nB"_s << u"A"_s;
    QTest::newRow("CR") << u"A\rB"_s << u"A"_s;
    QTest::newRow("paragraph separator") << u"A\u2029B"_s << u"A"_s;
    // A text that begins with a break has an empty first line.
    QTest::newRow("break first") << u"\nB"_s << QString();
}

void TextFileTest::firstLine()
{
    QFETCH(QString, text);
    QFETCH(QString, first);
    // What a one-line field keeps of a pasted text.
    QCOMPARE(LineEnds::firstLine(text, LineEnds::Rule::Any), first);
}

void TextFileTest::firstField_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("field");
    QTest::newRow("whole line") << u"/home/user/"_s << u"/home/user/"_s;
    QTest::newRow("up to the comma") << u"abc,def"_s << u"abc"_s;
    // Spaces and tabs around the field are trimmed, while those inside it are kept, as the next
    // row shows.
    QTest::newRow("spaces and tabs around") << u" \t abc \t,x"_s << u"abc"_s;
    QTest::newRow("inner spaces kept") << u"a b ,c"_s << u"a b"_s;
    QTest::newRow("quoted") << u"\"abc\""_s << u"abc"_s;
    QTest::newRow("comma inside quotes") << u"\"a,b\",c"_s << u"a,b"_s;
    // Quotes keep the spaces inside them; spaces outside the quotes are dropped.
    QTest::newRow("spaces inside quotes kept") << u"  \" a \" ,x"_s << u" a "_s;
    // With no closing quote the rest of the line is the field, commas included, and only the
    // opening quote is removed.
    QTest::newRow("unclosed quote") << u"\"abc,def"_s << u"abc,def"_s;
    // A quote after the field has started is a plain character, and the field still ends at the
    // comma.
    QTest::newRow("quote inside the field kept") << u"ab\"c\",d"_s << u"ab\"c\""_s;
    QTest::newRow("empty line") << QString() << QString();
    QTest::newRow("empty first field") << u",abc"_s << QString();
    // Only the ASCII comma separates fields; the full-width comma stays part of the field.
    QTest::newRow("full-width comma is no separator") << u"ＭＳ ゴシック，1,2"_s << u"ＭＳ ゴシック，1"_s;
}

void TextFileTest::firstField()
{
    QFETCH(QString, line);
    QFETCH(QString, field);
    QCOMPARE(TextFields::firstField(line), field);
}

void TextFileTest::leadingNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("number");
    QTest::newRow("unit after the number") << u"5mm"_s << 5.0;
    QTest::newRow("leading space and sign") << u" -2.5"_s << -2.5;
    QTest::newRow("leading tab and plus") << u"\t+7"_s << 7.0;
    QTest::newRow("no number") << u"abc"_s << 0.0;
    QTest::newRow("empty") << QString() << 0.0;
    QTest::newRow("sign alone") << u"-"_s << 0.0;
    // Reading stops at the 'e', so "1e3" is 1 and not 1000.
    QTest::newRow("exponent not read") << u"1e3"_s << 1.0;
    QTest::newRow("fraction without integer part") << u"-.5"_s << -0.5;
    QTest::newRow("point without fraction") << u"5."_s << 5.0;
    // The second point ends the number, so only "12.34" is read.
    QTest::newRow("second point ends it") << u"12.34.5"_s << 12.34;
    QTest::newRow("comma is no decimal point") << u"1,5"_s << 1.0;
    QTest::newRow("space ends it") << u"10 20"_s << 10.0;
    // Only ASCII digits count, so full-width digits give 0, as for text with no number.
    QTest::newRow("full-width digits are no number") << u"１２"_s << 0.0;
}

void TextFileTest::leadingNumber()
{
    QFETCH(QString, text);
    QFETCH(double, number);
    QCOMPARE(TextFields::leadingNumber(text), number);
}

void TextFileTest::roundHalfEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("rounded");
    QTest::newRow("2.5 down") << 2.5 << 2;
    QTest::newRow("3.5 up") << 3.5 << 4;
    // Ties go to the nearest even integer for negative values too: -2.5 gives -2 and -3.5 gives
    // -4.
    QTest::newRow("-2.5 up") << -2.5 << -2;
    QTest::newRow("-3.5 down") << -3.5 << -4;
    QTest::newRow("0.5 to zero") << 0.5 << 0;
    QTest::newRow("below half") << 2.49 << 2;
    QTest::newRow("above half") << 2.51 << 3;
    QTest::newRow("negative above half") << -2.51 << -3;
    QTest::newRow("whole") << -7.0 << -7;
    // Values outside int's range saturate to INT_MAX or INT_MIN, and NaN gives 0.
    QTest::newRow("too big") << 1e12 << INT_MAX;
    QTest::newRow("too small") << -1e12 << INT_MIN;
    QTest::newRow("not a number") << std::nan("") << 0;
}

void TextFileTest::roundHalfEven()
{
    QFETCH(double, value);
    QFETCH(int, rounded);
    QCOMPARE(TextFields::roundHalfEven(value), rounded);
}

void TextFileTest::printedNumber_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("printed");
    // A non-negative number starts with a space where a '-' would go, and every number ends with a
    // space.
    QTest::newRow("one") << 1.0 << u" 1 "_s;
    QTest::newRow("zero") << 0.0 << u" 0 "_s;
    // Negative zero prints as " 0 ", with no minus sign.
    QTest::newRow("negative zero") << -0.0 << u" 0 "_s;
    QTest::newRow("negative") << -2.0 << u"-2 "_s;
    QTest::newRow("fraction") << 2.5 << u" 2.5 "_s;
    // No zero is written before the point, so 0.5 prints as ".5".
    QTest::newRow("no zero before the point") << 0.5 << u" .5 "_s;
    QTest::newRow("negative without zero") << -0.25 << u"-.25 "_s;
    QTest::newRow("large") << 123456.0 << u" 123456 "_s;
    // An exponent would read back as another number ("1E-05" as 1).
    QTest::newRow("tiny") << 0.00001 << u" .00001 "_s;
    QTest::newRow("huge") << 1e20 << u" 100000000000000000000 "_s;
    // The value is cut to 15 significant digits: 4 before the point and 11 after, with the last
    // one rounded.
    QTest::newRow("many digits") << -1234.56789012345678 << u"-1234.56789012346 "_s;
}

void TextFileTest::printedNumber()
{
    QFETCH(double, value);
    QFETCH(QString, printed);
    QCOMPARE(TextFields::printedNumber(value), printed);
    // The printed form and plainDecimal must read back through leadingNumber as the same number.
    QCOMPARE(TextFields::leadingNumber(printed), TextFields::leadingNumber(TextFields::plainDecimal(value)));
    // Values smaller than 1e-15 in size skip the relative check; for the rest the value read back
    // must be within 1e-14 of the original, relative to its size.
    if (std::fabs(value) >= 1e-15)
        QVERIFY(std::fabs(TextFields::leadingNumber(printed) - value) <= std::fabs(value) * 1e-14);
}

QTEST_GUILESS_MAIN(TextFileTest)
#include "TextFileTest.moc"
