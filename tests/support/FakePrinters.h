#pragma once

#include "printing/PrinterSystem.h"
#include "support/RecordingCanvas.h"

#include <QList>

// Installed printers for tests: each job is recorded, and a printer can refuse a job or fail at its end.
class FakePrinters : public PrinterSystem
{
public:
    struct Job
    {
        QString printer;
        QString document;
        QList<RecordingCanvas::Op> ops;
    };

    QStringList names;
    QString defaultName;
    QString refuseStart; // reason for refusing every job, when set
    QString failAtEnd;   // reason the end of every job fails with, when set
    QList<Job> jobs;
    // The settings dialog: the printers it was opened for, and the printer the user leaves it with (none: cancelled).
    QStringList propertiesShown;
    std::optional<QString> propertiesAnswer;
    int namesAsked = 0;

    QStringList printerNames() override
    {
        ++namesAsked;
        return names;
    }
    QString defaultPrinterName() override { return defaultName; }
    std::unique_ptr<PrintCanvas> startJob(const QString &printer, const QString &documentName, QString *error) override
    {
        if (!names.contains(printer) || !refuseStart.isEmpty()) {
            *error = refuseStart.isEmpty() ? QStringLiteral("gone") : refuseStart;
            return nullptr;
        }
        jobs.append({printer, documentName, {}});
        return std::make_unique<Canvas>(*this, int(jobs.size() - 1));
    }
    std::optional<QString> showProperties(const QString &printer, QWidget *) override
    {
        propertiesShown.append(printer);
        return propertiesAnswer;
    }

private:
    class Canvas : public RecordingCanvas
    {
    public:
        Canvas(FakePrinters &owner, int job) : m_owner(owner), m_job(job) { failure = owner.failAtEnd; }
        ~Canvas() override { m_owner.jobs[m_job].ops = ops; }

    private:
        FakePrinters &m_owner;
        int m_job;
    };
};
