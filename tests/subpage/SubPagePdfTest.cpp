#include "subpage/SubPageFile.h"
#include "subpage/SubPagePrintDialog.h"
#include "subpage/SubPageWindow.h"
#include "support/ChildLookup.h"
#include "support/FakePrinters.h"
#include "support/PdfWords.h"
#include "support/TestDoubles.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

using PdfWords::kMmPerPoint;
constexpr double kTolerance = 0.3;
const QString kName = u"2026年12月13日_--時--分_テスト"_s;

} // namespace

// A sub-page printed from the editor's window to the PDF printer and read back.
class SubPagePdfTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void threeCopiesAreThreeEqualPages();
    void longNameGetsAShorterFileName();
    void fittedLineFillsItsBox();

private:
    // Prints the page from the editor's window to the PDF printer; the file's path.
    QString printPage(const QTemporaryDir &dir, const SubPage &page);
};

void SubPagePdfTest::threeCopiesAreThreeEqualPages()
{
    QVERIFY2(!QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty(), "pdftotext (poppler-utils) is needed");
    QTemporaryDir dir;
    const QString desktop = dir.path() + u"/desktop"_s;
    QDir().mkpath(dir.path() + u"/home/Mirelo_Data/Sub"_s);
    QDir().mkpath(dir.path() + u"/Mirelo"_s);
    SubPage page;
    for (int i = 1; i <= 7; ++i)
        page.persons << u"人物%1   [知人:]"_s.arg(i);
    page.text = u"一行目\n\n三行目"_s;
    QVERIFY(SubPageFile::save(dir.path() + u"/home/Mirelo_Data/Sub/"_s + kName, page));
    ScriptedPrompt prompt;
    RecordingLauncher launcher;
    FakePrinters printers; // no system printer: the PDF printer is the current one
    SubPageWindow w({prompt,
                     launcher,
                     {dir.path() + u"/Mirelo"_s, dir.path() + u"/home"_s, dir.path() + u"/config"_s, desktop},
                     &printers});
    QVERIFY(w.startUp(kName));
    w.show();

    QTimer::singleShot(0, this, [] {
        auto *dialog = qobject_cast<SubPagePrintDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QCOMPARE(dialog->shownPrinter(), u"PDFファイル"_s);
        dialog->copiesBox()->setText(u"３"_s);
        dialog->accept();
    });
    w.printPage();

    QVERIFY2(prompt.shown.isEmpty(), prompt.shown.isEmpty() ? "" : qPrintable(prompt.shown[0].text));
    const QString pdf = desktop + u'/' + kName + u".pdf"_s;
    QCOMPARE(QDir(desktop).entryList(QDir::Files | QDir::Hidden), QStringList{kName + u".pdf"_s});
    QCOMPARE(launcher.urls, QList<QUrl>{QUrl::fromLocalFile(pdf)});
    if (qEnvironmentVariableIsSet("MIRELO_KEEP_PDF"))
        QFile::copy(pdf, qEnvironmentVariable("MIRELO_KEEP_PDF") + u"-subpage.pdf"_s);
    QCOMPARE(PdfWords::pageCount(pdf), 3);

    const QList<PdfWord> first = PdfWords::of(pdf, 1);
    const auto topOf = [&](const QString &text) {
        for (const PdfWord &word : first) {
            if (word.text == text)
                return word.top;
        }
        return 0.0;
    };
    // The face's line at 10 points, as the rows of persons show it: a little more than the size itself.
    const double line = topOf(u"人物6"_s) - topOf(u"人物1"_s);
    QVERIFY2(line > 10 * kMmPerPoint && line < 12 * kMmPerPoint, qPrintable(QString::number(line)));
    const struct
    {
        QString text;
        double left;
        double top;
    } expected[] = {
        {kName, 5 + 25, 5 + 10 + (10 - 1.5 * line) / 2}, // the origin is 5 mm in from the page's edges
        {u"一行目"_s, 5 + 25, 5 + 27},
        {u"三行目"_s, 5 + 25, 5 + 27 + 2 * line},
        {u"&lt;関係者リスト&gt;"_s, 5 + 20, 5 + 230}, // pdftotext -bbox writes HTML
        {u"人物1"_s, 5 + 25, 5 + 242},
        {u"人物6"_s, 5 + 25, 5 + 242 + line},
    };
    for (const auto &e : expected) {
        bool found = false;
        for (const PdfWord &word : first) {
            if (word.text == e.text && qAbs(word.left - e.left) <= kTolerance && qAbs(word.top - e.top) <= kTolerance)
                found = true;
        }
        QVERIFY2(found, qPrintable(u"%1 at %2, %3"_s.arg(e.text).arg(e.left).arg(e.top)));
    }
    // The second and later names of a row come after " , ", 32 mm apart.
    bool fifth = false;
    for (const PdfWord &word : first)
        fifth = fifth || (word.text == u"人物5"_s && word.left > 5 + 25 + 4 * 32 && word.left < 5 + 25 + 4 * 32 + 3);
    QVERIFY(fifth);
    for (int p = 2; p <= 3; ++p) {
        const QList<PdfWord> other = PdfWords::of(pdf, p);
        QCOMPARE(other.size(), first.size());
        for (int i = 0; i < first.size(); ++i) {
            QCOMPARE(other[i].text, first[i].text);
            QVERIFY(qAbs(other[i].left - first[i].left) < 0.01 && qAbs(other[i].top - first[i].top) < 0.01);
        }
    }
}

