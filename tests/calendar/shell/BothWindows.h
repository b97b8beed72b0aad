#pragma once

#include "calendar/support/CalendarFixture.h"
#include "subpage/SubPageWindow.h"

#include <QDir>

#include <memory>

// The calendar and one sub-page editor, opened and shown on fresh data folders, for tests of how they look.
struct BothWindows
{
    BothWindows()
    {
        using namespace Qt::StringLiterals;
        QDir().mkpath(fixture.home(u"Mirelo_Data/Sub"_s));
        QDir().mkpath(fixture.folders().programFolder);
        QDir().mkpath(fixture.folders().config);
        calendar = fixture.start();
        editor = std::make_unique<SubPageWindow>(SubPageServices{fixture.prompt, fixture.launcher, fixture.folders()});
        if (editor->startUp(u"2026年12月12日_--時--分_サブページ"_s))
            editor->show();
        else
            editor.reset();
    }

    CalendarFixture fixture;
    std::unique_ptr<CalendarWindow> calendar;
    std::unique_ptr<SubPageWindow> editor;
};
