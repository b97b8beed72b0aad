#pragma once

#include <QList>
#include <QString>

// A word of a PDF page where pdftotext found it, for tests that print to a PDF file and read it back.
struct PdfWord
{
    QString text;      // as pdftotext -bbox writes it: HTML-escaped
    double left = 0;   // mm from the page's left edge
    double top = 0;    // mm from the page's top edge
    double right = 0;  // mm from the page's left edge
    double height = 0; // points: the size the word was set in
};

namespace PdfWords {

inline constexpr double kMmPerPoint = 25.4 / 72;

// The words of one page (from 1); empty when pdftotext is missing or fails.
QList<PdfWord> of(const QString &pdf, int page = 1);
// The number of pages pdfinfo reports; 0 when it is missing or fails.
int pageCount(const QString &pdf);

} // namespace PdfWords
