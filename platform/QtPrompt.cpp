/*
 * Shows the Prompt's questions as modal Qt boxes over the remembered parent window, with Japanese
 * button labels, and turns every box that nobody answered into the answer that lets nothing
 * happen. A pending shutdown is checked before a box opens and again after it closes, because
 * ShutdownRule closes open boxes and that close must not count as consent. confirm reuses ask with
 * a plain OK/Cancel question.
 */
#include "platform/QtPrompt.h"

#include "common/LineEnds.h"
#include "platform/ShutdownRule.h"
#include "platform/SingleLine.h"
#include "platform/TitleRoom.h"

#include <QAbstractButton>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

using namespace Qt::StringLiterals;

QtPrompt::QtPrompt(QWidget *parent) : m_parent(parent)
{}

// m_parent is a QPointer, so if the window is destroyed it reads as null and later boxes open
// without a parent.
void QtPrompt::setParent(QWidget *parent)
{
    m_parent = parent;
}

namespace {

// The return after the switch is reached only for a value outside the enumeration.
QMessageBox::StandardButton toButton(BoxAnswer answer)
{
    switch (answer) {
    case BoxAnswer::Ok:
        return QMessageBox::Ok;
    case BoxAnswer::Cancel:
        return QMessageBox::Cancel;
    case BoxAnswer::Yes:
        return QMessageBox::Yes;
    case BoxAnswer::No:
        return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon toIcon(BoxIcon icon)
{
    switch (icon) {
    case BoxIcon::None:
        return QMessageBox::NoIcon;
    case BoxIcon::Information:
        return QMessageBox::Information;
    case BoxIcon::Warning:
        return QMessageBox::Warning;
    case BoxIcon::Error:
        return QMessageBox::Critical;
    case BoxIcon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

} // namespace

BoxAnswer QtPrompt::ask(const MessageBoxText &box)
{
    // A box asked for on the way out is never shown; the caller gets the refusing answer, for
    // example Cancel for OkCancel or No for YesNo.
    if (ShutdownRule::pending())
        return refusingAnswer(box.buttons);
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    if (box.buttons == BoxButtons::OkCancel)
        buttons = QMessageBox::Ok | QMessageBox::Cancel;
    else if (box.buttons == BoxButtons::YesNo)
        buttons = QMessageBox::Yes | QMessageBox::No;

    QMessageBox dialog(toIcon(box.icon), box.title, box.text, buttons, m_parent);
    // The standard buttons as a Japanese desktop labels them, whether or not Qt's translation is installed.
    const std::pair<QMessageBox::StandardButton, QString> labels[] = {{QMessageBox::Ok, u"OK"_s},
                                                                      {QMessageBox::Cancel, u"キャンセル"_s},
                                                                      {QMessageBox::Yes, u"はい(&Y)"_s},
                                                                      {QMessageBox::No, u"いいえ(&N)"_s}};
    for (const auto &[button, label] : labels) {
        if (QAbstractButton *shown = dialog.button(button))
            shown->setText(label);
    }
    dialog.setDefaultButton(toButton(box.defaultAnswer));
    TitleRoom::widen(dialog);
    dialog.exec();
    // Closed by the end of the program, or by the close box or Escape: nobody chose to go ahead.
    if (ShutdownRule::pending() || dialog.clickedButton() == nullptr)
        return refusingAnswer(box.buttons);
    // Of the buttons shown, only Ok is left over, and the default branch maps it to Ok.
    switch (dialog.standardButton(dialog.clickedButton())) {
    case QMessageBox::Cancel:
        return BoxAnswer::Cancel;
    case QMessageBox::Yes:
        return BoxAnswer::Yes;
    case QMessageBox::No:
        return BoxAnswer::No;
    default:
        return BoxAnswer::Ok;
    }
}

std::optional<QString> QtPrompt::input(const QString &prompt, const QString &title, const QString &proposed)
{
    if (ShutdownRule::pending())
        return std::nullopt;
    QInputDialog dialog(m_parent);
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setTextValue(proposed);
    dialog.setOkButtonText(u"OK"_s);
    dialog.setCancelButtonText(u"キャンセル"_s);
    if (auto *edit = dialog.findChild<QLineEdit *>())
        SingleLine::keepFirstLine(edit);
    TitleRoom::widen(dialog);
    // Cancel, Escape or a shutdown during the dialog all give nullopt, so nothing half-entered is
    // used.
    if (dialog.exec() != QDialog::Accepted || ShutdownRule::pending())
        return std::nullopt;
    // The answer is one line of a line-based file.
    return LineEnds::firstLine(dialog.textValue(), LineEnds::Rule::Any).toString();
}

bool QtPrompt::confirm(LinkKind, const QString &message)
{
    // The kind is ignored because this plain box shows no picture. Only OK returns true; Cancel,
    // the close box or a shutdown return false.
    return ask({QString(), message, BoxIcon::Question, BoxButtons::OkCancel, BoxAnswer::Ok}) == BoxAnswer::Ok;
}
