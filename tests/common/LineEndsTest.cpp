/*
 * Tests how LineEnds splits text under each Rule, and that splitting the CP932 bytes of a file
 * gives the same lines. From the table: Field breaks only at CR LF; LineInput also at a lone CR;
 * Typed also at a lone LF; Shown adds U+2029; Any adds U+2028 as well. Last::IfNotEmpty drops an
 * empty piece after the final break, while Last::Always keeps it, so empty text gives no lines or
 * one empty line. firstLine must agree with the first line of split, and firstLineWithText finds a
 * title in a note.
 */
#include "common/LineEnds.h"
#include "common/Cp932.h"

#include <QTest>

#include <limits>
#include <vector>

using namespace Qt::StringLiterals;
using LineEnds::Last;
using LineEnds::Rule;

class LineEndsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void eachReadersLines_data();
    void eachReadersLines();
    void firstLineWithText_data();
    void firstLineWithText();
};

// One text as each reader splits it: a month file (Field), the other stored files (LineInput), a text box
// (Typed, and Typed keeping what follows the last break as the sub-page file does), a note pane's paragraphs
// (Shown) and a one-line field (Any).
void LineEndsTest::eachReadersLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("field");
    QTest::addColumn<QStringList>("lineInput");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QStringList>("typedKeepingLast");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("any");
    using L = QStringList;
    const L ab{u"a"_s, u"b"_s};
    // Empty text has no lines under IfNotEmpty, but one empty line under Always.
    QTest::newRow("empty") << QString() << L() << L() << L() << L{QString()} << L{QString()} << L();
    const L abThenEmpty{u"a"_s, u"b"_s, QString()};
    QTest::newRow("CR LF") << u"a\r\nb\r\n"_s << ab << ab << ab << abThenEmpty << abThenEmpty << ab;
    // A note typed with a break on the Windows version, or merged by a sync engine, keeps it inside its field.
    QTest::newRow("lone CR") << u"a\rb"_s << L{u"a\rb"_s} << ab << ab << ab << ab << ab;
    QTest::newRow("lone LF") << u"a\nb"_s << L{u"a\nb"_s} << L{u"a\nb"_s} << ab << ab << ab << ab;
    const L threeLines{u"a"_s, QString(), u"b"_s};
    // Under Field only CR LF is a break, so the CR before it stays at the end of the first line.
    // Every other rule also breaks at that CR, leaving an empty line between.
    QTest::newRow("CR CR LF") << u"a\r\r\nb"_s << L{u"a\r"_s, u"b"_s} << threeLines << threeLines << threeLines
                              << threeLines << threeLines;
    // Under LineInput the LF stays in the first line and the CR ends it; rules that break at a
    // lone LF see LF and then CR as two breaks.
    QTest::newRow("LF CR") << u"a\n\rb"_s << L{u"a\n\rb"_s} << L{u"a\n"_s, u"b"_s} << threeLines << threeLines
                           << threeLines << threeLines;
    // A trailing lone CR splits under LineInput, Typed, Shown and Any; the empty rest is kept only
    // under Always.
    QTest::newRow("trailing lone CR") << u"a\r"_s << L{u"a\r"_s} << L{u"a"_s} << L{u"a"_s} << L{u"a"_s, QString()}
                                      << L{u"a"_s, QString()} << L{u"a"_s};
    QTest::newRow("trailing lone LF") << u"a\n"_s << L{u"a\n"_s} << L{u"a\n"_s} << L{u"a"_s} << L{u"a"_s, QString()}
                                      << L{u"a"_s, QString()} << L{u"a"_s};
    QTest::newRow("no final line end") << u"a\r\nb"_s << ab << ab << ab << ab << ab << ab;
    QTest::newRow("only a line end") << u"\r\n"_s << L{QString()} << L{QString()} << L{QString()}
                                     << L{QString(), QString()} << L{QString(), QString()} << L{QString()};
    // U+2029 splits under Shown and Any, U+2028 only under Any; the file and typed rules keep both
    // inside the line.
    QTest::newRow("separators") << u"a\u2029b\u2028c"_s << L{u"a\u2029b\u2028c"_s} << L{u"a\u2029b\u2028c"_s}
                                << L{u"a\u2029b\u2028c"_s} << L{u"a\u2029b\u2028c"_s} << L{u"a"_s, u"b\u2028c"_s}
                                << L{u"a"_s, u"b"_s, u"c"_s};
    // The non-BMP kanji is written as a reference and 日 as a double-byte pair, so the byte spans
    // must still fall at the same breaks as the text.
    QTest::newRow("non-BMP and CP932") << u"🙂日\r\n𠮷\n記"_s << L{u"🙂日"_s, u"𠮷\n記"_s}
                                       << L{u"🙂日"_s, u"𠮷\n記"_s} << L{u"🙂日"_s, u"𠮷"_s, u"記"_s}
                                       << L{u"🙂日"_s, u"𠮷"_s, u"記"_s} << L{u"🙂日"_s, u"𠮷"_s, u"記"_s}
                                       << L{u"🙂日"_s, u"𠮷"_s, u"記"_s};
}

