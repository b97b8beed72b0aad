/*
 * Tests exporting a sub-page as a CSV file into the desktop folder. Each writeToDesktop call first
 * shows a Yes/No box, with an overwrite question added when the file already exists. It then
 * writes a CP932 file with title, text and persons sections, and asks the launcher to open it;
 * failures show an error box. ScriptedPrompt records every box and answers from its queue, and
 * RecordingLauncher records URLs and can be told to fail. init gives each test a new temporary
 * folder whose Desktop subfolder the export itself must create.
 */
#include "subpage/CsvExport.h"
#include "common/Cp932.h"
#include "support/TestDoubles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString kName = u"2026年12月13日_--時--分_テスト"_s;
const QString kPerson = u"山田 太郎   [株式会社ＡＢＣ:営業部]"_s;

// When the file cannot be opened, a marker is returned that no expected export equals, so a
// missing file fails the comparison with visible output.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

} // namespace

// The sub-page exported onto the desktop.
class CsvExportTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void fileHoldsThePage_data();
    void fileHoldsThePage();
    void secondExportAnsweredNoLeavesTheFirst();
    void failuresAreTold_data();
    void failuresAreTold();

private:
    // The export's file is the page name plus ".csv", directly inside the desktop folder.
    QString csv() const { return m_desktop + u'/' + kName + u".csv"_s; }

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_desktop;
    ScriptedPrompt m_prompt;
    RecordingLauncher m_launcher;
};

void CsvExportTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_desktop = m_dir->path() + u"/Desktop"_s;
    // Assigning new doubles drops the boxes, queued answers and URLs left by the previous row.
    m_prompt = ScriptedPrompt();
    m_launcher = RecordingLauncher();
}

void CsvExportTest::fileHoldsThePage_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("persons");
    QTest::addColumn<QByteArray>("bytes");
    // The header holds the title section with the page name, a blank line, and the text section's
    // heading; every line ends in CRLF.
    const QByteArray head = Cp932::encode(u"<タイトル>\r\n"_s + kName + u"\r\n\r\n<テキスト>\r\n"_s);
    const QByteArray list = Cp932::encode(u"<関係者リスト>\r\n"_s);
    // 山田 太郎 followed by the one blank before the brackets.
    const QByteArray yamada("\x8e\x52\x93\x63\x20\x91\xbe\x98\x59\x20\r\n");
    // The text's LF becomes CRLF. A page without persons gets a single line starting with "*" in
    // the persons section, not an empty section.
    QTest::newRow("no persons") << u"a,b\n２行目"_s << QStringList()
                                << head + "a,b\r\n\x82\x51\x8d\x73\x96\xda\r\n\r\n" + list +
                                       "*\x93\x6f\x98\x5e\x82\xc8\x82\xb5\r\n";
    // The unbracketed name keeps both of its blanks, and the person listed twice is written twice.
    QTest::newRow("persons, one without brackets")
        << u"x"_s << QStringList{kPerson, u"佐藤  花子"_s, kPerson}
        << head + "x\r\n\r\n" + list + yamada + "\x8d\xb2\x93\xa1\x20\x20\x89\xd4\x8e\x71\r\n" + yamada;
    QTest::newRow("empty text") << QString() << QStringList{kPerson} << head + "\r\n\r\n" + list + yamada;
    // The trailing LF gives one more empty line before the blank line that ends the text section.
    QTest::newRow("text ending in a line break")
        << u"x\n"_s << QStringList{kPerson} << head + "x\r\n\r\n\r\n" + list + yamada;
}

