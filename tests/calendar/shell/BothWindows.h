#pragma once

#include "calendar/shell/MainWindow.h"
#include "subpage/SubPageWindow.h"
#include "support/TestDoubles.h"

#include <QDir>
#include <QTemporaryDir>

#include <memory>

// The calendar and one sub-page editor, opened and shown on fresh data folders, for tests of how they look.
struct BothWindows
{
    BothWindows()
    {
        using namespace Qt::StringLiterals;
        const QString root = dir.path();
        for (const QString &folder : {u"/home/Mirelo_Data/Sub"_s, u"/Mirelo"_s, u"/config"_s})
            QDir().mkpath(root + folder);
        const SystemFolders folders{root + u"/Mirelo"_s, root + u"/home"_s, root + u"/config"_s, root};
        calendar = std::make_unique<Form1>(TavoServices{prompt, launcher, clock, folders});
        calendar->startUp();
        calendar->show();
        editor = std::make_unique<SubPageWindow>(SubPageServices{prompt, launcher, folders});
        if (editor->startUp(u"2026年12月12日_--時--分_サブページ"_s))
            editor->show();
        else
            editor.reset();
    }

    QTemporaryDir dir;
    ScriptedPrompt prompt;
    RecordingLauncher launcher;
    FixedClock clock{QDate(2026, 12, 12)};
    std::unique_ptr<Form1> calendar;
    std::unique_ptr<SubPageWindow> editor;
};
