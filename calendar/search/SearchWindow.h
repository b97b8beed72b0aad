#pragma once

#include "calendar/search/NoteSearch.h"

#include <QDate>
#include <QStringList>
#include <QWidget>

#include <functional>

class HoverMask;
class Prompt;
class QAbstractButton;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class ToolImage;

// What the search window gets from the calendar window.
struct SearchSetup
{
    Prompt &prompt;
    QString DataFolder;
    QString messageTitle;             // the calendar's caption, title of its message boxes
    std::function<void()> WriteMonth; // writes the loaded month, so the search sees the latest notes
    std::function<void(const QDate &)> setCurrentDate;
    QAbstractButton *Command1 = nullptr; // the calendar's hidden redraw button
};

// Form4, the keyword search: lists the days whose notes hold a keyword, newest first; a click shows the day.
class Form4 : public QWidget
{
    Q_OBJECT
public:
    // Brings the owner's open search window to the front, or opens a new one, which reads the folder afresh.
    static Form4 *open(const SearchSetup &setup, QWidget *owner);

    Form4(const SearchSetup &setup, QWidget *owner);

    void SearchNotes();
    // The list's hit at that row becomes the calendar's day.
    void openHit(int row);

    // The files of the data folder as the window found them when it opened.
    const QStringList &File1() const { return m_file1; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showResult(const SearchResult &result);

    SearchSetup m_setup;
    QStringList m_file1;
    QLabel *m_band = nullptr;
    QLineEdit *m_text1 = nullptr;
    ToolImage *m_image1 = nullptr;
    HoverMask *m_mask = nullptr;
    QListWidget *m_list1 = nullptr;
};