void CsvExportTest::fileHoldsThePage()
{
    QFETCH(QString, text);
    QFETCH(QStringList, persons);
    QFETCH(QByteArray, bytes);
    // No answer is queued, so the confirmation goes ahead and the file is written.
    CsvExport::writeToDesktop(m_prompt, m_launcher, m_desktop, {kName, text, persons});
    QCOMPARE(m_prompt.shown.size(), 1);
    QCOMPARE(m_prompt.shown[0].title, u"エクスポート"_s);
    QCOMPARE(m_prompt.shown[0].text, u"デスクトップに "_s + kName + u" をCSV形式で出力します"_s);
    QCOMPARE(m_prompt.shown[0].buttons, BoxButtons::YesNo);
    QCOMPARE(m_prompt.shown[0].icon, BoxIcon::None);
    QCOMPARE(bytesOf(csv()), bytes);
    QCOMPARE(m_launcher.urls, QList<QUrl>{QUrl::fromLocalFile(csv())});
}

void CsvExportTest::secondExportAnsweredNoLeavesTheFirst()
{
    CsvExport::writeToDesktop(m_prompt, m_launcher, m_desktop, {kName, u"first"_s, {}});
    const QByteArray first = bytesOf(csv());
    // Only the second call finds the file, so only its question gets the overwrite sentence, after
    // a CRLF.
    m_prompt.answers.enqueue(BoxAnswer::No);
    CsvExport::writeToDesktop(m_prompt, m_launcher, m_desktop, {kName, u"second"_s, {kPerson}});
    QCOMPARE(m_prompt.shown.size(), 2);
    QCOMPARE(m_prompt.shown[1].text, u"デスクトップに "_s + kName + u" をCSV形式で出力します\r\nすでに "_s + kName +
                                         u".csv は出力されています。上書きしますか？"_s);
    QCOMPARE(bytesOf(csv()), first);
    // Answering No skips both the write and the launch.
    QCOMPARE(m_launcher.urls.size(), 1);

    // Yes replaces it.
    CsvExport::writeToDesktop(m_prompt, m_launcher, m_desktop, {kName, u"second"_s, {}});
    // The queue is empty again, so the third box goes ahead, the file is replaced and the launcher
    // is called a second time.
    QVERIFY(bytesOf(csv()).contains("second\r\n"));
    QCOMPARE(m_launcher.urls.size(), 2);
}

void CsvExportTest::failuresAreTold_data()
{
    QTest::addColumn<QString>("blocker");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("told");
    // A file where the folder should be, and a folder where the file should be: both hold for root as well.
    QTest::newRow("desktop is a file") << u"desktop"_s << true << u"CSVファイルを出力できませんでした\n"_s;
    QTest::newRow("export is a folder") << u"export"_s << true << u"CSVファイルを出力できませんでした\n"_s;
    // An empty blocker lets the write succeed; only the launcher fails, and the message ends with
    // the file's path.
    QTest::newRow("nothing opens it") << QString() << false << u"次のアドレスを開けませんでした"_s;
}

void CsvExportTest::failuresAreTold()
{
    QFETCH(QString, blocker);
    QFETCH(bool, opens);
    QFETCH(QString, told);
    if (blocker == u"desktop"_s) {
        QFile file(m_desktop);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (blocker == u"export"_s) {
        // mkpath on the CSV's own path leaves a folder where the file has to go.
        QVERIFY(QDir().mkpath(csv()));
    }
    m_launcher.succeed = opens;
    CsvExport::writeToDesktop(m_prompt, m_launcher, m_desktop, {kName, u"text"_s, {}});
    // The first box is the confirmation; the second is the error.
    QCOMPARE(m_prompt.shown.size(), 2);
    QCOMPARE(m_prompt.shown[1].title, u"エクスポート"_s);
    QCOMPARE(m_prompt.shown[1].icon, BoxIcon::Error);
    QVERIFY2(m_prompt.shown[1].text.startsWith(told), qPrintable(m_prompt.shown[1].text));
    if (blocker.isEmpty()) {
        // A failed launch still leaves the written file in place.
        QVERIFY(m_prompt.shown[1].text.endsWith(csv()));
        QVERIFY(bytesOf(csv()).contains("text\r\n"));
    } else {
        // A failed write never reaches the launcher.
        QVERIFY(m_launcher.urls.isEmpty());
    }
}

QTEST_GUILESS_MAIN(CsvExportTest)
#include "CsvExportTest.moc"
