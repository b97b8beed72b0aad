/*
 * Builds the fixed-size month frame by hand and places each child at fixed coordinates: the step
 * buttons, the year and month labels, seven weekday captions, the day grid, the selected date
 * label and today's line. showMonth pushes one MonthPicture and its dates into those labels and
 * hands the picture to the grid. The buttons and labels only emit signals, so the listener has to
 * move the month and call showMonth again. eventFilter turns presses and releases on the child
 * labels into signals, the menu or grid focus. The menu is rebuilt on each showing from m_koyomi
 * and m_extras, so setKoyomi and setExtras must run first.
 */
#include "calendar/widgets/MonthView.h"

#include "calendar/model/Holidays.h"
#include "calendar/widgets/FrameLight.h"
#include "calendar/widgets/MonthGridWidget.h"
#include "calendar/widgets/TextFit.h"
#include "common/DateText.h"
#include "platform/AccessibleNames.h"
#include "platform/Colours.h"

#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// The captions and the grid share this left edge. Caption x is kGridLeft + 32 * column + 6, so
// column 3 puts its caption at 4 + 96 + 6 = 106.
constexpr int kGridLeft = 4;
// The grid starts just below the weekday captions, which sit at y 28 and are 11 high (28 + 11 =
// 39).
constexpr int kGridTop = 39;
// This is the starting size for the date label. showMonth may shrink it through TextFit when the
// label's text is long.
constexpr double kDatePoints = 9;
// The selected date's label ends where today's line begins.
constexpr QRect kDateLabel{8, 185, 213, 25};

// Only WindowText changes, on a copy of the label's palette, so the label's other palette roles
// stay as they are.
void setTextColour(QLabel *label, const QColor &colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

} // namespace

MonthView::MonthView(QWidget *parent) : QFrame(parent)
{
    setObjectName(u"PictureTavoVFrame"_s);
    setFixedSize(233, 225);
    setAutoFillBackground(true);
    // The frame starts unlit. The grid's gotFocus lights it.
    setLit(false);

    // The white edge drawn inside the frame.
    auto *edge = new QFrame(this);
    // The edge is 3 pixels in from the frame and ends at y 210, where today's line begins.
    edge->setGeometry(3, 3, 227, 207);
    edge->setStyleSheet(u"border: 1px solid white; background: transparent;"_s);
    // Clicks pass through the edge to the labels and the frame beneath it.
    edge->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto *yearBack = makeStep(u"CommandTavoVy(0)"_s, u"<"_s, {16, 8, 25, 17});
    auto *yearNext = makeStep(u"CommandTavoVy(1)"_s, u">"_s, {97, 8, 24, 17});
    auto *monthBack = makeStep(u"CommandTavoVm(0)"_s, u"<"_s, {127, 8, 25, 17});
    auto *monthNext = makeStep(u"CommandTavoVm(1)"_s, u">"_s, {192, 8, 25, 17});
    AccessibleNames::name(yearBack, AccessibleNames::Control::YearBack);
    AccessibleNames::name(yearNext, AccessibleNames::Control::YearNext);
    AccessibleNames::name(monthBack, AccessibleNames::Control::MonthBack);
    AccessibleNames::name(monthNext, AccessibleNames::Control::MonthNext);
    // Each button only reports a signed step. The labels and grid change when the listener calls
    // showMonth.
    connect(yearBack, &QPushButton::clicked, this, [this] { Q_EMIT yearStep(-1); });
    connect(yearNext, &QPushButton::clicked, this, [this] { Q_EMIT yearStep(1); });
    connect(monthBack, &QPushButton::clicked, this, [this] { Q_EMIT monthStep(-1); });
    connect(monthNext, &QPushButton::clicked, this, [this] { Q_EMIT monthStep(1); });

    m_year = makeLabel(u"LabelTavoVyear"_s, {41, 8, 57, 16});
    m_year->setAlignment(Qt::AlignCenter);
    m_year->setFont(Fonts::pGothic(12, true));
    m_month = makeLabel(u"LabelTavoVmonth"_s, {152, 8, 37, 16});
    m_month->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_month->setFont(Fonts::pGothic(12, true));

    // The captions run Sunday first. Index 0 gets the holiday colour and index 6 the Saturday
    // colour, whatever the week start.
    const QString names = u"日月火水木金土"_s;
    for (int i = 0; i < 7; ++i) {
        // This first position assumes Sunday in column 0. showMonth moves the captions for the
        // actual week start.
        m_week[i] = makeLabel(u"LabelTavoVweek(%1)"_s.arg(i), {kGridLeft + 32 * i + 6, 28, 11, 11});
        m_week[i]->setText(names.mid(i, 1));
        m_week[i]->setFont(Fonts::gothic(8.25, false));
        m_week[i]->setMinimumSize(11, 11);
        // Because of the minimum size, adjustSize can grow the label to fit its glyph but never
        // shrink it below 11 by 11.
        m_week[i]->adjustSize();
        setTextColour(m_week[i], i == 0 ? kHolidayColour : i == 6 ? kSaturdayColour : kWeekdayColour);
    }

    m_grid = new MonthGridWidget(this);
    m_grid->move(kGridLeft, kGridTop);
    connect(m_grid, &MonthGridWidget::gotFocus, this, [this] { setLit(true); });
    // qOverload picks the overload with no arguments, which opens the menu under the date label
    // rather than at the pointer.
    connect(m_grid, &MonthGridWidget::menuAsked, this, qOverload<>(&MonthView::showKoyomiMenu));

    m_date = makeLabel(u"LabelTavoVdate"_s, kDateLabel);
    m_date->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_date->setFont(Fonts::gothic(kDatePoints, false));

    // Today's line and its red square overlap. Both get the pointing cursor, and eventFilter turns
    // a release on either into todayClicked.
    m_today = makeLabel(u"LabelTavoVtoday(0)"_s, {3, 210, 227, 12});
    m_today->setAlignment(Qt::AlignCenter);
    m_today->setFont(Fonts::gothic(8.25, false));
    m_todaySign = makeLabel(u"LabelTavoVtoday(1)"_s, {32, 208, 15, 15});
    m_todaySign->setText(u"□"_s);
    m_todaySign->setFont(Fonts::gothic(11.25, false));
    setTextColour(m_todaySign, QColor(255, 0, 0));
    m_today->setCursor(Qt::PointingHandCursor);
    m_todaySign->setCursor(Qt::PointingHandCursor);

    // The filter sees presses and releases on these labels before the labels themselves do.
    for (QLabel *label : {m_year, m_month, m_date, m_today, m_todaySign})
        label->installEventFilter(this);
    for (QLabel *label : m_week)
        label->installEventFilter(this);
}

