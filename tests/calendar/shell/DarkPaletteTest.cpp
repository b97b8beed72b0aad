#include "BothWindows.h"

#include "platform/Look.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A dark desktop theme as a theme engine sets it: light text on dark grounds.
QPalette darkPalette()
{
    QPalette dark(QColor(53, 53, 53));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::BrightText})
        dark.setColor(role, QColor(238, 238, 238));
    dark.setColor(QPalette::Base, QColor(35, 35, 35));
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    return dark;
}

// The colour a widget's text is drawn on: its own ground if it paints one, else the nearest painted one behind it.
QColor groundBehind(const QWidget *widget)
{
    const QWidget *painter = widget;
    while (!painter->isWindow() && !painter->autoFillBackground())
        painter = painter->parentWidget();
    return painter->palette().color(QPalette::Window);
}

struct Caption
{
    QString name;
    double contrast;
};

// Every visible text label and check-box caption of the window, with the contrast of its text on its ground.
QList<Caption> captions(const QWidget *window)
{
    QList<Caption> found;
    for (const QWidget *widget : window->findChildren<QWidget *>()) {
        if (!widget->isVisibleTo(window))
            continue;
        const auto *label = qobject_cast<const QLabel *>(widget);
        const auto *box = qobject_cast<const QAbstractButton *>(widget);
        const bool isCaption = (label && !label->text().isEmpty()) || (box && box->inherits("QCheckBox"));
        if (!isCaption)
            continue;
        const QColor text = widget->palette().color(widget->foregroundRole());
        const QString name = widget->objectName() + u' ' + (label ? label->text() : box->text());
        found.append({name, Look::contrast(text, groundBehind(widget))});
    }
    return found;
}

} // namespace

// Our grounds stay pale whatever the theme; the text on them must stay readable under a dark one.
class DarkPaletteTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void textOnAFixedGround_data();
    void textOnAFixedGround();
    void captionsReadUnderADarkTheme_data();
    void captionsReadUnderADarkTheme();
};

void DarkPaletteTest::textOnAFixedGround_data()
{
    QTest::addColumn<QColor>("ground");
    QTest::addColumn<QColor>("text");
    QTest::newRow("pale green") << QColor(192, 255, 192) << QColor(Qt::black);
    QTest::newRow("focus green") << QColor(128, 255, 128) << QColor(Qt::black);
    QTest::newRow("dark band") << QColor(64, 64, 64) << QColor(Qt::white);
    QTest::newRow("middle grey leans black") << QColor(128, 128, 128) << QColor(Qt::black);
}

void DarkPaletteTest::textOnAFixedGround()
{
    QFETCH(QColor, ground);
    QFETCH(QColor, text);
    QPalette palette = darkPalette();
    Look::setGround(palette, ground);
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        QCOMPARE(palette.color(group, QPalette::Window), ground);
        QCOMPARE(palette.color(group, QPalette::WindowText), text);
    }
    QVERIFY(Look::contrast(text, ground) >= 4.5);
}

void DarkPaletteTest::captionsReadUnderADarkTheme_data()
{
    QTest::addColumn<bool>("editor");
    QTest::newRow("tavo") << false;
    QTest::newRow("tavopage") << true;
}

void DarkPaletteTest::captionsReadUnderADarkTheme()
{
    QFETCH(bool, editor);
    const QPalette light = QApplication::palette();
    QList<Caption> underLight;
    {
        BothWindows windows;
        QVERIFY(windows.editor);
        underLight = captions(editor ? static_cast<QWidget *>(windows.editor.get()) : windows.calendar.get());
    }
    QApplication::setPalette(darkPalette());
    BothWindows windows;
    QVERIFY(windows.editor);
    const QList<Caption> underDark =
        captions(editor ? static_cast<QWidget *>(windows.editor.get()) : windows.calendar.get());
    QApplication::setPalette(light);

    QVERIFY(!underDark.isEmpty());
    QCOMPARE(underDark.size(), underLight.size());
    for (qsizetype i = 0; i < underDark.size(); ++i) {
        // Readable text, or at least as readable as the design's own colours make it on the light theme.
        const double wanted = std::min(4.5, underLight[i].contrast - 0.01);
        if (underDark[i].contrast < wanted)
            QFAIL(qPrintable(u"%1: contrast %2, wanted %3"_s.arg(underDark[i].name)
                                 .arg(underDark[i].contrast, 0, 'f', 2)
                                 .arg(wanted, 0, 'f', 2)));
    }
}

QTEST_MAIN(DarkPaletteTest)
#include "DarkPaletteTest.moc"
