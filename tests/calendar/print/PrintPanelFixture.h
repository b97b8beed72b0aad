#pragma once

#include "calendar/shell/CalendarWindow.h"
#include "support/ChildLookup.h"
#include "support/FakePrinters.h"
#include "support/TestDoubles.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The calendar window with fake printers, started as the print panel's tests need it. A test class derives from it
// and calls resetFixture() from its init().
class PrintPanelFixture
{
protected:
    void resetFixture()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_folders = {m_dir->path() + QStringLiteral("/Mirelo"), m_dir->path() + QStringLiteral("/home"),
                     m_dir->path() + QStringLiteral("/config"), m_dir->path() + QStringLiteral("/desktop")};
        QDir().mkpath(m_folders.home);
        m_prompt = ScriptedPrompt();
        m_launcher = RecordingLauncher();
        m_printers = FakePrinters();
        m_printers.names = {QStringLiteral("Office"), QStringLiteral("Label, 2")};
        m_printers.defaultName = QStringLiteral("Office");
    }

    // Starts the calendar and, unless told not to, opens the print panel as the user does.
    std::unique_ptr<CalendarWindow> start(const QDate &today = QDate(2026, 12, 13), bool openPanel = true)
    {
        m_clock = std::make_unique<FixedClock>(today);
        auto window =
            std::make_unique<CalendarWindow>(TavoServices{m_prompt, m_launcher, *m_clock, m_folders, &m_printers});
        window->startUp();
        window->show();
        if (openPanel)
            QTest::mouseClick(child<QWidget>(*window, QStringLiteral("CommandOption(4)")), Qt::LeftButton);
        return window;
    }

    // Chooses the sheet's button and the paper in its menu.
    void print(CalendarWindow &w, int sheet, int paper)
    {
        child<QAbstractButton>(w, QStringLiteral("CommandPrt(%1)").arg(sheet))->click();
        QMenu *menu = child<QMenu>(w, QStringLiteral("PrtPaperSize"));
        QAction *entry = child<QAction>(*menu, QStringLiteral("PrtMenu(%1)").arg(paper));
        QVERIFY(entry && entry->isEnabled());
        menu->hide();
        entry->trigger();
    }

    QString printerFile() const { return m_folders.config + QStringLiteral("/Mirelo/omprttavo"); }
    void writePrinterFile(const QByteArray &bytes)
    {
        QDir().mkpath(m_folders.config + QStringLiteral("/Mirelo"));
        QFile file(printerFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    SystemFolders m_folders;
    ScriptedPrompt m_prompt;
    RecordingLauncher m_launcher;
    FakePrinters m_printers;
    std::unique_ptr<FixedClock> m_clock;
};
