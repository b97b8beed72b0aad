// Times the year sheet on A4 printed to the PDF printer, as the print panel starts it, against Qt drawing the same
// texts, lines and boxes bare into a PDF of the same kind. The bare drawing replays what the sheet drew, recorded with
// the same font measures, so both write the same page contents. Runs over a year of dense notes copied from a
// make_search_data folder and prints the medians and their ratio.

#include "bench/BenchSupport.h"
#include "calendar/model/MonthStore.h"
#include "calendar/print/PrintDispatch.h"
#include "calendar/print/YearSheet.h"
#include "platform/Fonts.h"
#include "printing/PdfPrinter.h"
#include "support/RecordingCanvas.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Dots per millimetre at 600 dpi, 600 / 25.4 ≈ 23.62, which turns the recording's millimetre
// positions into device dots: 10 mm becomes about 236.2 dots.
constexpr int kResolution = 600;
constexpr double kDotsPerMm = kResolution / 25.4;

// Builds a high-resolution PDF device at kResolution on A4 portrait, with PdfPrinter::kMarginMm on
// all four sides, so the bare drawing measures and places text in the same page area.
std::unique_ptr<QPrinter> pdfDevice(const QString &path)
{
    auto device = std::make_unique<QPrinter>(QPrinter::HighResolution);
    device->setOutputFormat(QPrinter::PdfFormat);
    device->setResolution(kResolution);
    device->setOutputFileName(path);
    device->setPageLayout(QPageLayout(
        QPageSize(QPageSize::A4), QPageLayout::Portrait,
        QMarginsF(PdfPrinter::kMarginMm, PdfPrinter::kMarginMm, PdfPrinter::kMarginMm, PdfPrinter::kMarginMm),
        QPageLayout::Millimeter));
    return device;
}

// The one source of the font for both the recording's measures and the bare drawing, so the widths
// recorded match the glyphs drawn.
QFont sheetFont(double points)
{
    return Fonts::pGothic(points);
}