// A name as long as a file name may be leaves no room for ".pdf": the file takes the name's first characters.
void SubPagePdfTest::longNameGetsAShorterFileName()
{
    QTemporaryDir dir;
    const QString desktop = dir.path() + u"/desktop"_s;
    QDir().mkpath(dir.path() + u"/home/Mirelo_Data/Sub"_s);
    const QString prefix = u"2026年12月13日_--時--分_"_s;
    // The longest name a page may have: with ".pdf" and a temporary name around it, it would not fit.
    const QString name = prefix + QString(73, u'長') + u"a"_s;
    QCOMPARE(name.toUtf8().size(), 249);
    ScriptedPrompt prompt;
    RecordingLauncher launcher;
    FakePrinters printers;
    SubPageWindow w({prompt,
                     launcher,
                     {dir.path() + u"/Mirelo"_s, dir.path() + u"/home"_s, dir.path() + u"/config"_s, desktop},
                     &printers});
    QVERIFY(w.startUp(name));
    QTimer::singleShot(0, this, [] { QApplication::activeModalWidget()->close(); });
    w.printPage();
    QTimer::singleShot(0, this,
                       [] { qobject_cast<SubPagePrintDialog *>(QApplication::activeModalWidget())->accept(); });
    w.printPage();

    QVERIFY2(prompt.shown.isEmpty(), prompt.shown.isEmpty() ? "" : qPrintable(prompt.shown[0].text));
    const QStringList files = QDir(desktop).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(files.size(), 1);
    QVERIFY(files[0].startsWith(prefix + u"長長長"_s) && files[0].endsWith(u".pdf"_s));
    QVERIFY(files[0].toUtf8().size() <= 255 - 5);
    QCOMPARE(launcher.urls, QList<QUrl>{QUrl::fromLocalFile(desktop + u'/' + files[0])});
}

QString SubPagePdfTest::printPage(const QTemporaryDir &dir, const SubPage &page)
{
    const QString desktop = dir.path() + u"/desktop"_s;
    QDir().mkpath(dir.path() + u"/home/Mirelo_Data/Sub"_s);
    QDir().mkpath(dir.path() + u"/Mirelo"_s);
    if (!SubPageFile::save(dir.path() + u"/home/Mirelo_Data/Sub/"_s + kName, page))
        return {};
    ScriptedPrompt prompt;
    RecordingLauncher launcher;
    FakePrinters printers;
    SubPageWindow w({prompt,
                     launcher,
                     {dir.path() + u"/Mirelo"_s, dir.path() + u"/home"_s, dir.path() + u"/config"_s, desktop},
                     &printers});
    if (!w.startUp(kName))
        return {};
    w.show();
    QTimer::singleShot(0, this, [] {
        if (auto *dialog = qobject_cast<SubPagePrintDialog *>(QApplication::activeModalWidget()))
            dialog->accept();
    });
    w.printPage();
    return prompt.shown.isEmpty() ? desktop + u'/' + kName + u".pdf"_s : QString();
}

// A line too wide for the page is set smaller so that it just fills the 160 mm of its box: printed at a size
// rounded to whole device pixels, it ran past it.
void SubPagePdfTest::fittedLineFillsItsBox()
{
    QVERIFY2(!QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty(), "pdftotext (poppler-utils) is needed");
    QTemporaryDir dir;
    SubPage page;
    page.text = u"今日は朝から晴れていて、気持ちのよい一日だった。"_s.repeated(3);
    const QString pdf = printPage(dir, page);
    QVERIFY(!pdf.isEmpty());
    bool found = false;
    for (const PdfWord &word : PdfWords::of(pdf, 1)) {
        if (!word.text.startsWith(u"今日は"_s))
            continue;
        found = true;
        // The origin is 5 mm in from the page's edge, the text 25 mm in from it.
        QVERIFY2(qAbs(word.left - 30) < 0.1 && qAbs(word.right - 190) < 0.1,
                 qPrintable(u"from %1 to %2 mm"_s.arg(word.left).arg(word.right)));
    }
    QVERIFY(found);
}

QTEST_MAIN(SubPagePdfTest)
#include "SubPagePdfTest.moc"
