#include "platform/AccessibleNames.h"

#include <QHash>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace AccessibleNames {

namespace {

const QHash<QString, Entry> &calendar()
{
    static const QHash<QString, Entry> entries{
        // The calendar's month view: the buttons show only "<" and ">".
        {u"CommandTavoVy(0)"_s, {u"前年"_s, u"一年前の同じ月を表示します"_s}},
        {u"CommandTavoVy(1)"_s, {u"翌年"_s, u"一年後の同じ月を表示します"_s}},
        {u"CommandTavoVm(0)"_s, {u"前月"_s, u"前の月を表示します"_s}},
        {u"CommandTavoVm(1)"_s, {u"翌月"_s, u"次の月を表示します"_s}},
        // The note panes.
        {u"Text1(0)"_s, {u"予定"_s, u"選んだ日の予定"_s}},
        {u"Text1(1)"_s, {u"日記"_s, u"選んだ日の日記"_s}},
        // The print panel's colour squares, in PrintDispatch's order.
        {u"OptionC(0)"_s, {u"灰色"_s, u"線や日付などの色"_s}},
        {u"OptionC(1)"_s, {u"桃色"_s, u"線や日付などの色"_s}},
        {u"OptionC(2)"_s, {u"橙色"_s, u"線や日付などの色"_s}},
        {u"OptionC(3)"_s, {u"黄色"_s, u"線や日付などの色"_s}},
        {u"OptionC(4)"_s, {u"緑"_s, u"線や日付などの色"_s}},
        {u"OptionC(5)"_s, {u"青緑"_s, u"線や日付などの色"_s}},
        {u"OptionC(6)"_s, {u"青"_s, u"線や日付などの色"_s}},
        {u"OptionC(7)"_s, {u"紫"_s, u"線や日付などの色"_s}},
        {u"OptionC(8)"_s, {u"黒"_s, u"線や日付などの色"_s}},
        {u"FileSub"_s, {u"サブページ一覧"_s, u"選んだ日のサブページ"_s}},
        {u"EarlierYears"_s, {u"連用日記"_s, u"前の年の同じ日の日記と予定。Enterでその日へ移ります"_s}},
    };
    return entries;
}

const QHash<QString, Entry> &subPage()
{
    static const QHash<QString, Entry> entries{
        {u"CommandOption(6)"_s, {u"Ferrowでアルバムを開く"_s, QString()}},
        {u"CommandReName"_s, {u"変更"_s, u"サブページ名を変更します"_s}},
        {u"List1"_s, {u"関連人物"_s, u"このサブページにリンクした人物"_s}},
        {u"Text1"_s, {u"本文"_s, u"サブページの本文"_s}},
    };
    return entries;
}

const QHash<QString, Entry> &search()
{
    static const QHash<QString, Entry> entries{
        {u"Text1"_s, {u"検索する言葉"_s, u"Enterで検索します"_s}},
        {u"Image1(0)"_s, {u"検索開始"_s, QString()}},
        {u"List1"_s, {u"検索結果"_s, u"言葉を含む日、新しい順"_s}},
    };
    return entries;
}

} // namespace

Entry lookup(Window window, const QString &objectName)
{
    switch (window) {
    case Window::Calendar:
        return calendar().value(objectName);
    case Window::SubPage:
        return subPage().value(objectName);
    case Window::Search:
        return search().value(objectName);
    }
    return {};
}

void apply(Window window, QWidget *root)
{
    const QList<QWidget *> children = root->findChildren<QWidget *>();
    for (QWidget *child : children) {
        const Entry entry = lookup(window, child->objectName());
        if (entry.name.isEmpty())
            continue;
        if (child->accessibleName().isEmpty())
            child->setAccessibleName(entry.name);
        if (child->accessibleDescription().isEmpty() && !entry.description.isEmpty())
            child->setAccessibleDescription(entry.description);
    }
}

} // namespace AccessibleNames
