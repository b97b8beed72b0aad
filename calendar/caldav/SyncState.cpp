/*
 * Stores SyncState as one compact JSON object holding the two collection addresses, the last sync
 * time, items by UID, foreign events by path, and an array of taken UIDs; etags are written as
 * UTF-8 strings. load is lenient: when readAll gives nothing or the text is not a JSON object, the
 * result is an empty state, and any missing or mistyped key reads as an empty string, false or an
 * empty list. save rewrites the whole state each time through FileIo::writeAll and reports failure
 * through the returned bool and *error.
 */
#include "calendar/caldav/SyncState.h"

#include "common/FileIo.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

// Years of daily notes in two kinds, each with its text twice: far below this.
constexpr qint64 kMaxStateBytes = qint64{256} * 1024 * 1024;

// The content object has three string fields; contentOf reads back the same names.
QJsonObject contentJson(const DayEvent::Content &content)
{
    return {{u"summary"_s, content.summary},
            {u"description"_s, content.description},
            {u"categories"_s, content.categories}};
}

DayEvent::Content contentOf(const QJsonValue &value)
{
    // A missing or non-object value gives an empty object, so every field comes back as an empty
    // string.
    const QJsonObject o = value.toObject();
    return {o.value(u"summary"_s).toString(), o.value(u"description"_s).toString(),
            o.value(u"categories"_s).toString()};
}

} // namespace

QString SyncState::path(const QString &appDataFolder)
{
    return appDataFolder + u"/caldav-state.json"_s;
}

SyncState SyncState::load(const QString &file)
{
    SyncState state;
    const auto bytes = FileIo::readAll(file, kMaxStateBytes);
    if (!bytes)
        return state;
    // Malformed JSON gives a null document whose object() is empty, so every field below reads as
    // empty.
    const QJsonObject root = QJsonDocument::fromJson(*bytes).object();
    state.scheduleCollection = root.value(u"schedule"_s).toString();
    state.diaryCollection = root.value(u"diary"_s).toString();
    state.lastSync = root.value(u"lastSync"_s).toString();
    const QJsonObject items = root.value(u"items"_s).toObject();
    for (auto it = items.begin(); it != items.end(); ++it) {
        const QJsonObject o = it.value().toObject();
        Item item;
        item.href = o.value(u"href"_s).toString();
        item.etag = o.value(u"etag"_s).toString().toUtf8();
        item.published.stored = o.value(u"stored"_s).toString();
        item.published.content = contentOf(o.value(u"content"_s));
        // An absent key reads as false, so an item saved while not publishing loads with empty
        // sending fields.
        item.publishing = o.value(u"publishing"_s).toBool();
        item.sending = contentOf(o.value(u"sending"_s));
        item.sendingStored = o.value(u"sendingStored"_s).toString();
        state.items.insert(it.key(), item);
    }
    const QJsonObject foreign = root.value(u"foreign"_s).toObject();
    for (auto it = foreign.begin(); it != foreign.end(); ++it) {
        const QJsonObject o = it.value().toObject();
        state.foreign.insert(it.key(), {o.value(u"etag"_s).toString().toUtf8(), o.value(u"uid"_s).toString()});
    }
    for (const auto &uid : root.value(u"taken"_s).toArray())
        state.taken.insert(uid.toString());
    return state;
}

bool SyncState::save(const QString &file, QString *error) const
{
    QJsonObject itemsJson;
    for (auto it = this->items.cbegin(); it != this->items.cend(); ++it) {
        QJsonObject o{{u"href"_s, it->href},
                      {u"etag"_s, QString::fromUtf8(it->etag)},
                      {u"stored"_s, it->published.stored},
                      {u"content"_s, contentJson(it->published.content)}};
        // The in-flight fields are written only while an upload is pending, so a finished upload
        // leaves nothing behind in the file.
        if (it->publishing) {
            o.insert(u"publishing"_s, true);
            o.insert(u"sending"_s, contentJson(it->sending));
            o.insert(u"sendingStored"_s, it->sendingStored);
        }
        itemsJson.insert(it.key(), o);
    }
    QJsonObject foreignJson;
    for (auto it = this->foreign.cbegin(); it != this->foreign.cend(); ++it)
        foreignJson.insert(it.key(), QJsonObject{{u"etag"_s, QString::fromUtf8(it->etag)}, {u"uid"_s, it->uid}});
    QJsonArray takenJson;
    // QSet has no fixed order, so the array's order may differ between saves; load does not depend
    // on it.
    for (const QString &uid : this->taken)
        takenJson.append(uid);
    const QJsonObject root{{u"schedule"_s, scheduleCollection}, {u"diary"_s, diaryCollection},
                           {u"lastSync"_s, lastSync},           {u"items"_s, itemsJson},
                           {u"foreign"_s, foreignJson},         {u"taken"_s, takenJson}};
    return FileIo::writeAll(file, QJsonDocument(root).toJson(QJsonDocument::Compact), error);
}
