#pragma once

#include <QString>

#include <memory>

class Launcher;
class PrintCanvas;

// The built-in printer that writes each job as a PDF file into the desktop folder and opens it.
class PdfPrinter
{
public:
    static const QString kName; // "PDFファイル"

    PdfPrinter(const QString &desktopFolder, Launcher &launcher);

    // Without a desktop folder there is nowhere to write.
    bool usable() const { return !m_folder.isEmpty(); }

    // The finished job is written to the first free "<baseName>.pdf", "<baseName>(2).pdf", ... and opened; the
    // file gets that name only when every byte of it reached the disk.
    std::unique_ptr<PrintCanvas> startJob(const QString &baseName, QString *error);

    // The path a finished job would get now.
    static QString freeName(const QString &folder, const QString &baseName);
    // The drawing origin lies this far from the left and top edges of the page.
    static constexpr double kMarginMm = 5;

private:
    QString m_folder;
    Launcher &m_launcher;
};
