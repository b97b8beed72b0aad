#pragma once

#include <QObject>
#include <QString>

#include <functional>

class AddressBook;
class DayPanes;
class MonthArea;
class Prompt;
class RemoteKeyReceiver;
class QWidget;

// The keys the calendar window hears before its controls: F12 and F11 with their modifiers, pressed here or sent
// by the address book and the sub-page editors as remote keys, and the panes' keys that stand for a mouse.
class CalendarKeys : public QObject
{
    Q_OBJECT
public:
    struct Setup
    {
        QWidget &window;
        Prompt &prompt;
        QString title; // of the boxes
        DayPanes &panes;
        std::function<AddressBook &()> addressBook;
        MonthArea &month;
        std::function<bool()> isOver; // the shutdown has run: no box any more
    };

    explicit CalendarKeys(const Setup &setup);
    ~CalendarKeys() override;

    RemoteKeyReceiver *receiver() const { return m_receiver; }
    // Real key presses and remote keys alike; true when the key was used.
    bool handleKey(int keyCode, int shiftMask);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Setup m_setup;
    RemoteKeyReceiver *m_receiver = nullptr;
    bool m_receiveFailureShown = false;
};
