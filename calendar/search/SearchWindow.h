#pragma once

#include "calendar/search/NoteSearch.h"

#include <QDate>
#include <QStringList>
#include <QWidget>

#include <functional>

class HoverMask;
class Prompt;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class ToolImage;

// What the search window gets from the calendar window.
struct SearchSetup
{
    Prompt &prompt;
    QString dataFolder;
    QString messageTitle;                       // the calendar's caption, title of its message boxes
    std::function<void()> writeMonth;           // writes the loaded month, so the search sees the latest notes
    std::function<void(const QDate &)> showDay; // makes the date the calendar's and shows it
};

// SearchWindow, the keyword search: lists the days whose notes hold a keyword, newest first; a click shows the day.
class SearchWindow : public QWidget
{
    Q_OBJECT
public:
    // Brings the owner's open search window to the front, or opens a new one, which reads the folder afresh.
    static SearchWindow *open(const SearchSetup &setup, QWidget *owner);

    SearchWindow(const SearchSetup &setup, QWidget *owner);

    // Searches the files for the keyword box's text and lists the hits.
    void searchNotes();
    // The list's hit at that row becomes the calendar's day.
    void openHit(int row);

    // The files of the data folder as the window found them when it opened.
    const QStringList &files() const { return m_files; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showResult(const SearchResult &result);

    SearchSetup m_setup;
    QStringList m_files;
    QLabel *m_band = nullptr;
    QLineEdit *m_keywordBox = nullptr;
    ToolImage *m_searchImage = nullptr;
    HoverMask *m_mask = nullptr;
    QListWidget *m_hitList = nullptr;
};