void LineEndsTest::eachReadersLines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, field);
    QFETCH(QStringList, lineInput);
    QFETCH(QStringList, typed);
    QFETCH(QStringList, typedKeepingLast);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, any);
    // One entry per reader, pairing its Rule and Last with the expected column of the current row.
    const struct
    {
        const char *name;
        Rule rule;
        Last last;
        QStringList lines;
    } readers[] = {
        {"field", Rule::Field, Last::IfNotEmpty, field},
        {"lineInput", Rule::LineInput, Last::IfNotEmpty, lineInput},
        {"typed", Rule::Typed, Last::IfNotEmpty, typed},
        {"typedKeepingLast", Rule::Typed, Last::Always, typedKeepingLast},
        {"shown", Rule::Shown, Last::Always, shown},
        {"any", Rule::Any, Last::IfNotEmpty, any},
    };
    for (const auto &reader : readers) {
        // On failure the message names the reader and shows the actual lines joined by '|'.
        QVERIFY2(LineEnds::split(text, reader.rule, reader.last) == reader.lines,
                 qPrintable(u"%1: %2"_s.arg(QString::fromLatin1(reader.name),
                                            LineEnds::split(text, reader.rule, reader.last).join(u'|'))));
        // value(0) gives an empty QString when there are no lines, which is what firstLine must
        // return for empty text.
        QCOMPARE(LineEnds::firstLine(text, reader.rule).toString(), reader.lines.value(0));
        // splitBytes takes no Last argument, so bytes are compared only with the IfNotEmpty lists
        // of the file and text-box rules.
        if (reader.last == Last::Always || reader.rule == Rule::Shown || reader.rule == Rule::Any)
            continue;
        // A file's bytes split where its decoded text does: the search reads months from their bytes.
        const QByteArray bytes = Cp932::encode(text);
        std::vector<LineEnds::Span> spans;
        LineEnds::splitBytes(bytes, reader.rule, spans, std::numeric_limits<qsizetype>::max());
        QStringList fromBytes;
        for (const LineEnds::Span &span : spans)
            fromBytes.append(Cp932::decode(QByteArrayView(bytes).sliced(span.begin, span.end - span.begin)));
        QVERIFY2(fromBytes == reader.lines, reader.name);
    }
}

void LineEndsTest::firstLineWithText_data()
{
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("title");
    QTest::newRow("one line") << u"会議"_s << u"会議"_s;
    // Lines holding only spaces or a full-width space U+3000 are skipped; the first line with text
    // is trimmed on both sides.
    QTest::newRow("blank lines first, trimmed") << u"\n \u3000\n  旅行 \nほか"_s << u"旅行"_s;
    // A note of blanks only has no title, which is an empty string rather than a blank.
    QTest::newRow("only blanks") << u" \n\t\n"_s << QString();
    QTest::newRow("empty") << QString() << QString();
}

void LineEndsTest::firstLineWithText()
{
    QFETCH(QString, note);
    QFETCH(QString, title);
    QCOMPARE(LineEnds::firstLineWithText(note), title);
}

QTEST_GUILESS_MAIN(LineEndsTest)
#include "LineEndsTest.moc"
