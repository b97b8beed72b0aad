// Writes a data folder of 100 years of dense notes (2000/01 to 2099/12) through the program's own month file
// writer: every day a schedule of several lines, a diary of a few hundred characters, some day settings.
// The same folder is written on every run.

#include "calendar/model/FieldEscape.h"
#include "calendar/model/MonthTables.h"
#include "common/TextFile.h"

#include <QDate>
#include <QDir>
#include <QStringList>

#include <cstdio>
#include <random>

using namespace Qt::StringLiterals;

namespace {

// Some appointments hold ASCII and full-width commas, colons and brackets, so the stored schedules
// are not all plain letters.
const QStringList kAppointments{
    u"会議（第3会議室）"_s, u"打ち合わせ、資料確認"_s, u"買い物：牛乳,卵,パン"_s,
    u"ジムで1時間"_s,       u"図書館に本を返す"_s,     u"美容院"_s,
    u"銀行振込"_s,          u"友人と昼食"_s,           u"プロジェクト定例"_s,
    u"Web会議 (Zoom)"_s,    u"出張準備，切符"_s,       u"ピアノ教室"_s,
    u"月次報告書の提出"_s,  u"家族で夕食"_s,           u"掃除と洗濯"_s,
    u"郵便局へ"_s,
};

// Diary sentences, drawn with repetition until each day's diary reaches its drawn length.
const QStringList kSentences{
    u"今日は朝から晴れていて、気持ちのよい一日だった。"_s,
    u"午前中は溜まっていたメールの返事を書き、昼過ぎに近所の公園を散歩した。"_s,
    u"夕方から雨が降り出したので、予定を変更して家で本を読んで過ごした。"_s,
    u"新しい企画について上司と話し合い、来週までに案をまとめることになった。"_s,
    u"駅前のパン屋で買ったクロワッサンがとてもおいしかった。"_s,
    u"久しぶりに実家に電話をして、母と三十分ほど話をした。"_s,
    u"電車が遅れて会社に着くのがぎりぎりになってしまった，反省。"_s,
    u"夜はカレーを作った。玉ねぎ,にんじん,じゃがいもを多めに入れた。"_s,
    u"庭の紫陽花が咲き始めていて、季節の移り変わりを感じる。"_s,
    u"明日は早起きしなければならないので、今日は早めに寝ることにする。"_s,
    u"会議が長引いて、昼食をとる時間がほとんどなかった。"_s,
    u"週末に読む本を三冊選んだ。どれも前から気になっていたものだ。"_s,
    u"体調が少し優れないので、温かいお茶を飲んで休んだ。"_s,
    u"Ａさんから旅行のお土産にお菓子をいただいた。"_s,
    u"部屋の模様替えをして、机の位置を窓際に移した。"_s,
};

// Each day setting is written with a digit from 0 to 6 between two 《 marks, for example "休み《3《".
const QStringList kSettings{u"誕生日"_s, u"記念日"_s, u"旅行"_s, u"休み"_s, u"締切"_s};

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_search_data FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    // A fixed seed makes the same sequence every run; all draws below take from it in order, so
    // adding or moving one changes every later day.
    std::mt19937 random(20001);
    // The index is random() modulo the list's size: 0 to 15 for the sixteen appointments.
    auto pick = [&](const QStringList &list) { return list.at(int(random() % list.size())); };
    qint64 days = 0;
    for (int year = 2000; year < 2100; ++year) {
        for (int month = 1; month <= 12; ++month) {
            MonthTables tables;
            const int last = QDate(year, month, 1).daysInMonth();
            for (int day = 1; day <= last; ++day) {
                QStringList schedule;
                // Two to four entries a day.
                const int entries = 2 + int(random() % 3);
                for (int i = 0; i < entries; ++i) {
                    // Hours 8 to 19, at :00 or :30; the hour has no leading zero, so 9 gives "9:30
                    // …".
                    const int hour = 8 + int(random() % 12);
                    // About one day in fifty has a dentist's appointment: the benchmark's rare keyword.
                    const QString what = random() % 100 < 2 && i == 0 ? u"歯医者"_s : pick(kAppointments);
                    schedule << u"%1:%2 %3"_s.arg(hour).arg(random() % 2 ? u"00"_s : u"30"_s, what);
                }
                QString diary;
                // The limit is drawn anew at each check, 250 to 399, so every diary reaches at
                // least 250 characters and stops at the first check whose limit its length has
                // reached.
                while (diary.size() < 250 + int(random() % 150))
                    diary += pick(kSentences);
                // Days fill slots 1 to the month's last day.
                tables.scheduleText[day] = FieldEscape::paneToStored(schedule.join(u'\n'));
                tables.diaryText[day] = FieldEscape::paneToStored(diary);
                // About one day in five gets a setting.
                if (random() % 5 == 0)
                    tables.dayMarkText[day] = pick(kSettings) + u"《"_s + QString::number(random() % 7) + u"《"_s;
                ++days;
            }
            const QString name = u"%1%2"_s.arg(year).arg(month, 2, 10, QLatin1Char('0'));
            QString error;
            // The name is the year and two-digit month, 2000 and 3 giving "200003"; the first
            // failed write ends the run, leaving the months already written.
            if (!TextFile::writeLines(folder + u'/' + name, MonthFile::toLines(tables), &error)) {
                std::fprintf(stderr, "%s\n", qPrintable(error));
                return 1;
            }
        }
    }
    std::printf("%lld days in 1200 month files written to %s\n", days, argv[1]);
    return 0;
}
