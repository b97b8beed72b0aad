#pragma once

#include "calendar/caldav/ServerSettings.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// "サーバーと同期": the CalDAV calendars the notes go to and come back from, the user and the password, a check of
// the connection and the state of the sync. It says what is asked; the window does it.
class ServerDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ServerDialog(QWidget *parent = nullptr);

    // passwordKept: the keyring holds one for the user; the field stays empty and says so.
    void setSettings(const ServerSettings &settings, bool passwordKept);
    ServerSettings settings() const;
    QString password() const;
    void setCheckResult(const QString &text);
    void setState(const QString &text);
    // total 0 hides the progress.
    void setProgress(int done, int total, const QString &text);

Q_SIGNALS:
    void checkAsked();
    void saveAsked();
    void syncNowAsked();

private:
    QLineEdit *m_schedule = nullptr;
    QLineEdit *m_diary = nullptr;
    QLineEdit *m_user = nullptr;
    QLineEdit *m_password = nullptr;
    QLabel *m_checkResult = nullptr;
    QLabel *m_state = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_progressText = nullptr;
    QPushButton *m_check = nullptr;
};
