#include "calendar/shell/DayNotice.h"

#include "common/DateText.h"
#include "platform/Clock.h"
#include "platform/DesktopNotifier.h"

#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Enough of a schedule to read at a glance; the calendar shows the rest.
constexpr int kBodyLength = 300;

QString dayText(const QDate &date)
{
    return u"%1月%2日(%3)"_s.arg(date.month()).arg(date.day()).arg(DateText::weekdayChar(date));
}

} // namespace

const QTime DayNotice::kEvening{21, 0};

DayNotice::DayNotice(const Setup &setup, QObject *parent) : QObject(parent), m_setup(setup)
{
    m_timer = new QTimer(this);
    m_timer->setObjectName(u"DayNoticeTimer"_s);
    m_timer->setInterval(kCheckMs);
    connect(m_timer, &QTimer::timeout, this, &DayNotice::check);
    connect(&m_setup.notifier, &Notifier::clicked, this, [this](const QString &key) {
        const QDate date = QDate::fromString(key, Qt::ISODate);
        if (date.isValid())
            m_setup.showDay(date);
    });
}

void DayNotice::start()
{
    m_day = m_setup.clock.today();
    // Started after the evening began: the reminder waits for the next evening rather than greet the user.
    if (m_setup.clock.timeOfDay() >= kEvening)
        m_eveningDone = m_day;
    m_timer->start();
}

void DayNotice::atLogin()
{
    tellSchedules();
}

void DayNotice::check()
{
    const QDate today = m_setup.clock.today();
    if (today != m_day) {
        m_day = today;
        tellSchedules();
    }
    if (m_eveningDone != today && m_setup.clock.timeOfDay() >= kEvening) {
        m_eveningDone = today;
        if (m_setup.extras().eveningNotice)
            tellEmptyDiary();
    }
}

void DayNotice::tellSchedules()
{
    const QDate today = m_setup.clock.today();
    tellSchedule(today, true);
    if (m_setup.extras().tomorrowNotice)
        tellSchedule(today.addDays(1), false);
}

void DayNotice::tellSchedule(const QDate &date, bool today)
{
    const StoredDay::Notes notes = m_setup.notesOf(date);
    // A day with nothing planned needs no notice; a month that cannot be read is told when it is shown.
    const QString schedule = notes.schedule.trimmed();
    if (notes.kind != StoredDay::Notes::Kind::Read || schedule.isEmpty())
        return;
    const QString summary = (today ? u"今日の予定　"_s : u"明日の予定　"_s) + dayText(date);
    const QString body = schedule.size() > kBodyLength ? schedule.left(kBodyLength) + u'…' : schedule;
    m_setup.notifier.notify(summary, body, date.toString(Qt::ISODate));
}

void DayNotice::tellEmptyDiary()
{
    const QDate today = m_setup.clock.today();
    const StoredDay::Notes notes = m_setup.notesOf(today);
    // A month not yet written holds an empty diary too; one that cannot be read may hold anything.
    const bool readable = notes.kind == StoredDay::Notes::Kind::Read || notes.kind == StoredDay::Notes::Kind::Missing;
    if (!readable || !notes.diary.trimmed().isEmpty())
        return;
    m_setup.notifier.notify(u"今日の日記はまだ空です　"_s + dayText(today), u"クリックすると今日の日記を開きます"_s,
                            today.toString(Qt::ISODate));
}
