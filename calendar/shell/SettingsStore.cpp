/*
 * Reads and writes tavo.ini in the app data folder and tavoub.ini in the settings folder;
 * setFolders has to come before load and save. load records which file could not be read, and save
 * then skips that file, so defaults never replace a file that exists but could not be read.
 */
#include "calendar/shell/SettingsStore.h"

#include "common/RescueFile.h"
#include "platform/Prompt.h"
#include "platform/ShutdownRule.h"

using namespace Qt::StringLiterals;

void SettingsStore::setFolders(const QString &appDataFolder, const QString &settingsFolder)
{
    m_appDataFolder = appDataFolder;
    m_settingsFolder = settingsFolder;
}

bool SettingsStore::toldUnread(bool read, const QString &error)
{
    // The next run may read it again.
    if (!read)
        m_prompt.tell(m_title, error + u"\n既定の設定を使い、このファイルには保存しません"_s, BoxIcon::Warning);
    // The result is the keep flag: a failed read gives true, and that file is not written for the
    // rest of this run.
    return !read;
}

void SettingsStore::load(TavoSettings &settings, PaletteWords &words)
{
    QString error;
    // One error string serves both reads; it is only shown for a read that failed.
    m_keepTavoIni = toldUnread(SettingsFiles::readTavoIni(m_appDataFolder + u"/tavo.ini"_s, settings, &error), error);
    m_keepPalette = toldUnread(SettingsFiles::readPalette(m_settingsFolder + u"/tavoub.ini"_s, words, &error), error);
}

void SettingsStore::save(const TavoSettings &settings, const PaletteWords &words)
{
    QString error;
    // A kept file is skipped before any write is tried, so nothing is told for it.
    if (!m_keepTavoIni && !SettingsFiles::writeTavoIni(m_appDataFolder + u"/tavo.ini"_s, settings, &error))
        notSaved(u"tavo.ini"_s, SettingsFiles::tavoIniLines(settings), error);
    if (!m_keepPalette && !SettingsFiles::writePalette(m_settingsFolder + u"/tavoub.ini"_s, words, &error))
        notSaved(u"tavoub.ini"_s, SettingsFiles::paletteLines(words), error);
}

void SettingsStore::notSaved(const QString &name, const QStringList &lines, const QString &error)
{
    // On the way out nobody sees a box: the settings are rescued like notes, and the next start tells.
    if (ShutdownRule::pending())
        RescueFile::saveOrLog(m_appDataFolder, name, lines);
    else
        m_prompt.tell(m_title, error, BoxIcon::Error);
}
