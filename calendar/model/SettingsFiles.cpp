#include "calendar/model/SettingsFiles.h"

#include "calendar/model/FieldEscape.h"
#include "calendar/model/PrintOffset.h"
#include "common/TextFields.h"
#include "common/TextFile.h"

#include <QFileInfo>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

constexpr int kHighestCaption = 63;
constexpr int kSpareIniLines = 0; // after the old calendar's four lines, the extras' three and the feed's one
constexpr int kSparePaletteLines = 20;
// Both files are a few hundred bytes; a megabyte is no settings file.
constexpr qint64 kMaxBytes = qint64{1024} * 1024;

std::optional<QStringList> readSettingsLines(const QString &path, QString *error)
{
    return TextFile::readLines(path, kMaxBytes, error);
}

// A number as the old program wrote a text box or check box value: its decimal text, no spaces.
QString textValue(double value)
{
    return TextFields::plainDecimal(value);
}

QString printed(bool open)
{
    return TextFields::printedNumber(open ? 1 : 0);
}

double fieldNumber(const QString &line)
{
    return TextFields::leadingNumber(TextFields::firstField(line));
}

// An offset typed by hand reads as the offset box reads it: "1,5" is 1.5, not the field "1".
double offsetField(const QString &line)
{
    return PrintOffset::millimetres(TextFields::firstField(PrintOffset::normalised(line)));
}

int fieldInteger(const QString &line)
{
    return TextFields::roundHalfEven(fieldNumber(line));
}

// A check box takes unticked, ticked and greyed; any other state would be refused by the control.
void takeCheckState(const QString &line, int &state)
{
    const int value = fieldInteger(line);
    if (value >= 0 && value <= 2)
        state = value;
}

// "Val" gives 0 for text without a number, so the palette's count needs its own test for one.
bool hasLeadingNumber(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    if (i < text.size() && text[i] == u'.')
        ++i;
    return i < text.size() && text[i] >= u'0' && text[i] <= u'9';
}

} // namespace

