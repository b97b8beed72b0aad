/*
 * Checks that the printing canvas measures text consistently: widths scale with the font size, and
 * a line's width equals the sum of its single characters' widths. Each test gets a new canvas over
 * a 600 dpi PDF printer writing into a temporary folder. init begins the job and cleanup ends it,
 * so every measurement is taken inside an open job.
 */
#include "printing/PainterCanvas.h"

#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The sheets wrap notes by adding up the widths of single characters; the canvas keeps those per font size.
class PainterCanvasTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void characterWidthsFollowTheFontSize();
    void characterWidthsAddUpToTheLine_data();
    void characterWidthsAddUpToTheLine();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<PainterCanvas> m_canvas;
};

void PainterCanvasTest::init()
{
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setResolution(600);
    printer->setOutputFileName(m_dir.filePath(u"canvas.pdf"_s));
    m_canvas = std::make_unique<PainterCanvas>(printer);
    QString error;
    QVERIFY2(m_canvas->begin(&error), qPrintable(error));
}

void PainterCanvasTest::cleanup()
{
    QString error;
    // The job is ended before the reset, so the canvas still exists while the PDF is closed; the
    // error text is collected but not checked.
    m_canvas->endJob(&error);
    m_canvas.reset();
}

void PainterCanvasTest::characterWidthsFollowTheFontSize()
{
    m_canvas->setFontSize(9);
    const double small = m_canvas->textWidth(u"あ"_s);
    // 𠮷 lies outside the basic plane and is held in QString as a surrogate pair, so scaling is
    // also checked for a character of two code units.
    const double smallPair = m_canvas->textWidth(u"𠮷"_s);
    m_canvas->setFontSize(18);
    // Doubling the size from 9 to 18 must double each width, within 0.05 in the canvas's units.
    QVERIFY(qAbs(m_canvas->textWidth(u"あ"_s) - 2 * small) < 0.05);
    QVERIFY(qAbs(m_canvas->textWidth(u"𠮷"_s) - 2 * smallPair) < 0.05);
    m_canvas->setFontSize(9);
    // Going back to 9 must give exactly the first width, the one kept for that size, not a value
    // rescaled from 18.
    QCOMPARE(m_canvas->textWidth(u"あ"_s), small);
}

void PainterCanvasTest::characterWidthsAddUpToTheLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::newRow("kana and kanji") << u"今日は朝から晴れていて、気持ちのよい一日だった。"_s;
    QTest::newRow("full-width signs") << u"１０：００　打ち合わせ（第３会議室）"_s;
    QTest::newRow("half-width mixed") << u"10:30 Web会議 (Zoom), 資料 v2"_s;
}

void PainterCanvasTest::characterWidthsAddUpToTheLine()
{
    QFETCH(QString, line);
    m_canvas->setFontSize(9);
    double sum = 0;
    // Iterating by QChar would split a surrogate pair into halves; every row here holds only
    // basic-plane characters, so each QChar is a whole character.
    for (const QChar c : line)
        sum += m_canvas->textWidth(QString(c));
    // Within a hundredth of a millimetre: a wrap never moves by a character because of how the line was measured.
    QVERIFY2(qAbs(sum - m_canvas->textWidth(line)) < 0.01,
             qPrintable(u"%1 against %2"_s.arg(sum).arg(m_canvas->textWidth(line))));
}

QTEST_MAIN(PainterCanvasTest)
#include "PainterCanvasTest.moc"
