/*
 * Holds the wording for printing failures, and shows the missing-printer and failed-job messages
 * to the user as error boxes through the given Prompt. The two report functions show exactly the
 * texts that noPrinterText and jobFailedText return.
 */
#include "printing/PrintFailure.h"

#include "platform/Prompt.h"

using namespace Qt::StringLiterals;

namespace PrintFailure {

QString noPrinterText()
{
    return u"プリンタが接続されていないか、プリンタドライバがインストールされていません"_s;
}

QString printerGoneText()
{
    return u"プリンタが見つかりません。"_s;
}

QString jobFailedText(const QString &printer, const QString &reason)
{
    return u"プリンタ「%1」で印刷できませんでした。\n%2"_s.arg(printer, reason);
}

void reportNoPrinter(Prompt &prompt, const QString &title)
{
    prompt.tell(title, noPrinterText(), BoxIcon::Error);
}

void reportJobFailed(Prompt &prompt, const QString &title, const QString &printer, const QString &reason)
{
    prompt.tell(title, jobFailedText(printer, reason), BoxIcon::Error);
}

} // namespace PrintFailure
