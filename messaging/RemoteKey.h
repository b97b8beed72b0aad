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
