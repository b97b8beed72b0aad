#pragma once

#include <QDate>
#include <QObject>
#include <QString>

class CalendarController;
class EarlierYearsList;
class MonthStore;
class MonthView;
class NoteEdit;
class NotePane;
class Prompt;
class QKeyEvent;
class QListWidget;
class QSize;
class QWidget;
class WordPalette;
struct ShownSettings;

// The selected day's side of the calendar window: the schedule and diary panes, the day's sub-pages, the same day
// of earlier years and the word palette below the panes; opening, closing and laying them out, and the focus.
class DayPanes : public QObject
{
    Q_OBJECT
public:
    struct Setup
    {
        QWidget &window; // the panes' parent
        MonthView &monthView;
        CalendarController &control;
        Prompt &prompt;
        QString title; // of the boxes
    };

    explicit DayPanes(const Setup &setup);
    ~DayPanes() override;
    // Made after the window's other controls, which keeps its place in the keyboard's order.
    void addPalette();

    NoteEdit *notes(int pane) const { return m_notes[pane]; }
    NotePane *pane(int pane) const { return m_pane[pane]; }
    QListWidget *subPageList() const { return m_subPageList; }
    NotePane *earlierPane() const { return m_earlierPane; }
    WordPalette *palette() const { return m_palette; }
    int activePane() const { return m_activePane; }

    // The day the store shows, in the panes and their captions; a month that could not be read takes nothing.
    void showDay(const MonthStore &shown, const QDate &day);
    // The tables changed under the panes: their notes and the sub-pages as stored.
    void showStored(const MonthStore &shown);
    void refreshSubPageList();
    // The earlier years' column, shown or not; its list follows the day once shown.
    void setEarlierYearsShown(bool shown);
    void showEarlierYears(const QDate &day);
    void rereadEarlierYears();

    void openNotePane(int pane);
    void closeNotePane(int pane);
    void openSubPageList();
    void closeSubPageList();
    // The panes and the palette in the window's client size, the panes in what the earlier years leave of it.
    void layOut(const QSize &client);

    // At the caret of the active pane; a selection is not replaced: it follows the inserted text.
    void insertAtCaret(const QString &text);
    void insertPaletteWord(int index);
    void editPaletteWord(int index);
    // The keys that stand for a mouse on the panes and the palette; true when the key was used.
    bool controlKey(QObject *watched, QKeyEvent *key);

    // Which panes are open and the palette's words, into the settings.
    void fillSettings(ShownSettings &shown) const;

Q_SIGNALS:
    // A double click or Ctrl+Enter in a note pane: the person, address or sub-page at the caret.
    void linkAsked(int pane, int caret);
    // A day of the earlier years' list was chosen.
    void daySelected(const QDate &date);
    // The pointer moved over the sub-page list: the tool bar's hover mask goes.
    void pointerMoved();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildNotePanes();
    void buildEarlierYears();
    QSize panesArea(const QSize &client) const;
    void paneGotFocus(int pane);
    void paneLostFocus(int pane);
    void updateTypingMarks();

    Setup m_setup;
    NoteEdit *m_notes[2] = {};
    NotePane *m_pane[3] = {};
    QListWidget *m_subPageList = nullptr;
    NotePane *m_earlierPane = nullptr;
    EarlierYearsList *m_earlierList = nullptr;
    WordPalette *m_palette = nullptr;
    int m_activePane = 0;
};
