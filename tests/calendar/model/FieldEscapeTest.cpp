#include "calendar/model/FieldEscape.h"

#include <QTest>

#include <algorithm>
#include <functional>

#include <ctime>

using namespace Qt::StringLiterals;

// A note may be one long line full of commas and line breaks; escaping it must cost in proportion to its length.
class FieldEscapeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void timeGrowsWithTheLength_data();
    void timeGrowsWithTheLength();
};

namespace {

using Escape = std::function<QString(const QString &)>;

QString repeated(const QString &unit, qsizetype length)
{
    QString text;
    text.reserve(length + unit.size());
    while (text.size() < length)
        text += unit;
    return text;
}

// The processor time of this thread: other programs on a busy machine do not count.
double threadMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The best of three runs: a busy machine only ever adds time.
double bestMs(const Escape &escape, const QString &text)
{
    double best = 1e12;
    for (int i = 0; i < 3; ++i) {
        const double start = threadMs();
        const QString result = escape(text);
        best = std::min(best, threadMs() - start);
    }
    return best;
}

} // namespace

void FieldEscapeTest::timeGrowsWithTheLength_data()
{
    QTest::addColumn<Escape>("escape");
    QTest::addColumn<QString>("unit"); // repeated to the length of the note

    QTest::newRow("pane to stored") << Escape(FieldEscape::paneToStored) << u"a,b\n，"_s;
    QTest::newRow("stored to pane") << Escape(FieldEscape::storedToPane) << u"#$%&&%$###$$%%&&"_s;
    QTest::newRow("to stored") << Escape(FieldEscape::toStored) << u",\r\n，"_s;
    QTest::newRow("to plain") << Escape(FieldEscape::toPlain) << u"a#$%&&%$#"_s;
    QTest::newRow("commas to stored") << Escape(FieldEscape::commasToStored) << u",，"_s;
    QTest::newRow("commas to plain") << Escape(FieldEscape::commasToPlain) << u"#$%&##$$%%&&"_s;
}

void FieldEscapeTest::timeGrowsWithTheLength()
{
    QFETCH(Escape, escape);
    QFETCH(QString, unit);

    const double shorter = bestMs(escape, repeated(unit, 200'000));
    const double longer = bestMs(escape, repeated(unit, 2'000'000));
    qInfo("200,000 characters: %.1f ms, 2,000,000: %.1f ms", shorter, longer);
    // Ten times the text: ten times the time, with room for caches; work that grows with the square of the length
    // takes several times that.
    QVERIFY2(longer < 20 * shorter + 20, qPrintable(u"%1 ms against %2 ms"_s.arg(longer).arg(shorter)));
}

QTEST_MAIN(FieldEscapeTest)
#include "FieldEscapeTest.moc"
