#include "subpage/TitleDialog.h"

#include "platform/Fonts.h"
#include "platform/Prompt.h"
#include "platform/SingleLine.h"
#include "subpagefiles/SubPageName.h"

#include <QComboBox>
#include <QDate>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

using namespace Qt::StringLiterals;

namespace {

const QString kTitleCaption = u"タイトル変更"_s;

QStringList numbers(int first, int last, int width)
{
    QStringList entries;
    for (int n = first; n <= last; ++n)
        entries.append(u"%1"_s.arg(n, width, 10, QChar(u'0')));
    return entries;
}

} // namespace

TitleDialog::TitleDialog(const QString &currentName, const QString &subFolder, Prompt &prompt, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_subFolder(subFolder), m_prompt(prompt)
{
    setObjectName(u"Form2"_s);
    setWindowTitle(kTitleCaption);
    if (parent)
        setWindowIcon(parent->window()->windowIcon());
    setFixedSize(528, 202);

    const QFont font = Fonts::pGothic(12);

    const QRect listPlaces[ListCount] = {
        {16, 24, 81, 24}, {128, 24, 57, 24}, {216, 24, 57, 24}, {336, 24, 57, 24}, {424, 24, 57, 24}};
    const QString units[ListCount] = {u"年"_s, u"月"_s, u"日"_s, u"時"_s, u"分"_s};
    const int unitLefts[ListCount] = {104, 192, 280, 400, 488};
    for (int i = 0; i < ListCount; ++i) {
        auto *list = new QComboBox(this);
        list->setObjectName(u"Combo1(%1)"_s.arg(i));
        list->setGeometry(listPlaces[i]);
        list->setFont(font);
        connect(list, &QComboBox::currentIndexChanged, this, [this, i] { listChanged(List(i)); });
        m_lists[i] = list;
        list->setAccessibleName(units[i]);

        auto *unit = new QLabel(units[i], this);
        unit->setBuddy(list);
        unit->setObjectName(u"Label1(%1)"_s.arg(i));
        unit->setGeometry(unitLefts[i], 32, 17, 17);
        unit->setFont(font);
    }

    auto *titleLabel = new QLabel(u"タイトル"_s, this);
    titleLabel->setObjectName(u"Label1(5)"_s);
    titleLabel->setGeometry(16, 72, 57, 17);
    titleLabel->setFont(font);

    m_title = new QLineEdit(this);
    m_title->setObjectName(u"Text1"_s);
    m_title->setGeometry(80, 72, 425, 25);
    m_title->setFont(font);
    m_title->setAccessibleName(titleLabel->text());
    titleLabel->setBuddy(m_title);
    // The title is part of a file name and of a line in the calendar's list.
    SingleLine::keepFirstLine(m_title);

    m_cancel = new QPushButton(u"キャンセル"_s, this);
    m_cancel->setObjectName(u"Command1(1)"_s);
    m_cancel->setGeometry(16, 144, 97, 41);
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    m_ok = new QPushButton(u"OK"_s, this);
    m_ok->setObjectName(u"Command1(0)"_s);
    m_ok->setGeometry(416, 144, 97, 41);
    // Enter in the title field confirms it, as one expects of a dialog with a single text.
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &TitleDialog::confirm);

    setTabOrder(m_lists[Minute], m_title);
    setTabOrder(m_title, m_ok);
    setTabOrder(m_ok, m_cancel);

    // A field that is not one of its list's entries (a name not in the usual form, a year before 2000) selects
    // the list's first entry: the first year, January, no time. The title is whatever stands from character 20 on.
    const SubPageName::Parts parts = SubPageName::split(currentName);
    m_rememberedDay = parts.day;
    select(Year, numbers(2000, 2100, 4), parts.year);
    // Selecting the month builds the day list and selects the remembered day in it.
    select(Month, numbers(1, 12, 2), parts.month);
    select(Hour, QStringList{u"--"_s} + numbers(0, 23, 2), parts.hour);
    select(Minute, QStringList{u"--"_s} + numbers(0, 59, 2), parts.minute);
    m_title->setText(parts.title);
    m_title->setFocus(Qt::OtherFocusReason);
}

void TitleDialog::select(List list, const QStringList &entries, const QString &wanted)
{
    QComboBox *combo = m_lists[list];
    {
        // Filling is not a choice: only the selection afterwards runs the day-list rule.
        const QSignalBlocker blocker(combo);
        combo->clear();
        combo->addItems(entries);
        combo->setCurrentIndex(-1);
    }
    // A combo box holds far fewer entries than an int counts.
    combo->setCurrentIndex(int(qMax<qsizetype>(0, entries.indexOf(wanted))));
}

void TitleDialog::listChanged(List list)
{
    QComboBox *days = m_lists[Day];
    if (list == Day) {
        if (days->currentIndex() >= 0)
            m_rememberedDay = days->currentText();
        return;
    }
    if (list != Year && list != Month)
        return;
    const QComboBox *year = m_lists[Year];
    const QComboBox *month = m_lists[Month];
    if (year->currentIndex() < 0 || month->currentIndex() < 0)
        return;

    const int dayCount = QDate(year->currentText().toInt(), month->currentText().toInt(), 1).daysInMonth();
    {
        const QSignalBlocker blocker(days);
        days->clear();
        days->addItems(numbers(1, dayCount, 2));
        days->setCurrentIndex(-1);
    }
    // A day the month lacks becomes its last day, and that is remembered: 31 clipped to 30 stays 30.
    bool isNumber = false;
    const int remembered = m_rememberedDay.toInt(&isNumber);
    const int wanted = !isNumber || remembered < 1 ? 1 : qMin(remembered, dayCount);
    days->setCurrentIndex(wanted - 1);
}

void TitleDialog::confirm()
{
    const QString title = SubPageName::fullWidthTitle(m_title->text());
    // The field shows what will be stored, also when the name is refused below.
    m_title->setText(title);

    SubPageName::Parts parts;
    parts.year = m_lists[Year]->currentText();
    parts.month = m_lists[Month]->currentText();
    parts.day = m_lists[Day]->currentText();
    parts.hour = m_lists[Hour]->currentText();
    parts.minute = m_lists[Minute]->currentText();
    parts.title = title;
    const QString name = SubPageName::compose(parts);

    const auto refuse = [this](const QString &text) {
        MessageBoxText box;
        box.title = kTitleCaption;
        box.text = text;
        box.icon = BoxIcon::Warning;
        box.buttons = BoxButtons::Ok;
        m_prompt.ask(box);
    };
    switch (SubPageName::check(name)) {
    case SubPageName::Problem::None:
        break;
    case SubPageName::Problem::TooLong:
        refuse(u"タイトルが長すぎます\n短いタイトルに変更して下さい"_s);
        return;
    case SubPageName::Problem::NotText:
        refuse(u"タイトルに文字として読めない部分があります\n他のタイトルに変更して下さい"_s);
        return;
    default:
        refuse(u"このタイトルは使えません（改行などを含んでいます）\n他のタイトルに変更して下さい"_s);
        return;
    }

    const QFileInfo existing(m_subFolder + u'/' + name);
    if (existing.exists() || existing.isSymLink()) {
        refuse(u"すでに同じ日に同じタイトルのサブページが存在します\n他のタイトルに変更して下さい"_s);
        return;
    }
    m_newName = name;
    accept();
}
