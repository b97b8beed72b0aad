#pragma once

#include <QString>

#include <functional>
#include <optional>

class Launcher;
class Prompt;

// The handshake with the outside address book: start it, wait for its window, confirm and send a request.
// The person picked there comes back later as "123_1" with the person text in "pSelect.sys".
class AddressBook
{
public:
    static const QString kTitle;       // the address book's window title
    static const QString kProgram;     // its executable in the program folder
    static const QString kSelectFile;  // "pSelect.sys": the person picked
    static const QString kTitleFile;   // "pSelectTP.sys": the window that asks
    static const QString kRequestFile; // "pSelectTPreq.sys": the person to show

    struct Setup
    {
        Prompt &prompt;
        Launcher &launcher;
        QString programFolder;
        QString appDataFolder;
        QString homePage;
        int majorVersion;
        QString messageTitle; // caption of this program's message boxes
    };

    // How the user is asked before a person is opened: the calendar shows the confirmation with the person's
    // picture, the sub-page editor a plain OK/Cancel box.
    enum class Asking { Confirm, MessageBox };

    explicit AddressBook(const Setup &setup);

    void pasteAddress();
    void openPerson(const QString &person, Asking asking = Asking::Confirm);
    // The sub-page editor's request for a person; the answer goes to the window titled windowTitle.
    void addRelatedPersons(const QString &windowTitle);
    // Asks whether to install the missing address book; Yes opens the maker's home page.
    void installPrompt();
    // The same question for any of the maker's programs ("Pellam", "Ferrow").
    static void askToInstall(Prompt &prompt, Launcher &launcher, const QString &product, int majorVersion,
                             const QString &homePage);

    // The first line of "pSelect.sys", which is the person text; nullopt when the file is missing.
    std::optional<QString> pickedPerson() const;

    // How long the address book may take to show its window, and to come to the front.
    int startTimeoutMs = 15000;
    int frontTimeoutMs = 2000;

private:
    bool request(const std::function<bool()> &ask, const QString &remoteKey);
    bool writeRequestFile(const QString &file, const QString &line);
    bool startAndWait();
    QString path(const QString &file) const;

    Setup m_setup;
};
