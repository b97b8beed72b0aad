/*
 * Routes F11 and F12 from two sources into one handler. The application-wide filter turns real key
 * presses in the calendar window into a RemoteKey code and modifier mask, and the receiver passes
 * remote keys through the lambda given to it here. handleKey acts only on Shift+F12, which inserts
 * the address book's picked person at the caret, and Ctrl+F11, which redraws the day and focuses
 * the sub-page list. Presses it does not take go to the panes' controlKey.
 */
#include "calendar/shell/CalendarKeys.h"

#include "calendar/shell/DayPanes.h"
#include "calendar/shell/MonthArea.h"
#include "messaging/AddressBook.h"
#include "messaging/RemoteKey.h"
#include "messaging/RemoteKeyReceiver.h"
#include "platform/Prompt.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QWidget>

using namespace Qt::StringLiterals;

CalendarKeys::CalendarKeys(const Setup &setup) : m_setup(setup)
{
    m_receiver = new RemoteKeyReceiver(&m_setup.window,
                                       [this](int keyCode, int shiftMask) { return handleKey(keyCode, shiftMask); });
    // The window sees every key of its controls first.
    qApp->installEventFilter(this);
}

CalendarKeys::~CalendarKeys()
{
    // Undoes the application-wide install made in the constructor.
    qApp->removeEventFilter(this);
}

bool CalendarKeys::eventFilter(QObject *watched, QEvent *event)
{
    // The window() test keeps presses in other top-level windows, the search window among them,
    // away from these keys.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget *>(watched)->window() == &m_setup.window) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Any other key gives code 0 and skips handleKey but can still reach controlKey.
        const int code = key->key() == Qt::Key_F11 ? RemoteKey::kF11 : key->key() == Qt::Key_F12 ? RemoteKey::kF12 : 0;
        const Qt::KeyboardModifiers mods = key->modifiers();
        // The mask must match exactly: Shift+F12 gives kShift and is taken, while Ctrl+Shift+F12
        // gives kShift|kCtrl and handleKey returns false.
        const int mask = (mods & Qt::ShiftModifier ? RemoteKey::kShift : 0) |
                         (mods & Qt::ControlModifier ? RemoteKey::kCtrl : 0) |
                         (mods & Qt::AltModifier ? RemoteKey::kAlt : 0);
        if (code && handleKey(code, mask))
            return true;
        if (m_setup.panes.controlKey(watched, key))
            return true;
    }
    return QObject::eventFilter(watched, event);
}

bool CalendarKeys::handleKey(int keyCode, int shiftMask)
{
    if (keyCode == RemoteKey::kF12 && shiftMask == RemoteKey::kShift) {
        // An empty result means the address book gave no answer; a present but empty name is not a
        // failure.
        const auto person = m_setup.addressBook().pickedPerson();
        // A flood of requests while the box is up adds no second box; a window closed meanwhile shows none.
        if (!person) {
            m_receiver->afterAnswer([this] {
                if (m_receiveFailureShown || m_setup.isOver())
                    return;
                m_receiveFailureShown = true;
                m_setup.prompt.tell(m_setup.title, u"データ受け取り障害"_s, BoxIcon::None);
                m_receiveFailureShown = false;
            });
        }
        // The window is restored even when the request failed, so the failure box is seen.
        if (m_setup.window.isMinimized())
            m_setup.window.showNormal();
        // An empty name inserts nothing, yet the key still counts as used.
        if (person && !person->isEmpty())
            m_setup.panes.insertAtCaret(u"＜"_s + *person + u"＞"_s);
        return true;
    }
    if (keyCode == RemoteKey::kF11 && shiftMask == RemoteKey::kCtrl) {
        // Drawing the day reads the sub-page folder again and lists what it holds.
        m_setup.month.redraw();
        m_setup.panes.subPageList()->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return false;
}
