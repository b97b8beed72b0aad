#pragma once

#include "platform/Prompt.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class AddressBook;
class QListWidget;
class QListWidgetItem;

// The related-persons list of a sub-page: persons arrive from the address book, a double click (Enter, Space) opens
// one there and a right click (Delete, the menu key) removes one. Entries are person texts, kept as the address book
// made them.
class RelatedPersons : public QObject
{
    Q_OBJECT
public:
    // Builds the address book's handshake for the window as it is named at that moment.
    using AddressBookFactory = std::function<AddressBook()>;

    RelatedPersons(QListWidget *list, Prompt &prompt, AddressBookFactory addressBook);

    // The name the export and the print show: the text before the first two blanks and "[", or the whole text
    // when it has none.
    static QString displayName(const QString &person);

    // Runs each action the list starts by itself (double click, right click) inside the window's own bookkeeping of
    // open boxes.
    using Guard = std::function<void(const std::function<void()> &action)>;
    void setGuard(Guard guard) { m_guard = std::move(guard); }
    // Runs the boxes of a received person; a sender waiting for its answer must have it before they show.
    using BoxRunner = std::function<void(const std::function<void()> &box)>;
    void setReceiveBoxes(BoxRunner runner) { m_receiveBoxes = std::move(runner); }

    void addRelatedPersons(const QString &windowTitle);
    // "123_1" or Shift+F12: adds the person last picked in the address book (the first line of "pSelect.sys").
    void receivePerson();
    // What the pointer or a key acts on: the selected entry; a key also acts on the entry it stands on when none is
    // selected, as after Tab into the list.
    enum class By { Pointer, Key };
    // Opens the entry in the address book.
    void openPerson(By by = By::Pointer);
    // Asks, then removes the entry.
    void removeSelected(By by = By::Pointer);

    QStringList entries() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QListWidgetItem *chosen(By by) const;
    void guarded(const std::function<void()> &action);
    void tell(const QString &text, BoxIcon icon);

    QListWidget *m_list;
    QWidget *m_viewport;
    Prompt &m_prompt;
    AddressBookFactory m_addressBook;
    Guard m_guard;
    BoxRunner m_receiveBoxes;
    // A flood of "123_1" while one of its boxes is open adds no second box.
    bool m_boxOpen = false;
};
