#pragma once

#include "calendar/model/SettingsFiles.h"

#include <QString>

class Prompt;

// Where the calendar's two settings files are read and written, and what happens when that fails: a file that is
// there but cannot be read is told and kept for this run; one that cannot be written is told, or on the way out
// rescued like notes.
class SettingsStore
{
public:
    SettingsStore(Prompt &prompt, QString messageTitle) : m_prompt(prompt), m_title(std::move(messageTitle)) {}

    // "tavo.ini" in the configuration folder, "tavoub.ini" in the data folder's Settings.
    void setFolders(const QString &appDataFolder, const QString &settingsFolder);
    // Fills what could be read; the rest keeps the values given in.
    void load(TavoSettings &settings, PaletteWords &words);
    void save(const TavoSettings &settings, const PaletteWords &words);

private:
    bool toldUnread(bool read, const QString &error);
    void notSaved(const QString &name, const QStringList &lines, const QString &error);

    Prompt &m_prompt;
    QString m_title;
    QString m_appDataFolder;
    QString m_settingsFolder;
    // A settings file that could not be read is not written over.
    bool m_keepTavoIni = false;
    bool m_keepPalette = false;
};
