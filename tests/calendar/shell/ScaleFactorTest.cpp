#include "BothWindows.h"

#include <QApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Set in the copy of this test that runs at one scale factor.
constexpr char kOneScale[] = "MIRELO_ONE_SCALE";

QStringList g_warnings;

void collectWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        g_warnings.append(message);
}

bool near(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) < 24;
}

// Whether the edge's line of the framed widget is drawn: a line of screen pixels next to the edge that is neither
// the inside's colour nor the ground's, along most of the edge.
bool edgeDrawn(const QImage &window, const QWidget *framed, Qt::Edge edge)
{
    const qreal ratio = window.devicePixelRatio();
    const QRect logical(framed->mapTo(framed->window(), QPoint(0, 0)), framed->size());
    const QRect box(qFloor(logical.x() * ratio), qFloor(logical.y() * ratio), qCeil(logical.width() * ratio),
                    qCeil(logical.height() * ratio));
    const QColor inside = framed->palette().color(QPalette::Base);
    const QColor ground = framed->parentWidget()->palette().color(QPalette::Window);
    const bool across = edge == Qt::TopEdge || edge == Qt::BottomEdge;
    const int length = across ? box.width() : box.height();
    const int outer = edge == Qt::TopEdge      ? box.top()
                      : edge == Qt::BottomEdge ? box.bottom()
                      : edge == Qt::LeftEdge   ? box.left()
                                               : box.right();
    const int inward = edge == Qt::TopEdge || edge == Qt::LeftEdge ? 1 : -1;
    for (int depth = -1; depth <= qCeil(ratio); ++depth) {
        const int line = outer + depth * inward;
        int drawn = 0;
        for (int i = 4; i < length - 4; ++i) {
            const QPoint at = across ? QPoint(box.left() + i, line) : QPoint(line, box.top() + i);
            if (!window.rect().contains(at))
                continue;
            const QColor pixel = window.pixelColor(at);
            if (!near(pixel, inside) && !near(pixel, ground))
                ++drawn;
        }
        if (drawn >= (length - 8) * 9 / 10)
            return true;
    }
    return false;
}

} // namespace

// The windows at the desktop's usual scale factors: no warnings from missing pictures, every frame drawn.
class ScaleFactorTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void windowsAtScale_data();
    void windowsAtScale();
};

void ScaleFactorTest::windowsAtScale_data()
{
    QTest::addColumn<QString>("factor");
    for (const QString &factor : {u"1"_s, u"1.25"_s, u"1.5"_s, u"2"_s})
        QTest::newRow(qPrintable(factor)) << factor;
}

void ScaleFactorTest::windowsAtScale()
{
    QFETCH(QString, factor);
    // The scale factor is read once, when the application starts: each one runs in a copy of this test.
    QProcess copy;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QT_SCALE_FACTOR"_s, factor);
    environment.insert(QString::fromLatin1(kOneScale), u"1"_s);
    copy.setProcessEnvironment(environment);
    copy.setProcessChannelMode(QProcess::MergedChannels);
    copy.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(copy.waitForFinished(120000));
    const QByteArray said = copy.readAll();
    if (copy.exitStatus() != QProcess::NormalExit || copy.exitCode() != 0)
        QFAIL(said.constData());
}

// What the copy at one scale factor checks; its output is the failure's message.
static int checkOneScale(int argc, char **argv)
{
    qInstallMessageHandler(collectWarnings);
    QApplication app(argc, argv);
    QStringList faults;
    {
        BothWindows windows;
        if (!windows.editor)
            faults.append(u"the editor did not open"_s);
        for (QWidget *window :
             {static_cast<QWidget *>(windows.calendar.get()), static_cast<QWidget *>(windows.editor.get())}) {
            if (!window || !QTest::qWaitForWindowExposed(window))
                continue;
            const QImage image = window->grab().toImage();
            for (const QFrame *framed : window->findChildren<QFrame *>()) {
                const bool scrolled = qobject_cast<const QAbstractScrollArea *>(framed);
                if (!scrolled || !framed->isVisibleTo(window) || framed->frameShape() == QFrame::NoFrame)
                    continue;
                for (const Qt::Edge edge : {Qt::TopEdge, Qt::BottomEdge, Qt::LeftEdge, Qt::RightEdge}) {
                    if (!edgeDrawn(image, framed, edge))
                        faults.append(u"%1: edge %2 not drawn"_s.arg(framed->objectName()).arg(int(edge)));
                }
            }
        }
    }
    qInstallMessageHandler(nullptr);
    for (const QString &warning : std::as_const(g_warnings))
        faults.append(u"warning: "_s + warning);
    for (const QString &fault : std::as_const(faults))
        std::fprintf(stderr, "%s\n", qPrintable(fault));
    return faults.isEmpty() ? 0 : 1;
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet(kOneScale))
        return checkOneScale(argc, argv);
    QApplication app(argc, argv);
    ScaleFactorTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ScaleFactorTest.moc"
