#include "calendar/print/PdfPrinter.h"

#include "calendar/print/PainterCanvas.h"
#include "platform/Launcher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryFile>
#include <QUrl>

using namespace Qt::StringLiterals;

const QString PdfPrinter::kName = u"PDFファイル"_s;

namespace {

// A pen width in device pixels should look as it does on an ordinary office printer.
constexpr int kResolution = 600;
// The most a file name may hold, in bytes.
constexpr qsizetype kNameMax = 255;
// Room for the longest ending a job's file gets: "(999).pdf".
constexpr qsizetype kEndingRoom = 9;

// A sub-page's name may be as long as a file name: its PDF then takes a shorter one, cut between characters.
QString fitted(const QString &baseName)
{
    QString fit = baseName;
    while (!fit.isEmpty() && fit.toUtf8().size() + kEndingRoom > kNameMax)
        fit.chop(fit.size() >= 2 && fit.back().isLowSurrogate() ? 2 : 1);
    return fit;
}

} // namespace

PdfPrinter::PdfPrinter(const QString &desktopFolder, Launcher &launcher) : m_folder(desktopFolder), m_launcher(launcher)
{}

QString PdfPrinter::FreeName(const QString &folder, const QString &baseName)
{
    const QString base = fitted(baseName);
    QString path = folder + u'/' + base + u".pdf"_s;
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = folder + u'/' + base + u"(%1).pdf"_s.arg(n);
    return path;
}

std::unique_ptr<PrintCanvas> PdfPrinter::startJob(const QString &baseName, QString *error)
{
    const auto fail = [&](const QString &reason) -> std::unique_ptr<PrintCanvas> {
        if (error)
            *error = reason;
        return nullptr;
    };
    if (!usable() || !QDir().mkpath(m_folder))
        return fail(u"PDFファイルを保存するデスクトップフォルダがありません。\n"_s + m_folder);

    // The file appears under its real name only once it is complete.
    QTemporaryFile temporary(m_folder + u"/.Mirelo-XXXXXX.pdf.part"_s);
    temporary.setAutoRemove(false);
    if (!temporary.open())
        return fail(u"PDFファイルを作成できませんでした。\n"_s + temporary.errorString());
    const QString partPath = temporary.fileName();
    temporary.close();
    // The printer makes the file anew, with the permissions of any file the user creates.
    temporary.remove();

    auto device = std::make_unique<QPrinter>(QPrinter::HighResolution);
    device->setOutputFormat(QPrinter::PdfFormat);
    device->setResolution(kResolution);
    device->setOutputFileName(partPath);
    device->setDocName(baseName);
    device->setCreator(u"Mirelo"_s);
    device->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter));
    device->setFullPage(false);

    const QString folder = m_folder;
    Launcher &launcher = m_launcher;
    auto finish = [partPath, folder, baseName, &launcher](bool painted, QString *reason) {
        const auto failed = [&](const QString &text) {
            QFile::remove(partPath);
            if (reason)
                *reason = text;
            return false;
        };
        if (!painted)
            return failed(u"PDFファイルを書き込めませんでした。\n"_s + partPath);
        if (QFileInfo(partPath).size() <= 0)
            return failed(u"PDFファイルを書き込めませんでした。\n"_s + partPath);
        const QString finalPath = FreeName(folder, baseName);
        if (!QFile::rename(partPath, finalPath))
            return failed(u"PDFファイルを保存できませんでした。\n"_s + finalPath);
        launcher.openUrl(QUrl::fromLocalFile(finalPath));
        return true;
    };
    auto canvas = std::make_unique<PainterCanvas>(std::move(device), finish);
    if (!canvas->begin(error)) {
        QFile::remove(partPath);
        return nullptr;
    }
    return canvas;
}
