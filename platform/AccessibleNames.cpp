/*
 * Maps each control to the name and optional description a screen reader says, and sets them on a
 * widget.
 */
#include "platform/AccessibleNames.h"

#include <QWidget>

using namespace Qt::StringLiterals;

namespace AccessibleNames {

Entry entry(Control control)
{
    // The nine colour squares share this one description, so only their names tell them apart.
    const QString lineColour = u"線や日付などの色"_s;
    switch (control) {
    case Control::YearBack:
        return {u"前年"_s, u"一年前の同じ月を表示します"_s};
    case Control::YearNext:
        return {u"翌年"_s, u"一年後の同じ月を表示します"_s};
    case Control::MonthBack:
        return {u"前月"_s, u"前の月を表示します"_s};
    case Control::MonthNext:
        return {u"翌月"_s, u"次の月を表示します"_s};
    case Control::Schedule:
        return {u"予定"_s, u"選んだ日の予定"_s};
    case Control::Diary:
        return {u"日記"_s, u"選んだ日の日記"_s};
    case Control::SubPageList:
        return {u"サブページ一覧"_s, u"選んだ日のサブページ"_s};
    case Control::EarlierYears:
        return {u"連用日記"_s, u"前の年の同じ日の日記と予定。Enterでその日へ移ります"_s};
    case Control::Grey:
        return {u"灰色"_s, lineColour};
    case Control::Pink:
        return {u"桃色"_s, lineColour};
    case Control::Orange:
        return {u"橙色"_s, lineColour};
    case Control::Yellow:
        return {u"黄色"_s, lineColour};
    case Control::Green:
        return {u"緑"_s, lineColour};
    case Control::BlueGreen:
        return {u"青緑"_s, lineColour};
    case Control::Blue:
        return {u"青"_s, lineColour};
    case Control::Purple:
        return {u"紫"_s, lineColour};
    case Control::Black:
        return {u"黒"_s, lineColour};
    case Control::AlbumTool:
        // An empty description means the name says enough on its own.
        return {u"Ferrowでアルバムを開く"_s, QString()};
    case Control::RenamePage:
        return {u"変更"_s, u"サブページ名を変更します"_s};
    case Control::RelatedPersons:
        return {u"関連人物"_s, u"このサブページにリンクした人物"_s};
    case Control::PageText:
        return {u"本文"_s, u"サブページの本文"_s};
    case Control::SearchKeyword:
        return {u"検索する言葉"_s, u"Enterで検索します"_s};
    case Control::SearchStart:
        return {u"検索開始"_s, QString()};
    case Control::SearchHits:
        return {u"検索結果"_s, u"言葉を含む日、新しい順"_s};
    }
    // Reached only with a value outside the enum; both strings are then empty.
    return {};
}

Control colour(int index)
{
    // Counts from Grey in the enum's order, so index 0 is Grey, 3 Yellow and 8 Black; only 0 to 8
    // give colour squares, and the squares must stay together in PrintDispatch's order.
    return Control(int(Control::Grey) + index);
}

void name(QWidget *widget, Control control)
{
    const Entry found = entry(control);
    widget->setAccessibleName(found.name);
    // An empty description is not set, so any description the widget already has stays.
    if (!found.description.isEmpty())
        widget->setAccessibleDescription(found.description);
}

} // namespace AccessibleNames
