#pragma once

#include "calendar/model/MonthTables.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

// One listed day.
struct SearchHit
{
    QString entry; // the list's text, yyyy年mm月dd日
    QDate date;
    // The month file and its lines that matched (0 for the first line). The tip reads them again when it is
    // shown, so the search keeps no file's bytes.
    QString file;
    std::array<int, 4> matchingLines{};
    int matchingCount = 0;

    // What the tip shows: the matching lines as plain text, one after the other, at most kTipLength characters.
    QString noteText() const;
    static constexpr int kTipLength = 200;
};

// Its members all move by plain copy, so a long hit list grows without rebuilding each hit.
Q_DECLARE_TYPEINFO(SearchHit, Q_RELOCATABLE_TYPE);

struct SearchResult
{
    QList<SearchHit> hits; // newest first
    int skipped = 0;       // files that are no month file or could not be read
};

// Finds the days whose stored notes contain a keyword, straight from the month files' CP932 bytes:
// the keywords are put into stored form and encoded once, so no file needs decoding to be searched.
class NoteSearch
{
public:
    // The box's text with every full-width space made half-width; the box shows it so.
    static QString halfWidthSpaces(const QString &text);
    // K1 before the first space, K2 everything after it; no space: both are the whole text.
    static std::array<QString, 2> splitKeywords(const QString &text);

    // The names of the files right in the folder (not in its sub-folders), sorted by name.
    static QStringList listFiles(const QString &folder);
    // yyyymm of a month from 2000/01 to 2100/12.
    static bool isMonthFileName(const QString &name);

    // The keyword text as the box holds it, full-width spaces already made half-width.
    NoteSearch(const QString &folder, const QString &keywordText);

    // Every file of the list, the last name first.
    SearchResult search(const QStringList &files);
    // Both in one: what the folder holds now.
    static SearchResult search(const QString &folder, const QString &keywordText);

    // Appends the hits of one file, day 31 first. False when the file was skipped.
    bool searchMonthFile(const QString &name, QList<SearchHit> &hits);

private:
    // Looks for one stored, encoded keyword in a file's bytes.
    class Finder
    {
    public:
        explicit Finder(QByteArray keyword = {}) : m_keyword(std::move(keyword)) {}
        bool isEmpty() const { return m_keyword.isEmpty(); }
        // The first occurrence in [from, to), or -1.
        qsizetype find(const char *data, qsizetype from, qsizetype to);

    private:
        void tune(const char *data, qsizetype size);

        QByteArray m_keyword;
        qsizetype m_rare = -1; // the keyword's byte to look for first; -1 until the first file is seen
    };

    void markKeyword(Finder &finder);

    QString m_folder;
    std::array<Finder, 2> m_finders; // the second is empty when both keywords are the same
    bool m_emptyKeyword = false;
    QByteArray m_buffer;
    std::vector<MonthFile::Span> m_lines;
    // Per line of the file (index = line number - 1): whether a keyword occurs in it.
    std::array<bool, MonthFile::kLines> m_lineHit{};
};
