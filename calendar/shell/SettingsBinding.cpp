/*
 * Keeps the settings as last loaded and copies the fields the window shows in and out of them.
 * save starts from that loaded copy, so fields that neither the window nor the print panel shows
 * are written back unchanged.
 */
#include "calendar/shell/SettingsBinding.h"

#include "calendar/print/PrintPanel.h"

ShownSettings SettingsBinding::load(const QString &appDataFolder, const QString &settingsFolder)
{
    ShownSettings shown;
    // The default words are set before the load, so a palette that cannot be read leaves them in
    // place.
    shown.words = SettingsFiles::defaultPaletteWords();
    m_store.setFolders(appDataFolder, settingsFolder);
    m_store.load(m_settings, shown.words);
    // Only 1 ticks the box; any other value leaves it empty rather than greyed.
    shown.startAtLogin = m_settings.startAtLogin == 1;
    shown.schedulePaneOpen = m_settings.schedulePaneOpen;
    shown.diaryPaneOpen = m_settings.diaryPaneOpen;
    shown.subPaneOpen = m_settings.subPaneOpen;
    shown.weekStart = m_settings.weekStart;
    shown.koyomi = m_settings.koyomi;
    shown.extras = m_settings.extras;
    shown.feedOn = m_settings.feedOn;
    return shown;
}

void SettingsBinding::save(const ShownSettings &shown, const PrintPanel *panel)
{
    // m_settings is never updated by save, so each later save again starts from the loaded values.
    TavoSettings settings = m_settings;
    settings.startAtLogin = shown.startAtLogin ? 1 : 0;
    settings.schedulePaneOpen = shown.schedulePaneOpen;
    settings.diaryPaneOpen = shown.diaryPaneOpen;
    // A null panel leaves the print settings as they were loaded.
    if (panel)
        panel->storeSettings(settings);
    settings.weekStart = shown.weekStart;
    settings.subPaneOpen = shown.subPaneOpen;
    settings.koyomi = shown.koyomi;
    settings.extras = shown.extras;
    settings.feedOn = shown.feedOn;
    m_store.save(settings, shown.words);
}
