#include "subpage/RelatedPersons.h"

#include "subpage/PersonText.h"

#include "messaging/AddressBook.h"

#include <QEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>

using namespace Qt::StringLiterals;

namespace {

const QString kAddCaption = u"関係者追加"_s;

} // namespace

RelatedPersons::RelatedPersons(QListWidget *list, Prompt &prompt, AddressBookFactory addressBook)
    : QObject(list), m_list(list), m_prompt(prompt), m_addressBook(std::move(addressBook))
{
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { guarded([this] { openPerson(); }); });
    m_viewport = m_list->viewport();
    m_viewport->installEventFilter(this);
    m_list->installEventFilter(this);
    m_list->setAccessibleDescription(u"EnterかSpaceで開き、Deleteかメニューキーで削除します"_s);
}

QString RelatedPersons::displayName(const QString &person)
{
    return PersonText::displayName(person);
}

void RelatedPersons::guarded(const std::function<void()> &action)
{
    if (m_guard)
        m_guard(action);
    else
        action();
}

QStringList RelatedPersons::entries() const
{
    QStringList texts;
    for (int i = 0; i < m_list->count(); ++i)
        texts << m_list->item(i)->text();
    return texts;
}

QListWidgetItem *RelatedPersons::chosen(By by) const
{
    const QList<QListWidgetItem *> items = m_list->selectedItems();
    if (!items.isEmpty())
        return items.first();
    // Tab into the list makes an entry current, with its focus frame, without selecting it.
    return by == By::Key ? m_list->currentItem() : nullptr;
}

void RelatedPersons::tell(const QString &text, BoxIcon icon)
{
    const auto box = [this, text, icon] {
        if (m_boxOpen)
            return;
        m_boxOpen = true;
        m_prompt.tell(kAddCaption, text, icon);
        m_boxOpen = false;
    };
    if (m_receiveBoxes)
        m_receiveBoxes(box);
    else
        box();
}

void RelatedPersons::addRelatedPersons(const QString &windowTitle)
{
    m_addressBook().addRelatedPersons(windowTitle);
}

void RelatedPersons::receivePerson()
{
    const std::optional<QString> person = m_addressBook().pickedPerson();
    if (!person)
        tell(u"データ受け取り障害"_s, BoxIcon::Error);
    QWidget *window = m_list->window();
    if (window->isMinimized())
        window->showNormal();
    if (!person || person->isEmpty())
        return;
    // Only received persons are checked: a page file may well hold one person twice.
    if (entries().contains(*person)) {
        tell(*person + u" は既に登録されています"_s, BoxIcon::None);
        return;
    }
    m_list->addItem(*person);
}

void RelatedPersons::openPerson(By by)
{
    const QListWidgetItem *item = chosen(by);
    if (!item || item->text().isEmpty())
        return;
    m_addressBook().openPerson(item->text(), AddressBook::Asking::MessageBox);
}

void RelatedPersons::removeSelected(By by)
{
    const QListWidgetItem *item = chosen(by);
    if (!item)
        return;
    // Persons received while the question is open go to the end: the row stays the one asked about.
    const int row = m_list->row(item);
    MessageBoxText box;
    box.title = u"関係者削除"_s;
    box.text = item->text() + u" を削除しますか？"_s;
    box.buttons = BoxButtons::YesNo;
    box.defaultAnswer = BoxAnswer::No;
    if (m_prompt.ask(box) != BoxAnswer::Yes)
        return;
    delete m_list->takeItem(row);
    // Nothing stays selected, so the next right click does not ask about the neighbour; the keyboard stays on the
    // neighbour, where the next key acts.
    m_list->clearSelection();
    const QModelIndex neighbour = m_list->model()->index(qMin(row, m_list->count() - 1), 0);
    m_list->selectionModel()->setCurrentIndex(neighbour, QItemSelectionModel::NoUpdate);
}

bool RelatedPersons::eventFilter(QObject *watched, QEvent *event)
{
    // Only the pointer is compared: the list may be on its way out when its viewport sends its last events.
    if (watched == m_viewport && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::RightButton)
        guarded([this] { removeSelected(); });
    // The keyboard's double click and right click.
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        const int code = key->key();
        if ((code == Qt::Key_Return || code == Qt::Key_Enter || code == Qt::Key_Space) && mods == Qt::NoModifier) {
            guarded([this] { openPerson(By::Key); });
            return true;
        }
        if ((code == Qt::Key_Delete && mods == Qt::NoModifier) || code == Qt::Key_Menu ||
            (code == Qt::Key_F10 && mods == Qt::ShiftModifier)) {
            guarded([this] { removeSelected(By::Key); });
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
