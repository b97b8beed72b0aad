#include "calendar/widgets/DaySettingDialog.h"

#include "calendar/model/DayMark.h"
#include "common/DateText.h"
#include "platform/Colours.h"
#include "platform/SingleLine.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

QLabel *caption(const QString &name, const QString &text, QPoint place, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->move(place);
    label->adjustSize();
    return label;
}

} // namespace

DaySettingDialog::DaySettingDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(u"Form2"_s);
    setWindowTitle(u"日の設定"_s);
    setFont(Fonts::pGothic(9));
    setFixedSize(392, 136);

    caption(u"Label2(2)"_s, u"設定する日"_s, {16, 16}, this);
    m_date = new QLabel(this);
    m_date->setObjectName(u"Label1"_s);
    m_date->setGeometry(16, 32, 265, 25);
    m_date->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_date->setFont(Fonts::pGothic(14.25));

    QLabel *textCaption = caption(u"Label2(0)"_s, u"テキスト（ ○○の日 など )"_s, {16, 80}, this);
    m_text = new QLineEdit(this);
    m_text->setObjectName(u"Text1"_s);
    m_text->setGeometry(16, 96, 265, 18);
    m_text->setMaxLength(kMaxText);
    m_text->setAccessibleName(u"テキスト"_s);
    m_text->setAccessibleDescription(u"○○の日など、20文字まで"_s);
    textCaption->setBuddy(m_text);
    SingleLine::keepFirstLine(m_text);
    QLabel *note = caption(u"Label2(3)"_s, u"※20文字まで"_s, {216, 120}, this);
    note->setFont(Fonts::pGothic(8.25));
    note->adjustSize();

    QLabel *colourCaption = caption(u"Label2(1)"_s, u"色"_s, {304, 80}, this);
    m_colour = new QComboBox(this);
    m_colour->setObjectName(u"Combo1"_s);
    m_colour->setGeometry(304, 96, 73, 20);
    for (int number = 0; number < DayMark::kColours; ++number)
        m_colour->addItem(DayMark::colourName(number));
    m_colour->setCurrentIndex(0);
    m_colour->setAccessibleName(u"色"_s);
    colourCaption->setBuddy(m_colour);
    connect(m_colour, &QComboBox::activated, this, [this] {
        if (isVisible())
            m_text->setFocus(Qt::OtherFocusReason);
    });

    m_delete = new QPushButton(u"削除"_s, this);
    m_delete->setObjectName(u"Command1"_s);
    m_delete->setGeometry(320, 16, 57, 41);
    // A dialog's buttons default to taking Enter; Enter in the text box must not delete the setting.
    m_delete->setAutoDefault(false);
    connect(m_delete, &QPushButton::clicked, this, &DaySettingDialog::remove);

    setTabOrder(m_text, m_colour);
    setTabOrder(m_colour, m_delete);
}

QString DaySettingDialog::edit(const QString &entry, const QDate &date)
{
    if (parentWidget())
        setWindowIcon(parentWidget()->window()->windowIcon());
    load(entry, date);
    // The close box, Escape and 削除 all just hide the dialog; what it then shows is the answer.
    exec();
    return result();
}

void DaySettingDialog::load(const QString &entry, const QDate &date)
{
    // A hand-edited entry shows whole and in black, so that nothing of it is lost by opening it.
    const DayMark mark = DayMark::parse(entry);
    m_loadedEntry = entry;
    m_removed = false;
    m_loadedText = mark.text;
    m_loadedColour = mark.wellFormed ? mark.colourNumber : 0;

    // A longer text from the file stays whole; it may be shortened but not lengthened.
    // An entry is one line of a month file, far inside int's range.
    m_text->setMaxLength(static_cast<int>(qMax<qsizetype>(kMaxText, m_loadedText.size())));
    m_text->setText(m_loadedText);
    // What the box shows of it: a hand-made entry with a line break shows its first line only.
    m_shownText = m_text->text();
    m_colour->setCurrentIndex(m_loadedColour);
    m_date->setText(DateText::shortDate(date));
    m_text->setFocus(Qt::OtherFocusReason);
}

QString DaySettingDialog::result() const
{
    if (m_removed)
        return QString();
    const QString text = m_text->text();
    const int colour = m_colour->currentIndex();
    // Untouched, the entry goes back as it came, hand-edited or not.
    if (text == m_shownText && colour == m_loadedColour)
        return m_loadedEntry;
    return DayMark::compose(text, colour);
}

void DaySettingDialog::remove()
{
    m_text->clear();
    m_colour->setCurrentIndex(0);
    // Even an entry that showed as empty and black goes.
    m_removed = true;
    hide();
}
