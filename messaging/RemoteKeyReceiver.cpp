#include "messaging/RemoteKeyReceiver.h"

#include "platform/TitledWindow.h"
#include "platform/WindowFinder.h"

#include <QMetaObject>
#include <QWidget>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

// What the Windows version's message label showed between messages; a peer that sends it asks for nothing.
const QString kResting = u"SEND"_s;

} // namespace

RemoteKeyReceiver::RemoteKeyReceiver(QWidget *window, KeyHandler keyHandler)
    : QObject(window), m_window(window), m_keyHandler(std::move(keyHandler))
{}

RemoteKeyReceiver::~RemoteKeyReceiver()
{
    detach();
}

bool RemoteKeyReceiver::attach(const QString &title, QString *error)
{
    return registerTitle(title, error) == TitledWindow::Registration::Registered;
}

TitledWindow::Registration RemoteKeyReceiver::registerTitle(const QString &title, QString *error,
                                                            const std::function<bool()> &switchOver)
{
    if (!m_titled) {
        m_titled = new TitledWindow(
            m_window,
            // 1 done, 0 not: a peer can tell that a text it sent did nothing.
            [this](const QString &text) { return receive(text) ? 1u : 0u; }, this);
    }
    return m_titled->registerTitle(title, error, switchOver);
}

void RemoteKeyReceiver::detach()
{
    if (m_titled)
        m_titled->close();
}

bool RemoteKeyReceiver::receive(const QString &text)
{
    // A text served while another one's handler waits keeps its parts apart from that one's.
    const bool outerDelivering = std::exchange(m_delivering, true);
    QList<std::function<void()>> outerParts = std::exchange(m_afterAnswer, {});
    const bool acted = dispatch(text);
    m_delivering = outerDelivering;
    // Queued: the transport writes the answer as soon as this returns, before any queued call runs.
    for (const auto &part : std::exchange(m_afterAnswer, std::move(outerParts)))
        QMetaObject::invokeMethod(this, part, Qt::QueuedConnection);
    return acted;
}

void RemoteKeyReceiver::afterAnswer(const std::function<void()> &part)
{
    if (m_delivering)
        m_afterAnswer.append(part);
    else
        part();
}

bool RemoteKeyReceiver::dispatch(const QString &text)
{
    if (text == kResting || !m_keyHandler)
        return false;
    const RemoteKey key = RemoteKey::parse(text);
    return m_keyHandler(key.keyCode, key.shiftMask);
}

bool sendRemoteKey(const QString &title, const QString &text, int findTimeoutMs)
{
    if (!WindowFinder::waitUntil([&] { return WindowFinder::exists(title, 500); }, findTimeoutMs))
        return false;
    // Bring it to the front, but go on after a while even if the desktop will not let it come.
    for (int attempt = 0; attempt < 10 && !WindowFinder::isInFront(title, 500); ++attempt) {
        WindowFinder::bringToFront(title, 500);
        WindowFinder::waitUntil([] { return false; }, 30);
    }
    const auto answer = WindowFinder::sendText(title, text);
    return answer.has_value();
}
