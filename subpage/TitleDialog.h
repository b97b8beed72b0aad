#pragma once

#include <QDialog>

#include <array>

class Prompt;
class QComboBox;
class QLineEdit;
class QPushButton;

// Form2: picks a new day, time of day and title for a sub-page and makes sure no page of that name exists yet.
// Created anew for every rename; the caller reads newName() after it closed.
class TitleDialog : public QDialog
{
    Q_OBJECT
public:
    enum List { Year, Month, Day, Hour, Minute, ListCount };

    TitleDialog(const QString &currentName, const QString &subFolder, Prompt &prompt, QWidget *parent = nullptr);

    // The accepted name; empty while the dialog has not been accepted.
    QString newName() const { return m_newName; }

private:
    void listChanged(List list);
    void confirm();
    void select(List list, const QStringList &entries, const QString &wanted);

    std::array<QComboBox *, ListCount> m_lists{};
    QLineEdit *m_title = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;

    QString m_subFolder;
    Prompt &m_prompt;
    // The day chosen last, so that it survives a change of month that had to shorten it only as far as needed.
    QString m_rememberedDay;
    QString m_newName;
};
