#pragma once

#include <QDate>
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The day-setting dialog. It has no OK button: whatever it shows when it is hidden, by its close box
// or by 削除, becomes the day's setting. Created once and shown again for every edit.
class DaySettingDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kMaxText = 20;

    explicit DaySettingDialog(QWidget *parent = nullptr);

    // Shows the dialog modally for the entry of a day and returns the new entry ("" for none).
    QString edit(const QString &entry, const QDate &date);

    // Fills the controls from a day's entry, as every opening does.
    void load(const QString &entry, const QDate &date);
    // The entry the controls now stand for; the loaded entry itself while they still show what it showed.
    QString result() const;

private:
    void remove();

    QLabel *m_date = nullptr;
    QLineEdit *m_text = nullptr;
    QComboBox *m_colour = nullptr;
    QPushButton *m_delete = nullptr;

    QString m_loadedEntry;
    QString m_loadedText;
    QString m_shownText;
    int m_loadedColour = 0;
    bool m_removed = false;
};
