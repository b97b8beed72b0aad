#include "calendar/widgets/EarlierYearsList.h"

#include "common/DateText.h"
#include "common/LineEnds.h"
#include "platform/AccessibleNames.h"

#include <QPalette>

using namespace Qt::StringLiterals;

namespace {

constexpr int kTipLength = 400;

QString clipped(const QString &text)
{
    return text.size() > kTipLength ? text.left(kTipLength) + u'…' : text;
}

QString entryText(const StoredDay::Notes &notes)
{
    QString text = u"%1年(%2)"_s.arg(notes.date.year()).arg(DateText::weekdayChar(notes.date));
    switch (notes.kind) {
    case StoredDay::Notes::Kind::Unreadable:
    case StoredDay::Notes::Kind::Missing:
        return text + u"\nこの月のデータファイルを読み込めません"_s;
    case StoredDay::Notes::Kind::Damaged:
        return text + u"\nこの月のデータファイルは壊れています"_s;
    case StoredDay::Notes::Kind::Read:
        break;
    }
    const QString diary = LineEnds::firstLineWithText(notes.diary);
    const QString schedule = LineEnds::firstLineWithText(notes.schedule);
    if (!diary.isEmpty())
        text += u'\n' + diary;
    if (!schedule.isEmpty())
        text += u"\n予定　"_s + schedule;
    return text;
}

QString tipText(const StoredDay::Notes &notes)
{
    if (notes.kind != StoredDay::Notes::Kind::Read)
        return notes.reason;
    QStringList parts;
    if (!notes.diary.trimmed().isEmpty())
        parts << u"日記\n"_s + clipped(notes.diary.trimmed());
    if (!notes.schedule.trimmed().isEmpty())
        parts << u"予定\n"_s + clipped(notes.schedule.trimmed());
    return parts.join(u"\n\n"_s);
}

} // namespace

EarlierYearsList::EarlierYearsList(QWidget *parent) : QListWidget(parent)
{
    setObjectName(u"EarlierYears"_s);
    AccessibleNames::name(this, AccessibleNames::Control::EarlierYears);
    setFocusPolicy(Qt::StrongFocus);
    // A long first line is cut at the column's edge; the tip shows the note whole.
    setTextElideMode(Qt::ElideRight);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Each year takes two or three lines; the shading tells where one ends.
    setAlternatingRowColors(true);
    setWordWrap(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // One reading at a time, in order: a later date's result always comes last.
    m_reader.setMaxThreadCount(1);
    connect(this, &QListWidget::itemClicked, this, &EarlierYearsList::select);
    connect(this, &QListWidget::itemActivated, this, &EarlierYearsList::select);
}

EarlierYearsList::~EarlierYearsList()
{
    // A reading still under way posts to this list; it must be over first.
    m_reader.clear();
    m_reader.waitForDone();
}

void EarlierYearsList::showDay(const QString &dataFolder, const QDate &date)
{
    if (date != m_date || dataFolder != m_dataFolder) {
        clear();
        m_shownDate = QDate();
    }
    m_dataFolder = dataFolder;
    m_date = date;
    reread();
}

void EarlierYearsList::reread()
{
    if (!m_date.isValid())
        return;
    const int generation = ++m_generation;
    // A reading not yet begun is for a date no longer asked for.
    m_reader.clear();
    m_reader.start([this, generation, folder = m_dataFolder, date = m_date] {
        const QList<StoredDay::Notes> years = StoredDay::earlierYears(folder, date);
        QMetaObject::invokeMethod(
            this, [this, generation, date, years] { fill(generation, date, years); }, Qt::QueuedConnection);
    });
}

void EarlierYearsList::fill(int generation, const QDate &date, const QList<StoredDay::Notes> &years)
{
    if (generation != m_generation)
        return;
    // The entry under the keyboard stays on its year when the same date is read again.
    const QDate current = currentItem() ? currentItem()->data(Qt::UserRole).toDate() : QDate();
    clear();
    for (const StoredDay::Notes &notes : years) {
        auto *item = new QListWidgetItem(entryText(notes), this);
        item->setData(Qt::UserRole, notes.date);
        item->setToolTip(tipText(notes));
        if (notes.kind != StoredDay::Notes::Kind::Read)
            item->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
        if (notes.date == current)
            setCurrentItem(item);
    }
    if (years.isEmpty()) {
        // A screen reader that reaches the list hears why it is empty.
        auto *item = new QListWidgetItem(u"前の%1年のこの日には\n記録がありません"_s.arg(StoredDay::kYearsBack), this);
        item->setFlags(Qt::ItemIsEnabled);
        item->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
    }
    m_shownDate = date;
    Q_EMIT filled();
}

void EarlierYearsList::select(QListWidgetItem *item)
{
    const QDate date = item ? item->data(Qt::UserRole).toDate() : QDate();
    if (date.isValid())
        Q_EMIT daySelected(date);
}
