/*
 * Saves the shown month as the user closes the window. When that save is not kept, it asks whether
 * to write the month's tables to a rescue file, then says where they went or why the window stays
 * open.
 */
#include "calendar/control/ClosingSave.h"

#include "calendar/control/MonthNewsText.h"
#include "calendar/model/MonthStore.h"
#include "common/RescueFile.h"
#include "platform/Prompt.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace ClosingSave {

bool saveForUserClose(MonthStore &store, Prompt &prompt, const QString &title, const QString &appDataFolder)
{
    // Its failure is said below in the close's own words.
    const MonthOutcome saved = store.save();
    if (saved.kept)
        return true;
    // The failure text may be empty; the box then begins with the blank lines.
    const QString why = saved.failure() ? MonthNewsText::writeFailed(*saved.failure()) : QString();
    MessageBoxText box;
    box.title = title;
    box.text = why + u"\n\n保存できない予定と日記があるため、ウィンドウを閉じずにおきます。"
                     u"\n救出用のファイルに残して閉じますか？"_s;
    box.icon = BoxIcon::Warning;
    box.buttons = BoxButtons::YesNo;
    // No is the default, so a hasty Enter keeps the window and the unsaved notes.
    box.defaultAnswer = BoxAnswer::No;
    if (prompt.ask(box) != BoxAnswer::Yes)
        return false;
    QString error;
    // The rescue file takes the whole month as month-file lines; an empty path means it failed,
    // and error says why.
    const QString rescue =
        RescueFile::save(appDataFolder, store.monthKey(), MonthFile::toLines(store.tables()), &error);
    if (rescue.isEmpty()) {
        prompt.tell(title, u"救出用のファイルも保存できなかったため、ウィンドウを閉じません\n"_s + error,
                    BoxIcon::Error);
        return false;
    }
    prompt.tell(title, u"予定と日記を次のファイルに残しました\n"_s + QDir::toNativeSeparators(rescue),
                BoxIcon::Information);
    return true;
}

} // namespace ClosingSave
