#pragma once

#include "calendar/model/DayExtras.h"
#include "calendar/model/KoyomiText.h"

#include <QString>

#include <array>

// What "tavo.ini" holds. The defaults are what the controls hold at a first start, before any file is read.
struct TavoSettings
{
    // Check boxes keep their state: 0 off, 1 on, 2 greyed.
    int startAtLogin = 1;
    bool schedulePaneOpen = true;
    bool diaryPaneOpen = true;
    // Text box contents: they are saved as their leading number and come back as that number's text.
    QString printOffsetVertical = QStringLiteral("0"); // the print panel's offsets, in millimetres
    QString printOffsetHorizontal = QStringLiteral("0");
    int printColourIndex = 3; // 0 to 8
    int printDayHeads = 1;    // holiday names and day settings printed with the notes
    int weekStart = 1;        // 1 Sunday to 7 Saturday
    bool subPaneOpen = true;
    // The offsets from the top and from the left kept for each paper type.
    std::array<QString, 4> paperTopOffsets{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                           QStringLiteral("0")};
    std::array<QString, 4> paperLeftOffsets{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                            QStringLiteral("0")};
    // Lines 18 to 21, spare in the Windows version: "1" shows that part of the old calendar, empty leaves it out.
    KoyomiShown koyomi;
    // Lines 22 to 24, spare as well: "1" turns the part on.
    DayExtras extras;
    // Line 25: "0" keeps no calendar file of the notes; empty (as older versions write it) keeps one.
    bool feedOn = true;

    bool operator==(const TavoSettings &) const = default;
};

// The 64 captions of the word palette, "tavoub.ini".
using PaletteWords = std::array<QString, 64>;

// The two settings files in the layout the Windows version reads and writes, so either can be carried over.
namespace SettingsFiles {

PaletteWords defaultPaletteWords();

// Reading only ever changes what the file spells out: a missing file, a file that ends early and a value its
// control could not take leave the values as they were. False (with *error set) when the file is there but could
// not be read or is far larger than settings can be: it must not be written over.
bool readTavoIni(const QString &path, TavoSettings &settings, QString *error = nullptr);
bool writeTavoIni(const QString &path, const TavoSettings &settings, QString *error = nullptr);
// The lines each file holds: what a rescue keeps when the file cannot be written.
QStringList tavoIniLines(const TavoSettings &settings);

bool readPalette(const QString &path, PaletteWords &words, QString *error = nullptr);
bool writePalette(const QString &path, const PaletteWords &words, QString *error = nullptr);
QStringList paletteLines(const PaletteWords &words);

} // namespace SettingsFiles
