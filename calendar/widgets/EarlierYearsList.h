#pragma once

#include "calendar/model/StoredDay.h"

#include <QDate>
#include <QListWidget>
#include <QThreadPool>

// The same day of earlier years beside the panes: one entry per year that holds a note (or whose month file could
// not be read), newest first, with the year and the first lines of its diary and schedule. A click or Enter on an
// entry asks for that day.
class EarlierYearsList : public QListWidget
{
    Q_OBJECT
public:
    explicit EarlierYearsList(QWidget *parent = nullptr);
    ~EarlierYearsList() override;

    // Reads the earlier years of the date from the data folder, away from the window: a month of long notes takes
    // a moment, and ten of them would hold up every step of the date. Another date empties the list at once, so a
    // click never lands on the day before's entries.
    void showDay(const QString &dataFolder, const QDate &date);
    // Reads the shown date again: another computer's month may have arrived.
    void reread();
    // The date whose earlier years the entries show; invalid while the first reading is under way.
    QDate shownDate() const { return m_shownDate; }

Q_SIGNALS:
    void daySelected(const QDate &date);
    // The entries show the reading of the date asked last.
    void filled();

private:
    void fill(int generation, const QDate &date, const QList<StoredDay::Notes> &years);
    void select(QListWidgetItem *item);

    QThreadPool m_reader;
    QString m_dataFolder;
    QDate m_date;
    QDate m_shownDate;
    int m_generation = 0;
};
