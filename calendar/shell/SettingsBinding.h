#pragma once

#include "calendar/model/SettingsFiles.h"
#include "calendar/shell/SettingsStore.h"

class PrintPanel;

// What the window itself shows of the settings files; the print panel keeps its own part.
struct ShownSettings
{
    bool startAtLogin = true;
    bool schedulePaneOpen = true;
    bool diaryPaneOpen = true;
    bool subPaneOpen = true;
    int weekStart = 1; // 1 Sunday to 7 Saturday
    KoyomiShown koyomi;
    DayExtras extras;
    bool feedOn = true;
    PaletteWords words;
};

// Between "tavo.ini" and "tavoub.ini" and what the window and its print panel show.
class SettingsBinding
{
public:
    SettingsBinding(Prompt &prompt, QString messageTitle) : m_store(prompt, std::move(messageTitle)) {}

    ShownSettings load(const QString &appDataFolder, const QString &settingsFolder);
    // The settings as read: a print panel made later starts from them.
    const TavoSettings &settings() const { return m_settings; }
    // A panel never opened (null) leaves its settings as they were read.
    void save(const ShownSettings &shown, const PrintPanel *panel);

private:
    TavoSettings m_settings;
    SettingsStore m_store;
};
