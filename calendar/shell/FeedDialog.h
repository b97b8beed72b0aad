#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

// "スマホで見る": the calendar file of the notes that other calendars read, and the way in from other calendars.
// It says what is asked; the window does it.
class FeedDialog : public QDialog
{
    Q_OBJECT
public:
    FeedDialog(const QString &schedulePath, const QString &diaryPath, QWidget *parent = nullptr);

    void setFeedOn(bool on);
    // The last write of the files, or why it failed; empty before the first.
    void setState(const QString &text);

Q_SIGNALS:
    void feedToggled(bool on);
    void openFolderAsked();
    void importAsked();
    void serverAsked();

private:
    QCheckBox *m_feedOn = nullptr;
    QLabel *m_paths = nullptr;
    QLabel *m_state = nullptr;
    QPushButton *m_openFolder = nullptr;
};