QPushButton *MonthView::makeStep(const QString &name, const QString &caption, const QRect &geometry)
{
    auto *button = new QPushButton(caption, this);
    button->setObjectName(name);
    button->setGeometry(geometry);
    // Reached with Tab too; Space steps and the keyboard lands on the grid, as after a click.
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

QLabel *MonthView::makeLabel(const QString &name, const QRect &geometry)
{
    auto *label = new QLabel(this);
    label->setObjectName(name);
    label->setGeometry(geometry);
    return label;
}

void MonthView::setLit(bool lit)
{
    FrameLight::setLit(this, lit);
}

// The font is fitted before the text is set. The label is 213 by 25 and cannot grow, so a long
// date label is shrunk instead of being cut off.
void MonthView::showMonth(const MonthPicture &picture, const QDate &current, const QDate &today, int weekStart)
{
    // A long day setting is shown whole, in a smaller size, rather than cut at both ends.
    m_date->setFont(TextFit::fitted(Fonts::gothic(kDatePoints, false), picture.dateLabel, kDateLabel.size()));
    m_date->setText(picture.dateLabel);
    setTextColour(m_date, picture.dateLabelColour);
    m_today->setText(u"今日："_s + DateText::shortDate(today) + u'(' + DateText::weekdayChar(today) + u')');
    m_year->setText(QString::number(current.year()) + u"年"_s);
    m_month->setText(QString::number(current.month()) + u"月"_s);
    // Caption i is passed to MonthGrid::columnOf as day i + 1 and moved to the column that
    // function returns for weekStart.
    for (int i = 0; i < 7; ++i)
        m_week[i]->move(kGridLeft + 32 * MonthGrid::columnOf(i + 1, weekStart) + 6, 28);
    // The grid gets the same picture last, after the labels around it are up to date.
    m_grid->setPicture(picture);
}

bool MonthView::eventFilter(QObject *watched, QEvent *event)
{
    // Only mouse presses and releases are handled here. Every other event goes on unchanged.
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease)
        return QFrame::eventFilter(watched, event);
    auto *mouse = static_cast<QMouseEvent *>(event);
    for (int i = 0; i < 7; ++i) {
        // A right press on a weekday caption reports that caption's index and is consumed, so it
        // never moves focus to the grid.
        if (watched == m_week[i] && event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::RightButton) {
            Q_EMIT weekStartAsked(i);
            return true;
        }
    }
    // A right press on the date label opens the menu at the pointer rather than under the label.
    if (watched == m_date && event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::RightButton) {
        showKoyomiMenu(mouse->globalPosition().toPoint());
        return true;
    }
    // Only the release counts as a click on today's line. The press on it goes on to the grid
    // focus below.
    if (event->type() == QEvent::MouseButtonRelease && (watched == m_today || watched == m_todaySign)) {
        Q_EMIT todayClicked();
        return true;
    }
    // Any other press on a watched label moves keyboard focus to the grid. The event is still
    // passed on, not consumed.
    if (event->type() == QEvent::MouseButtonPress)
        m_grid->setFocus(Qt::MouseFocusReason);
    return QFrame::eventFilter(watched, event);
}

