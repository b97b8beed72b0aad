#pragma once

#include <QString>

// A remote key press: "<key code>_<shift mask>", e.g. "122_2" for Ctrl+F11.
struct RemoteKey
{
    int keyCode = 0;
    int shiftMask = 0;

    static constexpr int kShift = 1;
    static constexpr int kCtrl = 2;
    static constexpr int kAlt = 4;
    static constexpr int kF11 = 122;
    static constexpr int kF12 = 123;

    // Reads the leading numbers before and after the first "_"; nothing readable counts as 0, and
    // values outside 16 bits wrap as a 16-bit integer would not hold them: they give no key at all.
    static RemoteKey parse(const QString &text);
    QString text() const;
    bool operator==(const RemoteKey &) const = default;
};

// What the programs ask each other for. A key goes to the window found by its title; the address book answers a
// pick with kPersonPicked once "pSelect.sys" holds the person.
namespace RemoteKeys {

// To the address book (after "pSelectTP.sys" names the asking window where it needs one):
inline constexpr RemoteKey kPickToPaste{RemoteKey::kF11, RemoteKey::kShift};       // "122_1": a person to paste
inline constexpr RemoteKey kPickRelatedPersons{RemoteKey::kF11, RemoteKey::kCtrl}; // "122_2": persons for a page
inline constexpr RemoteKey kShowPerson{RemoteKey::kF11, RemoteKey::kAlt}; // "122_4": the one in "pSelectTPreq.sys"
// To the calendar: a sub-page file was created, renamed or deleted.
inline constexpr RemoteKey kSubPagesChanged{RemoteKey::kF11, RemoteKey::kCtrl}; // "122_2"
// From the address book to the window that asked.
inline constexpr RemoteKey kPersonPicked{RemoteKey::kF12, RemoteKey::kShift}; // "123_1"

} // namespace RemoteKeys

// The titles the programs find each other's windows by.
namespace PeerTitles {

// The calendar's main window.
inline const QString kCalendar = QStringLiteral("Mirelo[Ombrelアプリ]");

} // namespace PeerTitles
