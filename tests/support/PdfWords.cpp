/*
 * Runs the pdftotext and pdfinfo tools and parses their output with regular expressions. "of"
 * turns each word box on one page into a PdfWord, and pageCount reads the page total from the
 * report.
 */
#include "support/PdfWords.h"

#include <QProcess>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

QString outputOf(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A timeout, crash or non-zero exit gives an empty string, which parses to no words or to 0
    // pages.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

namespace PdfWords {

QList<PdfWord> of(const QString &pdf, int page)
{
    const QString number = QString::number(page);
    // Setting -f and -l to the same number limits the output to that page, and "-" sends it to
    // standard output.
    const QString html = outputOf(u"pdftotext"_s, {u"-bbox"_s, u"-f"_s, number, u"-l"_s, number, pdf, u"-"_s});
    static const QRegularExpression word(
        uR"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"_s);
    QList<PdfWord> words;
    for (const QRegularExpressionMatch &match : word.globalMatch(html)) {
        const double top = match.captured(2).toDouble();
        // Left, top and right are converted to mm. The height stays in points as yMax minus yMin.
        words.append({match.captured(5), match.captured(1).toDouble() * kMmPerPoint, top * kMmPerPoint,
                      match.captured(3).toDouble() * kMmPerPoint, match.captured(4).toDouble() - top});
    }
    return words;
}

int pageCount(const QString &pdf)
{
    static const QRegularExpression pages(uR"re(Pages:\s+(\d+))re"_s);
    return pages.match(outputOf(u"pdfinfo"_s, {pdf})).captured(1).toInt();
}

} // namespace PdfWords