namespace SettingsFiles {

PaletteWords defaultPaletteWords()
{
    PaletteWords words;
    words[0] = u"☆"_s;
    words[1] = u"午前"_s;
    words[2] = u"午後"_s;
    for (int hour = 1; hour <= 12; ++hour) {
        QString digits = QString::number(hour);
        for (QChar &c : digits)
            c = QChar(c.unicode() - u'0' + u'０');
        words[2 + hour] = digits + u"：００"_s;
    }
    const QStringList row2 = {u"から"_s, u"電話"_s, u"携帯"_s, u"FAX"_s,  u"住所"_s, u"〆切"_s,
                              u"資料"_s, u"銀行"_s, u"工事"_s, u"会議"_s, u"商談"_s, u"営業"_s,
                              u"講習"_s, u"講義"_s, u"出張"_s, u"準備"_s, u"用意"_s};
    for (qsizetype i = 0; i < row2.size(); ++i)
        words[15 + i] = row2[i];
    const QStringList row4 = {u"レポート"_s,   u"打ち合わせ"_s, u"ミーティング"_s,
                              u"待ち合わせ"_s, u"イベント"_s,   u"メンテナンス"_s};
    for (qsizetype i = 0; i < row4.size(); ++i)
        words[48 + i] = row4[i];
    return words;
}

bool readTavoIni(const QString &path, TavoSettings &settings, QString *error)
{
    const std::optional<QStringList> read = readSettingsLines(path, error);
    if (!read)
        return !QFileInfo::exists(path);
    const QStringList &lines = *read;
    // Each line is applied as it comes, so a file that ends early leaves the rest as it was.
    const auto has = [&](int lineNumber) { return lines.size() >= lineNumber; };
    const auto line = [&](int lineNumber) { return lines[lineNumber - 1]; };

    if (!has(1))
        return true;
    takeCheckState(line(1), settings.startAtLogin);
    if (!has(2))
        return true;
    // Loading only closes panes; they start open.
    if (fieldInteger(line(2)) == 0)
        settings.schedulePaneOpen = false;
    if (!has(3))
        return true;
    if (fieldInteger(line(3)) == 0)
        settings.diaryPaneOpen = false;
    if (!has(4))
        return true;
    settings.printOffsetVertical = textValue(offsetField(line(4)));
    if (!has(5))
        return true;
    settings.printOffsetHorizontal = textValue(offsetField(line(5)));
    if (!has(6))
        return true;
    if (const int index = fieldInteger(line(6)); index >= 0 && index <= 8)
        settings.printColourIndex = index;
    if (!has(7))
        return true;
    if (!TextFields::firstField(line(7)).isEmpty())
        takeCheckState(line(7), settings.printDayHeads);
    if (!has(8))
        return true;
    if (!TextFields::firstField(line(8)).isEmpty()) {
        // A first weekday outside the week cannot be drawn; it means Sunday.
        const int weekStart = fieldInteger(line(8));
        settings.weekStart = weekStart >= 1 && weekStart <= 7 ? weekStart : 1;
    }
    if (!has(9))
        return true;
    if (fieldInteger(line(9)) == 0)
        settings.subPaneOpen = false;
    // The paper offsets are read as whole lines, not as fields.
    for (int paper = 0; paper < 4; ++paper) {
        const int lineT = 10 + 2 * paper;
        if (!has(lineT))
            return true;
        settings.paperTopOffsets[paper] = textValue(PrintOffset::millimetres(line(lineT)));
        if (!has(lineT + 1))
            return true;
        settings.paperLeftOffsets[paper] = textValue(PrintOffset::millimetres(line(lineT + 1)));
    }
    bool *const shown[] = {&settings.koyomi.rokuyo,       &settings.koyomi.lunar,
                           &settings.koyomi.seasons,      &settings.koyomi.era,
                           &settings.extras.earlierYears, &settings.extras.tomorrowNotice,
                           &settings.extras.eveningNotice};
    for (int i = 0; i < int(std::size(shown)); ++i) {
        if (!has(18 + i))
            return true;
        if (!TextFields::firstField(line(18 + i)).isEmpty())
            *shown[i] = fieldInteger(line(18 + i)) == 1;
    }
    if (has(25) && !TextFields::firstField(line(25)).isEmpty())
        settings.feedOn = fieldInteger(line(25)) != 0;
    return true;
}

QStringList tavoIniLines(const TavoSettings &settings)
{
    QStringList lines;
    lines << QString::number(settings.startAtLogin) << printed(settings.schedulePaneOpen)
          << printed(settings.diaryPaneOpen)
          << TextFields::printedNumber(PrintOffset::millimetres(settings.printOffsetVertical))
          << TextFields::printedNumber(PrintOffset::millimetres(settings.printOffsetHorizontal))
          << TextFields::printedNumber(settings.printColourIndex) << QString::number(settings.printDayHeads)
          << QString::number(settings.weekStart) << printed(settings.subPaneOpen);
    for (int paper = 0; paper < 4; ++paper) {
        lines << textValue(PrintOffset::millimetres(settings.paperTopOffsets[paper]));
        lines << textValue(PrintOffset::millimetres(settings.paperLeftOffsets[paper]));
    }
    // Off is an empty line, so a file that shows none of the old calendar is the file the Windows version writes.
    for (bool shown : {settings.koyomi.rokuyo, settings.koyomi.lunar, settings.koyomi.seasons, settings.koyomi.era,
                       settings.extras.earlierYears, settings.extras.tomorrowNotice, settings.extras.eveningNotice})
        lines << (shown ? u"1"_s : QString());
    // On is the empty line, so a file written before the feed existed means on, as it did then.
    lines << (settings.feedOn ? QString() : u"0"_s);
    for (int i = 0; i < kSpareIniLines; ++i)
        lines << QString();
    return lines;
}

bool writeTavoIni(const QString &path, const TavoSettings &settings, QString *error)
{
    return TextFile::writeLines(path, tavoIniLines(settings), error);
}

bool readPalette(const QString &path, PaletteWords &words, QString *error)
{
    const std::optional<QStringList> read = readSettingsLines(path, error);
    if (!read)
        return !QFileInfo::exists(path);
    if (read->isEmpty())
        return true;
    const QStringList &lines = *read;
    // The count is always written as 63; anything that is not an index from 0 to 63 is taken as that.
    const QString count = TextFields::firstField(lines[0]);
    int highest = kHighestCaption;
    if (hasLeadingNumber(count)) {
        const int number = TextFields::roundHalfEven(TextFields::leadingNumber(count));
        if (number >= 0 && number <= kHighestCaption)
            highest = number;
    }
    for (int i = 0; i <= highest && i + 1 < lines.size(); ++i)
        words[i] = FieldEscape::commasToPlain(lines[i + 1]);
    return true;
}

QStringList paletteLines(const PaletteWords &words)
{
    QStringList lines;
    lines << QString::number(kHighestCaption);
    for (const QString &word : words)
        lines << FieldEscape::commasToStored(word);
    for (int i = 0; i < kSparePaletteLines; ++i)
        lines << QString();
    return lines;
}

bool writePalette(const QString &path, const PaletteWords &words, QString *error)
{
    return TextFile::writeLines(path, paletteLines(words), error);
}

} // namespace SettingsFiles
