#include "calendar/core/MonthStore.h"

#include "calendar/core/FieldEscape.h"
#include "common/DateText.h"
#include "common/TextFile.h"
#include "platform/Prompt.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace {

const QString kDamaged = u"データファイルが破損しています"_s;
const QString kFromBackup = u"直近のバックアップファイルから読み込みます"_s;
const QString kSystemError = u"*** シ ス テ ム エ ラ ー で す ***"_s;
const QString kWriteFailed = u"データファイルを保存できませんでした"_s;

// Copies bytes through a temporary file, so a half-written copy never carries the real name.
bool copyWhole(const QString &from, const QString &to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError)
        return false;
    QSaveFile target(to);
    if (!target.open(QIODevice::WriteOnly))
        return false;
    target.write(bytes);
    return target.commit();
}

} // namespace

MonthStore::MonthStore(const QString &dataFolder, Prompt &prompt, const QString &messageTitle)
    : m_dataFolder(dataFolder), m_prompt(prompt), m_title(messageTitle)
{}

QString MonthStore::monthFile(const QString &key) const
{
    return m_dataFolder + u'/' + key;
}

QString MonthStore::monthBackup(const QString &key) const
{
    return m_dataFolder + u"/Bak/"_s + key;
}

void MonthStore::storePanes(const QString &schedulePane, const QString &diaryPane)
{
    if (MonthKey.isEmpty())
        return;
    tables.ScheduleText[ShownDay] = FieldEscape::paneToStored(schedulePane);
    tables.DiaryText[ShownDay] = FieldEscape::paneToStored(diaryPane);
}

QString MonthStore::schedulePane() const
{
    return FieldEscape::storedToPane(tables.ScheduleText[ShownDay]);
}

QString MonthStore::diaryPane() const
{
    return FieldEscape::storedToPane(tables.DiaryText[ShownDay]);
}

void MonthStore::selectDay(const QDate &date, const QString &schedulePane, const QString &diaryPane)
{
    const QString key = DateText::monthKey(date);
    storePanes(schedulePane, diaryPane);
    if (key != MonthKey) {
        if (!MonthKey.isEmpty())
            WriteMonth();
        MonthKey = key;
        m_damagedOnDisk = false;
        loadWithRecovery();
    }
    ShownDay = date.day();
}

void MonthStore::loadWithRecovery()
{
    if (LoadMonth())
        return;
    const QString backup = monthBackup(MonthKey);
    if (QFileInfo::exists(backup)) {
        m_prompt.tell(m_title, kDamaged + u"\n"_s + kFromBackup, BoxIcon::Warning);
        keepDamagedAside();
        const QString file = monthFile(MonthKey);
        if (!copyWhole(backup, file)) {
            m_damagedOnDisk = true;
            m_prompt.tell(m_title, kSystemError, BoxIcon::Error);
            return;
        }
        if (!LoadMonth()) {
            m_prompt.tell(m_title, kSystemError, BoxIcon::Error);
        }
    } else {
        m_prompt.tell(m_title, kDamaged, BoxIcon::Warning);
    }
}

void MonthStore::keepDamagedAside()
{
    m_damagedOnDisk = false;
    const QString file = monthFile(MonthKey);
    if (!QFileInfo::exists(file))
        return;
    const QString stamp = QDateTime::currentDateTime().toString(u"yyyyMMdd-HHmmss"_s);
    QString aside = m_dataFolder + u"/Bak/"_s + MonthKey + u"-damaged-"_s + stamp;
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = m_dataFolder + u"/Bak/"_s + MonthKey + u"-damaged-"_s + stamp + u"-"_s + QString::number(n);
    copyWhole(file, aside);
}

bool MonthStore::LoadMonth()
{
    const QString file = monthFile(MonthKey);
    if (!QFileInfo::exists(file)) {
        tables.clear();
        return true;
    }
    const auto lines = TextFile::readLines(file);
    if (!lines || !MonthFile::fromLines(*lines, tables)) {
        m_damagedOnDisk = true;
        return false;
    }
    const QString backup = monthBackup(MonthKey);
    QFile::remove(backup);
    copyWhole(file, backup);
    return true;
}

bool MonthStore::WriteMonth()
{
    if (MonthKey.isEmpty())
        return true;
    if (m_damagedOnDisk)
        keepDamagedAside();
    const QString file = monthFile(MonthKey);
    QString error;
    if (TextFile::writeLines(file, MonthFile::toLines(tables), &error))
        return true;
    m_prompt.tell(m_title, kWriteFailed + u"\n"_s + error, BoxIcon::Error);
    return false;
}
