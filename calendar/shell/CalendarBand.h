#pragma once

#include <QObject>
#include <QString>

#include <optional>

class QCheckBox;
class QLabel;
class QWidget;

// The window's top: the dark band that carries the tool bar and the version, the green strip below it, and on the
// strip the choice to start with the session.
class CalendarBand : public QObject
{
    Q_OBJECT
public:
    explicit CalendarBand(QWidget &window);
    // Made after the month view and the panes, which keeps its place in the keyboard's order.
    void addStartAtLogin();
    void showVersion();
    void layOut(int width);
    bool startsAtLogin() const;
    void setStartsAtLogin(bool on);
    // Writes or removes the autostart entry as the box says; the reason when it could not.
    std::optional<QString> updateStartAtLogin(const QString &startupFolder, const QString &program) const;

Q_SIGNALS:
    // The pointer moved over the band: the tool bar's hover mask goes.
    void pointerMoved();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget &m_window;
    QLabel *m_band = nullptr;
    QLabel *m_strip = nullptr;
    QCheckBox *m_startAtLogin = nullptr;
};