// Draws the recorded operations with a plain painter: no sheet logic, no measuring.
void drawBare(const QList<RecordingCanvas::Op> &ops, const QString &path)
{
    // The painter is declared after the device, so it is destroyed first, which ends the painting
    // and finishes the file before the device goes.
    auto device = pdfDevice(path);
    QPainter painter(device.get());
    const auto at = [](const QPointF &mm) { return mm * kDotsPerMm; };
    // Font and ascent are cached and refreshed only when a text's size differs from the last one,
    // so runs of same-sized texts skip building metrics.
    double fontSize = 0;
    double ascent = 0;
    for (const RecordingCanvas::Op &op : ops) {
        switch (op.kind) {
        case RecordingCanvas::Op::Text:
            if (op.fontSize != fontSize) {
                fontSize = op.fontSize;
                painter.setFont(sheetFont(fontSize));
                // Measured against the device, so the ascent is in dots at kResolution.
                ascent = QFontMetricsF(painter.font(), device.get()).ascent();
            }
            painter.setBackgroundMode(op.transparent ? Qt::TransparentMode : Qt::OpaqueMode);
            painter.setPen(op.colour);
            // op.from is the text's top left, but drawText takes a baseline, so the ascent moves
            // it down onto that baseline.
            painter.drawText(at(op.from) + QPointF(0, ascent), op.text);
            break;
        case RecordingCanvas::Op::Line:
            painter.setPen(QPen(op.colour, op.penWidth, Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(at(op.from), at(op.to));
            break;
        case RecordingCanvas::Op::FilledBox:
            // normalized() makes the rectangle valid whichever corners from and to name.
            painter.fillRect(QRectF(at(op.from), at(op.to)).normalized(), op.colour);
            break;
        case RecordingCanvas::Op::Box:
            painter.setPen(QPen(op.colour, op.penWidth));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(QRectF(at(op.from), at(op.to)).normalized());
            break;
        case RecordingCanvas::Op::NewPage:
            device->newPage();
            break;
        // Nothing to do for these: the file is finished when the painter and device go at the end
        // of the function.
        case RecordingCanvas::Op::EndJob:
        case RecordingCanvas::Op::AbandonJob:
            break;
        }
    }
}

} // namespace

int main(int argc, char *argv[])
{
    // Offscreen lets the bench run without a display, unless the caller already chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: year_sheet_bench SEARCH_DATA_FOLDER [RUNS]\n");
        return 2;
    }
    // Runs default to 7; a missing number or one below 1 (toInt gives 0 for text) becomes 1.
    const int runs = args.size() > 2 ? std::max(1, args.at(2).toInt()) : 7;

    // Everything lives in a temporary folder under the current folder, removed when root goes out
    // of scope.
    QTemporaryDir root(QDir::currentPath() + u"/year-sheet-XXXXXX"_s);
    const QString data = root.path() + u"/Mirelo_Data"_s;
    const QString desktop = root.path() + u"/Desktop"_s;
    QDir().mkpath(data + u"/Bak"_s);
    QDir().mkpath(desktop);
    // Only the months of 2026 are copied; failing to copy ends the bench with 1.
    if (!BenchSupport::copyMonths(args.at(1), data, 2026, 2026))
        return 1;

    BenchSupport::CountingPrompt prompt;
    BenchSupport::CountingLauncher launcher;
    MonthStore store(data);
    const QDate day(2026, 6, 15);
    // Any news on the first selection counts as a message box, so the final check fails.
    if (!store.selectDay(day, QString(), QString()).news.isEmpty())
        ++prompt.boxes;
    // Given to YearSheet::print: selects the date in the one store with its current panes and
    // answers its tables when the selection is kept, else nullptr.
    const auto load = [&](const QDate &date) -> const MonthTables * {
        return store.selectDay(date, store.schedulePane(), store.diaryPane()).kept ? &store.tables() : nullptr;
    };
    const SheetGeometry geometry = PrintDispatch::lookup(Sheet::Year, 0)->geometry;
    // Each run gets a fresh source pointing at the store's tables, with 15 June 2026 as the
    // current date.
    const auto source = [&] {
        SheetSource s;
        s.currentDate = day;
        s.tables = &store.tables();
        return s;
    };

    PdfPrinter printer(desktop, launcher);
    std::vector<double> sheetTimes;
    QString error;
    // runs + 1 passes, pass 0 untimed: with 7 runs, 8 PDFs are written and 7 times kept, the count
    // checked against launcher.opened at the end.
    for (int i = 0; i <= runs; ++i) {
        QElapsedTimer timer;
        // The timer spans startJob, the drawing and endJob, so writing the file is part of the
        // time.
        timer.start();
        std::unique_ptr<PrintCanvas> canvas = printer.startJob(u"年間_2026年"_s, &error);
        if (!canvas) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        SheetSource s = source();
        YearSheet::print(*canvas, s, geometry, load);
        if (!canvas->endJob(&error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        // The first run warms fonts and files up.
        if (i > 0)
            sheetTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
    }

    // What the sheet drew, measured as the PDF device measures.
    QPrinter measuring(QPrinter::HighResolution);
    // Same resolution as pdfDevice, so the metrics come in the same dots; dividing by kDotsPerMm
    // gives millimetres, for example 236.2 dots as 10 mm.
    measuring.setResolution(kResolution);
    RecordingCanvas recording;
    recording.charWidth = [&](QChar c, double points) {
        return QFontMetricsF(sheetFont(points), &measuring).horizontalAdvance(c) / kDotsPerMm;
    };
    recording.lineHeightOf = [&](double points) {
        return QFontMetricsF(sheetFont(points), &measuring).height() / kDotsPerMm;
    };
    // Recorded once, untimed; each bare run below replays the same ops, overwriting bare.pdf.
    SheetSource s = source();
    YearSheet::print(recording, s, geometry, load);
    std::vector<double> bareTimes;
    for (int i = 0; i <= runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        drawBare(recording.ops, root.path() + u"/bare.pdf"_s);
        if (i > 0)
            bareTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
    }

    const double sheet = BenchSupport::median(sheetTimes);
    const double bare = BenchSupport::median(bareTimes);
    // Pages are counted as the last text's page index plus one.
    std::printf("year sheet on A4 to PDF: %lld texts, %lld lines and boxes on %lld pages, %d runs\n",
                qlonglong(recording.texts().size()),
                qlonglong(recording.lines().size() + recording.filledBoxes().size() +
                          recording.ofKind(RecordingCanvas::Op::Box).size()),
                qlonglong(recording.texts().constLast().page + 1), runs);
    std::printf("median year sheet %9.2f ms\n", sheet);
    std::printf("median bare       %9.2f ms\n", bare);
    // For example a 120 ms sheet against a 40 ms bare drawing prints 3.00.
    std::printf("ratio sheet/bare  %9.2f\n", sheet / bare);
    // Checked after the times are printed: any message box, or a count of opened PDFs other than
    // one per sheet job, makes the bench end with 1.
    if (prompt.boxes || launcher.opened != runs + 1) {
        std::fprintf(stderr, "%d message boxes, %d of %d PDFs opened\n", prompt.boxes, launcher.opened, runs + 1);
        return 1;
    }
    return 0;
}
