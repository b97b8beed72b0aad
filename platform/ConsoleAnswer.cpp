/*
 * Decides what a program prints to the console instead of opening a window: forArguments answers
 * only when the whole command line is --help or --version, and returns nothing otherwise, so the
 * program starts as usual.
 */
#include "platform/ConsoleAnswer.h"

#include <QString>

using namespace Qt::StringLiterals;

namespace ConsoleAnswer {

namespace {

QString helpText(Program program)
{
    // Only the calendar's help lists --koyomi and --at-login; every other program gets the
    // sub-page editor's help.
    if (program == Program::Calendar) {
        return u"使い方: tavo [--help | --version | --koyomi [YYYY-MM-DD] | --at-login]\n"
               u"\n"
               u"月ごとの予定と日記を書くカレンダーを開きます。すでに開いているときは、その窓を前に出します。\n"
               u"\n"
               u"  --help     この説明を表示して終わります\n"
               u"  --version  バージョンを表示して終わります\n"
               u"  --koyomi   その日 (省略すると今日) の西暦、和暦、曜日、旧暦、六曜、節気・雑節、祝日を\n"
               u"             タブ区切りの1行で表示して終わります (2000-01-01 から 2100-12-31 まで)\n"
               u"  --at-login ログイン時の自動起動から開いたものとして、今日の予定をデスクトップに通知します\n"
               u"\n"
               u"データは ~/Mirelo_Data に、設定は ~/.config/Mirelo に置かれます。\n"_s;
    }
    return u"使い方: tavopage サブページ名\n"
           u"       tavopage --help | --version\n"
           u"\n"
           u"サブページを編集します。コマンドライン全体がサブページ名になります (空白も含みます)。\n"
           u"\n"
           u"  --help     この説明を表示して終わります\n"
           u"  --version  バージョンを表示して終わります\n"_s;
}

} // namespace

QByteArray versionNumber()
{
    // The project's version, as the package is named: 23.1.
    return QByteArray::number(MIRELO_VERSION_MAJOR) + '.' + QByteArray::number(MIRELO_VERSION_MINOR);
}

std::optional<QByteArray> forArguments(Program program, const QByteArrayList &arguments)
{
    // The list holds only the arguments after the program's name, so no arguments or more than one
    // means no console answer.
    if (arguments.size() != 1)
        return std::nullopt;
    const QByteArray name = program == Program::Calendar ? "tavo" : "tavopage";
    if (arguments.front() == "--version")
        return name + ' ' + versionNumber() + '\n';
    if (arguments.front() == "--help")
        return helpText(program).toUtf8();
    return std::nullopt;
}

} // namespace ConsoleAnswer