void MonthView::showKoyomiMenu(const QPoint &globalPosition)
{
    // The menu lives on the stack. Its actions and their connections go away with it when exec
    // returns.
    QMenu menu(this);
    menu.setObjectName(u"KoyomiMenu"_s);
    // Each entry pairs a caption with a member pointer, so one loop serves all four flags.
    const std::pair<QString, bool KoyomiShown::*> entries[] = {{u"六曜を表示"_s, &KoyomiShown::rokuyo},
                                                               {u"旧暦を表示"_s, &KoyomiShown::lunar},
                                                               {u"二十四節気・雑節を表示"_s, &KoyomiShown::seasons},
                                                               {u"和暦を表示"_s, &KoyomiShown::era}};
    for (const auto &entry : entries) {
        // A copy: clang 14 cannot capture a structured binding.
        bool KoyomiShown::*field = entry.second;
        QAction *action = menu.addAction(entry.first);
        action->setCheckable(true);
        action->setChecked(m_koyomi.*field);
        // The lambda copies m_koyomi when the entry is toggled, flips one field and emits the
        // copy. m_koyomi itself changes only through setKoyomi.
        connect(action, &QAction::toggled, this, [this, field](bool on) {
            KoyomiShown shown = m_koyomi;
            shown.*field = on;
            Q_EMIT koyomiChanged(shown);
        });
    }
    menu.addSeparator();
    const std::pair<QString, bool DayExtras::*> extras[] = {{u"連用日記を表示"_s, &DayExtras::earlierYears},
                                                            {u"明日の予定も通知"_s, &DayExtras::tomorrowNotice},
                                                            {u"夜、日記が空なら通知"_s, &DayExtras::eveningNotice}};
    for (const auto &entry : extras) {
        bool DayExtras::*field = entry.second;
        QAction *action = menu.addAction(entry.first);
        action->setCheckable(true);
        action->setChecked(m_extras.*field);
        connect(action, &QAction::toggled, this, [this, field](bool on) {
            // As with the flags above, only a copy of m_extras with one field flipped is emitted.
            DayExtras changed = m_extras;
            changed.*field = on;
            Q_EMIT extrasChanged(changed);
        });
    }
    menu.addSeparator();
    QAction *feed = menu.addAction(u"スマホで見る・ほかのカレンダーから取り込む..."_s);
    feed->setObjectName(u"FeedAction"_s);
    connect(feed, &QAction::triggered, this, &MonthView::feedAsked);
    // exec blocks until the menu closes, and it opens at the given screen position.
    menu.exec(globalPosition);
}

void MonthView::showKoyomiMenu()
{
    // The menu opens at the middle of the date label's bottom edge, mapped to screen coordinates.
    showKoyomiMenu(m_date->mapToGlobal(QPoint(m_date->width() / 2, m_date->height())));
}

void MonthView::mousePressEvent(QMouseEvent *event)
{
    // A right press on the frame's own area, outside the labels, opens the menu at the pointer.
    if (event->button() == Qt::RightButton) {
        showKoyomiMenu(event->globalPosition().toPoint());
        return;
    }
    // Any other press on the frame gives the grid the keyboard focus, as a press on a label does.
    m_grid->setFocus(Qt::MouseFocusReason);
    QFrame::mousePressEvent(event);
}
