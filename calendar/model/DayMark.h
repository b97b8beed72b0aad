#pragma once

#include <QColor>
#include <QString>

// A day setting: a short text with one of seven colours, held as text + "《" + digit + "《".
struct DayMark
{
    QString text;
    int colourNumber = 0;
    bool wellFormed = true; // false for hand-edited entries the program never writes

    static DayMark parse(const QString &entry);
    static QString compose(const QString &text, int colourNumber);
    QColor colour() const;

    // The colour the day's number and label are drawn in: one that reads on the grid's and the frame's grounds.
    static QColor colourOf(int colourNumber);
    static QString colourName(int colourNumber);
    static constexpr int kColours = 7;
};
