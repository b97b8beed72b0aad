#include "printing/PdfPrinter.h"

#include "common/FileIo.h"
#include "platform/Launcher.h"
#include "printing/PainterCanvas.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QUrl>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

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

// What a PDF job is drawn into; the writer goes before the bytes it writes to.
struct PdfJob
{
    QBuffer bytes;
    std::unique_ptr<QPdfWriter> writer;
};

// An unnamed file asked of the folder tells whether it takes files at all, before a job is drawn for nothing; it
// leaves no trace, not even after a crash. Gives the system's error number, or 0.
int refusesFiles(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        return 0;
    }
    // File systems without unnamed files are found out when the file is written.
    return errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL ? 0 : errno;
}

} // namespace

PdfPrinter::PdfPrinter(const QString &desktopFolder, Launcher &launcher) : m_folder(desktopFolder), m_launcher(launcher)
{}

QString PdfPrinter::freeName(const QString &folder, const QString &baseName)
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
    if (const int refused = refusesFiles(m_folder))
        return fail(u"デスクトップフォルダ %1 にPDFファイルを保存できません: %2"_s.arg(
            QDir::toNativeSeparators(m_folder), FileIo::reason(refused)));

    // The PDF is made in memory: Qt's PDF engine does not notice a write that failed, so the file is written
    // afterwards by a writer that checks every byte and gives the file its name only once it is complete.
    auto job = std::make_shared<PdfJob>();
    job->bytes.open(QIODevice::WriteOnly);
    job->writer = std::make_unique<QPdfWriter>(&job->bytes);
    job->writer->setResolution(kResolution);
    job->writer->setTitle(baseName);
    job->writer->setCreator(u"Mirelo"_s);
    job->writer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                           QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                                           QPageLayout::Millimeter));
    const std::shared_ptr<QPagedPaintDevice> device(job, job->writer.get());

    const QString folder = m_folder;
    Launcher &launcher = m_launcher;
    auto finish = [job, folder, baseName, &launcher](bool painted, QString *reason) {
        const auto failed = [&](const QString &text) {
            if (reason)
                *reason = text;
            return false;
        };
        // The engine ends a finished document with its end-of-file mark.
        if (!painted || !job->bytes.data().trimmed().endsWith("%%EOF"))
            return failed(u"PDFファイルを作成できませんでした。"_s);
        const QString finalPath = freeName(folder, baseName);
        QString why;
        if (!FileIo::writeAll(finalPath, job->bytes.data(), &why))
            return failed(why);
        launcher.openUrl(QUrl::fromLocalFile(finalPath));
        return true;
    };
    auto canvas = std::make_unique<PainterCanvas>(device, finish);
    if (!canvas->begin(error))
        return nullptr;
    return canvas;
}
