#include "subpage/PageTitle.h"

#include "messaging/RemoteKeyReceiver.h"
#include "platform/WindowFinder.h"
#include "subpage/SubPageStore.h"

#include <QDeadlineTimer>

using namespace Qt::StringLiterals;

namespace PageTitle {

namespace {

const QString kOpenElsewhere =
    u"このサブページはすでに別のウィンドウで開かれています。\nタスクバーなどからそのウィンドウを表示してください"_s;

} // namespace

Start claim(RemoteKeyReceiver &receiver, const QString &name, QString *message, int patienceMs)
{
    const QDeadlineTimer deadline(patienceMs);
    for (;;) {
        QString error;
        switch (receiver.registerTitle(name, &error)) {
        case TitledWindow::Registration::Registered:
            return Start::Registered;
        case TitledWindow::Registration::Held:
            break;
        case TitledWindow::Registration::Failed:
        case TitledWindow::Registration::Declined:
            if (message)
                *message = u"サブページのウィンドウを登録できませんでした\n"_s + error;
            return Start::Refused;
        }
        // The holder may have taken the title a moment ago and not listen yet, or be ending: ask again shortly.
        const int wait = int(qBound(qint64(100), deadline.remainingTime(), qint64(2000)));
        switch (WindowFinder::askToFront(name, wait)) {
        case WindowFinder::Front::Came:
            return Start::OtherEditorBroughtForward;
        case WindowFinder::Front::Refused:
            // The editor that has the page is there but may not raise itself (native Wayland): say so now.
            if (message)
                *message = kOpenElsewhere;
            return Start::Refused;
        case WindowFinder::Front::NoAnswer:
            break;
        }
        if (deadline.hasExpired()) {
            if (message)
                *message = u"このサブページはすでに開かれています"_s;
            return Start::Refused;
        }
        WindowFinder::waitUntil([] { return false; }, 50);
    }
}

Rename rename(RemoteKeyReceiver &receiver, const SubPageStore &store, const QString &from, const QString &to,
              QString *message)
{
    QString error;
    const auto registered = receiver.registerTitle(to, &error, [&] { return store.rename(from, to, &error); });
    switch (registered) {
    case TitledWindow::Registration::Registered:
        return Rename::Renamed;
    case TitledWindow::Registration::Held:
        // Its own file may be gone, but the other editor writes it again when it closes.
        if (message)
            *message = u"同じ名前のサブページがほかのウィンドウで開かれています\n他のタイトルに変更して下さい"_s;
        return Rename::TitleTaken;
    case TitledWindow::Registration::Failed:
    case TitledWindow::Registration::Declined:
        break;
    }
    if (message)
        *message = u"名前を変更できませんでした\n"_s + error;
    return Rename::Failed;
}

} // namespace PageTitle
