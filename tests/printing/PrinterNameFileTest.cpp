/*
 * Tests the file that holds a printer name. The path is built from a folder and a suffix. The name
 * is written on the first of five CRLF lines, and the reader takes only that first line, trimming
 * blanks and quotes and decoding CP932. Round trips must give back a name that the reader accepts
 * unchanged, and a write into a missing folder must fail with a message.
 */
#include "printing/PrinterNameFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class PrinterNameFileTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void read_data();
    void read();
    void writeGivesFiveLines();
    void nameComesBackWhole_data();
    void nameComesBackWhole();
    void writeFailureIsReported();
};

void PrinterNameFileTest::read_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The optional separates an empty or missing file (nullopt) from a file whose first line is
    // empty (an empty string).
    QTest::addColumn<std::optional<QString>>("name");
    QTest::newRow("as written") << QByteArray("Office_Laser\r\n\r\n\r\n\r\n\r\n") << std::optional(u"Office_Laser"_s);
    QTest::newRow("comma in the name") << QByteArray("Label, 2nd floor\r\n\r\n")
                                       << std::optional(u"Label, 2nd floor"_s);
    QTest::newRow("blanks and quotes") << QByteArray("  \"Office\" \t\r\n") << std::optional(u"Office"_s);
    QTest::newRow("CP932 name") << QByteArray("\x83\x76\x83\x8a\x83\x93\x83\x5e\r\n") << std::optional(u"プリンタ"_s);
    // An empty first line gives an empty name, not the next line: the reader never looks past line
    // one.
    QTest::newRow("empty first line") << QByteArray("\r\nOffice\r\n") << std::optional(QString());
    QTest::newRow("empty file") << QByteArray() << std::optional<QString>();
}

void PrinterNameFileTest::read()
{
    QFETCH(QByteArray, bytes);
    QFETCH(std::optional<QString>, name);
    QTemporaryDir dir;
    const QString path = PrinterNameFile::path(dir.path(), u"tavo"_s);
    // The path is the folder, then "omprt", then the given suffix, with no separator between the
    // last two.
    QCOMPARE(path, dir.path() + u"/omprttavo"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    QCOMPARE(PrinterNameFile::read(path), name);
}

void PrinterNameFileTest::writeGivesFiveLines()
{
    QTemporaryDir dir;
    const QString path = dir.path() + u"/omprttavo"_s;
    // Nothing has been written yet, so the file is missing and read gives nullopt.
    QVERIFY(!PrinterNameFile::read(path));
    QVERIFY(PrinterNameFile::write(path, u"PDFファイル"_s));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The encoded name is followed by five CRLF line ends, the same shape as the "as written" read
    // row.
    QCOMPARE(file.readAll(), QByteArray("PDF\x83\x74\x83\x40\x83\x43\x83\x8b\r\n\r\n\r\n\r\n\r\n"));
}

void PrinterNameFileTest::nameComesBackWhole_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("back");
    QTest::newRow("comma") << u"Label, 2"_s << u"Label, 2"_s;
    // Line breaks are dropped from the name on write, so it stays on the first line and the reader
    // finds it whole.
    QTest::newRow("line break never splits the file") << u"Office\r\nLaser"_s << u"OfficeLaser"_s;
    // Found by fuzzing: what the reader drops around a name must not be written, or the name changes at each round.
    QTest::newRow("quotes around quotes") << u"\"\"a\"\""_s << u"a"_s;
    // The writer drops what the reader would trim, here a trailing quote, blank and quote, so the
    // name read back equals the one the next write would produce.
    QTest::newRow("quote and blank at the end") << u"a\" \""_s << u"a"_s;
}

void PrinterNameFileTest::nameComesBackWhole()
{
    QFETCH(QString, name);
    QFETCH(QString, back);
    QTemporaryDir dir;
    const QString path = dir.path() + u"/omprttavo"_s;
    QVERIFY(PrinterNameFile::write(path, name));
    QCOMPARE(PrinterNameFile::read(path), std::optional(back));
}

void PrinterNameFileTest::writeFailureIsReported()
{
    QTemporaryDir dir;
    QString error;
    // The write does not create the missing subfolder, so opening fails and the error text is
    // filled in.
    QVERIFY(!PrinterNameFile::write(dir.path() + u"/missing/omprttavo"_s, u"Office"_s, &error));
    QVERIFY(!error.isEmpty());
}

QTEST_GUILESS_MAIN(PrinterNameFileTest)
#include "PrinterNameFileTest.moc"
