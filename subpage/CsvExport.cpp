#include "subpage/CsvExport.h"

#include "common/LineEnds.h"
#include "common/TextFile.h"
#include "platform/Launcher.h"
#include "platform/Prompt.h"
#include "subpage/RelatedPersons.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace CsvExport {

namespace {

const QString kExportCaption = u"エクスポート"_s;

} // namespace

QStringList lines(const QString &name, const QString &text, const QStringList &persons)
{
    QStringList out{u"<タイトル>"_s, name, QString(), u"<テキスト>"_s};
    // The text with its own breaks, then one more: an empty text is one empty line.
    out += LineEnds::split(text, LineEnds::Rule::Typed, LineEnds::Last::Always);
    out << QString() << u"<関係者リスト>"_s;
    if (persons.isEmpty())
        out << u"*登録なし"_s;
    for (const QString &person : persons)
        out << RelatedPersons::displayName(person);
    return out;
}

void writeToDesktop(Prompt &prompt, Launcher &launcher, const QString &desktopFolder, const Page &page)
{
    const QString path = desktopFolder + u'/' + page.name + u".csv"_s;
    MessageBoxText box;
    box.title = kExportCaption;
    box.text = u"デスクトップに "_s + page.name + u" をCSV形式で出力します"_s;
    if (QFileInfo::exists(path))
        box.text += u"\r\nすでに "_s + page.name + u".csv"_s + u" は出力されています。上書きしますか？"_s;
    box.buttons = BoxButtons::YesNo;
    box.defaultAnswer = BoxAnswer::Yes;
    if (prompt.ask(box) != BoxAnswer::Yes)
        return;

    QString error;
    // A fresh account may have no desktop folder yet; when it cannot be made, writing says why.
    QDir().mkpath(desktopFolder);
    if (!TextFile::writeLines(path, lines(page.name, page.text, page.persons), &error)) {
        prompt.tell(kExportCaption, u"CSVファイルを出力できませんでした\n"_s + error, BoxIcon::Error);
        return;
    }
    if (!launcher.openUrl(QUrl::fromLocalFile(path)))
        prompt.tell(kExportCaption, Launcher::openFailed(path), BoxIcon::Error);
}

} // namespace CsvExport
