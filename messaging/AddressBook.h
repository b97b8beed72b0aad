#pragma once

#include <QString>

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

    explicit AddressBook(const Setup &setup);

    void PasteAddress();
    void OpenPersonInAddressBook(const QString &person);
    // Asks whether to install the missing address book; Yes opens the maker's home page.
    void installPrompt();
    // The same question for any of the maker's programs ("Pellam", "Ferrow").
    static void askToInstall(Prompt &prompt, Launcher &launcher, const QString &product, int majorVersion,
                             const QString &homePage);

    // The first line of "pSelect.sys"; nullopt when the file is missing.
    std::optional<QString> pickedPerson() const;

    // How long the address book may take to show its window, and to come to the front.
    int startTimeoutMs = 15000;
    int frontTimeoutMs = 2000;

private:
    bool request(const QString &confirmation, const QString &remoteKey);
    bool startAndWait();
    QString path(const QString &file) const;

    Setup m_setup;
};
