#pragma once

#include <QString>

class RemoteKeyReceiver;
class SubPageStore;

// An editor's hold on its page's name, which is its window's title: one editor per page, and a rename moves the
// title and the files together.
namespace PageTitle {

enum class Start {
    Registered,
    OtherEditorBroughtForward, // another editor has the page: it is in front now, and this one must end
    Refused,                   // the title could not be taken; *message says why
};

// Registers the editor under the page's name. When another editor holds it, that one is brought to the front
// instead; one that is still starting or just ending is given patienceMs to answer or let go.
Start claim(RemoteKeyReceiver &receiver, const QString &name, QString *message, int patienceMs = 5000);

enum class Rename {
    Renamed,
    TitleTaken, // another editor holds the new name
    Failed,     // the files could not move or the title could not be registered
};

// Registers under the new name and, while both names are held, moves the page's files. Anything but Renamed leaves
// title, registration and files as they were, with a sentence for the user in *message.
Rename rename(RemoteKeyReceiver &receiver, const SubPageStore &store, const QString &from, const QString &to,
              QString *message);

} // namespace PageTitle
