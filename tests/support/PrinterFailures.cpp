/*
 * Builds the printer-failure message and adds the shared rows of failure cases to a running data
 * table.
 */
#include "support/PrinterFailures.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace PrinterFailures {

QString message(const QString &printer, const QString &reason)
{
    return u"プリンタ「%1」で印刷できませんでした。\n%2"_s.arg(printer, reason);
}

void addRows()
{
    QTest::addColumn<QString>("refuseStart");
    QTest::addColumn<QString>("failAtEnd");
    QTest::addColumn<bool>("printerGone");
    QTest::addColumn<QString>("reason");
    // In the first two rows the expected reason is the text the fake printers were given. When the
    // printer is gone, a fixed not-found text is expected instead.
    QTest::newRow("refused at the start") << u"CUPS refuses"_s << QString() << false << u"CUPS refuses"_s;
    QTest::newRow("fails at the end") << QString() << u"lost connection"_s << false << u"lost connection"_s;
    QTest::newRow("printer has gone") << QString() << QString() << true << u"プリンタが見つかりません。"_s;
}

} // namespace PrinterFailures
