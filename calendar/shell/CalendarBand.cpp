/*
 * Builds the window's top as two labels parented to the window: a band whose text sits at the
 * right top, and a strip laid just under it. layOut sizes both to the window's width, and
 * showVersion writes the version into the band. The start-at-login box is made later by
 * addStartAtLogin, and startsAtLogin, setStartsAtLogin and updateStartAtLogin all need that call
 * to have run first. Mouse moves over the band come back through the event filter as pointerMoved.
 */
#include "calendar/shell/CalendarBand.h"

#include "calendar/shell/StartupShortcut.h"
#include "platform/Colours.h"
#include "platform/ConsoleAnswer.h"
#include "platform/Fonts.h"
#include "platform/Look.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>

using namespace Qt::StringLiterals;

CalendarBand::CalendarBand(QWidget &window) : m_window(window)
{
    m_band = new QLabel(&window);
    m_band->setObjectName(u"LabelVVer(0)"_s);
    m_band->setAutoFillBackground(true);
    m_band->setAlignment(Qt::AlignRight | Qt::AlignTop);
    QPalette bandPalette = m_band->palette();
    bandPalette.setColor(QPalette::Window, Colours::kBand);
    bandPalette.setColor(QPalette::WindowText, Colours::kBandText);
    m_band->setPalette(bandPalette);
    m_band->setFont(Fonts::pGothic(9));
    // Tracking makes moves arrive with no button held, so the filter below sees every pass of the
    // pointer over the band.
    m_band->setMouseTracking(true);
    m_band->installEventFilter(this);

    m_strip = new QLabel(&window);
    m_strip->setObjectName(u"Label3"_s);
    m_strip->setAutoFillBackground(true);
    QPalette stripPalette = m_strip->palette();
    Look::setGround(stripPalette, Colours::kFocus);
    m_strip->setPalette(stripPalette);
}

void CalendarBand::addStartAtLogin()
{
    m_startAtLogin = new QCheckBox(u"ログイン時にMireloを起動する"_s, &m_window);
    m_startAtLogin->setObjectName(u"Check1"_s);
    // At y 66 and 12 high, the box lies inside the strip, which spans 64 to 81 once layOut has
    // run.
    m_startAtLogin->setGeometry(424, 66, 233, 12);
    // Starts checked until setStartsAtLogin says otherwise.
    m_startAtLogin->setChecked(true);
    m_startAtLogin->setFocusPolicy(Qt::StrongFocus);
    QFont smallFont = m_startAtLogin->font();
    smallFont.setPointSizeF(8);
    m_startAtLogin->setFont(smallFont);
}

void CalendarBand::showVersion()
{
    // The trailing spaces keep the right-aligned text off the band's right edge.
    m_band->setText(u"Ver. "_s + QString::fromLatin1(ConsoleAnswer::versionNumber()) + u"     "_s);
}

void CalendarBand::layOut(int width)
{
    // The band covers rows 0 to 64 and the strip starts at 64, so the strip overlaps the band's
    // last row.
    m_band->setGeometry(0, 0, width, 65);
    m_strip->setGeometry(0, 64, width, 17);
}

bool CalendarBand::startsAtLogin() const
{
    // The box is null until addStartAtLogin has made it.
    return m_startAtLogin->isChecked();
}

void CalendarBand::setStartsAtLogin(bool on)
{
    m_startAtLogin->setChecked(on);
}

std::optional<QString> CalendarBand::updateStartAtLogin(const QString &startupFolder, const QString &program) const
{
    QString error;
    // Checked writes the entry and unchecked removes it; on failure the text StartupShortcut put
    // in error is returned, on success nullopt.
    if (!StartupShortcut::update(startupFolder, program, m_startAtLogin->isChecked(), MIRELO_VERSION_MAJOR, &error))
        return error;
    return std::nullopt;
}

bool CalendarBand::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove && watched == m_band)
        Q_EMIT pointerMoved();
    // The event is never consumed: the band still gets every move.
    return QObject::eventFilter(watched, event);
}
