/*
 * Each run writes the same input bytes to two scratch files, a main settings file and a palette
 * file, and puts each through read, write, read, write, read. The first read only shows that
 * arbitrary bytes are accepted and is never compared. The check compares the second and third
 * reads, which both come from files this code wrote itself.
 */
#include "FuzzSupport.h"
#include "calendar/model/SettingsFiles.h"

using namespace FuzzSupport;

// Both settings files read from any bytes, and what was written once reads back the same.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Static, so each path is built once per process and every run overwrites the same two files.
    static const QString ini = scratchFolder() + u"/tavo.ini"_s;
    static const QString palette = scratchFolder() + u"/tavoub.ini"_s;
    writeFile(ini, bytes(data, size));
    writeFile(palette, bytes(data, size));

    TavoSettings settings;
    // The raw input need not be in written form, so what this read gives is written out but not
    // compared.
    SettingsFiles::readTavoIni(ini, settings);
    check(SettingsFiles::writeTavoIni(ini, settings), "tavo.ini is written");
    TavoSettings once;
    SettingsFiles::readTavoIni(ini, once);
    check(SettingsFiles::writeTavoIni(ini, once), "tavo.ini is written again");
    TavoSettings twice;
    SettingsFiles::readTavoIni(ini, twice);
    check(once == twice, "tavo.ini reads back as written");

    // Each read starts from the defaults, so a key the file lacks has the same value in both reads
    // that are compared.
    PaletteWords words = SettingsFiles::defaultPaletteWords();
    SettingsFiles::readPalette(palette, words);
    check(SettingsFiles::writePalette(palette, words), "tavoub.ini is written");
    PaletteWords first = SettingsFiles::defaultPaletteWords();
    SettingsFiles::readPalette(palette, first);
    check(SettingsFiles::writePalette(palette, first), "tavoub.ini is written again");
    PaletteWords second = SettingsFiles::defaultPaletteWords();
    SettingsFiles::readPalette(palette, second);
    check(first == second, "tavoub.ini reads back as written");
    return 0;
}
