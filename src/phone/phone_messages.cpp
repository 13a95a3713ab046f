// SPDX-License-Identifier: MIT
#include "phone/phone_messages.h"

#include "i18n/translation_keys.h"
#include "records/stored_request.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Builds the JSON messages a phone's page receives and parses the ones it sends. Each builder
// fills a body and ends in encode(), which adds the type and the console's time, replacing any
// field of the same name in the body. The helpers for calls, texts and people give a snapshot and
// the smaller update messages the same shapes, so the page can read both alike. In the other
// direction pageSaid() turns text into a typed value or nothing.
QByteArray encode(const QString& type, qint64 nowMs, QJsonObject body = {}) {
    body.insert(QStringLiteral("type"), type);
    body.insert(QStringLiteral("now"), double(nowMs));
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

// Builds one card with the same fields for every call: a time that is missing or cannot be parsed
// becomes 0, with an empty clock, and a request that is not a stored one gets an empty requestKey.
// row.call must be set, as it is read at once.
QJsonObject callJson(const BoardCall& row, bool namesOwners) {
    const Cagri& call = *row.call;
    const std::optional<QDateTime> since = parseIsoDateTime(call.zaman());
    const std::optional<QDateTime> takenAt = parseIsoDateTime(call.takenAt());
    // The page names the three stored requests in its own language, as the console's cards do.
    const std::optional<QString> requestKey = storedRequestKey(call.istek());
    // "waiting" joins two cases, a close still pending on the row and a board state of
    // ClosingAsked. "console" stays in the card, but empty, when owners are not to be named. Times
    // go out as doubles, which hold present-day milliseconds exactly.
    return QJsonObject{
        {QStringLiteral("id"), row.key()},
        {QStringLiteral("table"), call.masaadi()},
        {QStringLiteral("request"), call.istek()},
        {QStringLiteral("requestKey"), requestKey.value_or(QString())},
        {QStringLiteral("since"), since ? double(since->toMSecsSinceEpoch()) : 0.0},
        {QStringLiteral("clock"), since ? since->toString(QStringLiteral("HH:mm")) : QString()},
        {QStringLiteral("count"), call.count()},
        {QStringLiteral("late"), row.lateSeconds},
        {QStringLiteral("console"), namesOwners ? row.owner : QString()},
        {QStringLiteral("waiting"), row.closePending || row.state == BoardState::ClosingAsked},
        {QStringLiteral("unconfirmed"), row.state == BoardState::NotConfirmed},
        {QStringLiteral("takenBy"), call.takenBy()},
        {QStringLiteral("takenSince"), takenAt ? double(takenAt->toMSecsSinceEpoch()) : 0.0},
        {QStringLiteral("alert"), alertLevelName(row.alert.level)},
        {QStringLiteral("noPhone"), row.alert.noPhone},
    };
}

// Each text is inserted under its key, so the hash's unordered iteration does not matter to the
// page.
QJsonObject textsJson(const QHash<QString, QString>& texts) {
    QJsonObject object;
    for (auto it = texts.constBegin(); it != texts.constEnd(); ++it)
        object.insert(it.key(), it.value());
    return object;
}

// "person" is null when personUid is empty, which keeps nobody signed in distinct from a member
// whose name is empty. "pin" is only the flag that one is asked for.
QJsonObject peopleJson(const phonemsg::PeopleState& people) {
    QJsonArray staff;
    for (const auto& member : people.staff)
        staff.append(QJsonObject{{QStringLiteral("uid"), member.uid},
                                 {QStringLiteral("name"), member.name},
                                 {QStringLiteral("pin"), member.pin}});
    return {{QStringLiteral("staff"), staff},
            {QStringLiteral("person"),
             people.personUid.isEmpty() ? QJsonValue(QJsonValue::Null)
                                        : QJsonObject{{QStringLiteral("uid"), people.personUid},
                                                      {QStringLiteral("name"), people.personName}}},
            {QStringLiteral("myTables"), QJsonArray::fromStringList(people.myTables)}};
}

// An array of objects rather than one object keyed by id, so the order of the pairs is kept.
QJsonArray alertsJson(const std::vector<std::pair<QString, AlertLevel>>& alerts) {
    QJsonArray list;
    for (const auto& [id, level] : alerts)
        list.append(QJsonObject{{QStringLiteral("id"), id},
                                {QStringLiteral("level"), alertLevelName(level)}});
    return list;
}

} // namespace

namespace phonemsg {

QByteArray snapshot(const std::vector<BoardCall>& calls, bool namesOwners, const PageState& state,
                    qint64 nowMs) {
    // Cards keep the order of `calls`, the order that a later "call" message's "at" refers to.
    QJsonArray cards;
    for (const BoardCall& row : calls)
        cards.append(callJson(row, namesOwners));
    // The top-level "late" is the page state's delay, while each card carries its own row's
    // lateSeconds; the two can differ.
    return encode(QStringLiteral("snapshot"), nowMs,
                  {{QStringLiteral("calls"), cards},
                   {QStringLiteral("late"), double(state.lateSeconds)},
                   {QStringLiteral("tables"), QJsonArray::fromStringList(state.tables)},
                   {QStringLiteral("locale"), state.locale},
                   {QStringLiteral("texts"), textsJson(state.texts)},
                   {QStringLiteral("token"), QString::fromLatin1(state.closeToken)},
                   {QStringLiteral("alerts"), alertsJson(state.alerts)},
                   {QStringLiteral("people"), peopleJson(state.people)}});
}

QByteArray call(const BoardCall& call, int at, bool namesOwners, qint64 nowMs) {
    return encode(
        QStringLiteral("call"), nowMs,
        {{QStringLiteral("call"), callJson(call, namesOwners)}, {QStringLiteral("at"), at}});
}

QByteArray closed(const QString& id, qint64 nowMs) {
    return encode(QStringLiteral("closed"), nowMs, {{QStringLiteral("id"), id}});
}

QByteArray late(qint64 lateSeconds, qint64 nowMs) {
    return encode(QStringLiteral("late"), nowMs, {{QStringLiteral("late"), double(lateSeconds)}});
}

// Uses the snapshot's field names, "locale" and "texts", and sends the whole set given, not the
// difference from the last one.
QByteArray texts(const QString& locale, const QHash<QString, QString>& texts, qint64 nowMs) {
    return encode(
        QStringLiteral("texts"), nowMs,
        {{QStringLiteral("locale"), locale}, {QStringLiteral("texts"), textsJson(texts)}});
}

// Has no body of its own: at time 1000 the message is {"now":1000,"type":"tick"}.
QByteArray tick(qint64 nowMs) {
    return encode(QStringLiteral("tick"), nowMs);
}

// Sends the whole people object again, in the shape the snapshot has, so a sign-out arrives as a
// null "person".
QByteArray people(const PeopleState& people, qint64 nowMs) {
    return encode(QStringLiteral("people"), nowMs,
                  {{QStringLiteral("people"), peopleJson(people)}});
}

QByteArray alert(const QString& id, AlertLevel level, bool spread, qint64 nowMs) {
    // Only a section's alert changes its name when spread: Section with spread gives "all",
    // Section without it keeps its own level name, and any other level keeps its name whatever
    // `spread` says.
    const QString name =
        spread && level == AlertLevel::Section ? QStringLiteral("all") : alertLevelName(level);
    return encode(QStringLiteral("alert"), nowMs,
                  {{QStringLiteral("id"), id}, {QStringLiteral("level"), name}});
}

std::optional<PageSaid> pageSaid(const QByteArray& text) {
    // Text that is not a JSON object yields an empty object here, so its type is an empty string
    // and it falls through to the nullopt below without a check of its own.
    const QJsonObject message = QJsonDocument::fromJson(text).object();
    const QString type = message.value(QStringLiteral("type")).toString();
    if (type == QLatin1String("here"))
        return PageSaid{PageSaid::Kind::Here, {}};
    if (type == QLatin1String("away"))
        return PageSaid{PageSaid::Kind::Away, {}};
    if (type != QLatin1String("have"))
        return std::nullopt;
    const QJsonValue ids = message.value(QStringLiteral("ids"));
    // A list over the cap refuses the whole message instead of being cut short: 64 ids pass, 65
    // give nothing. An empty list is accepted.
    if (!ids.isArray() || ids.toArray().size() > PageSaid::maxIds)
        return std::nullopt;
    PageSaid said{PageSaid::Kind::Have, {}};
    for (const QJsonValue& id : ids.toArray()) {
        // One id that is not a string drops the message, including the ids already collected.
        if (!id.isString())
            return std::nullopt;
        said.ids << id.toString();
    }
    return said;
}

const QStringList& pageTextKeys() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers.
    static const QStringList keys{
        trKey("phone_page_title"),
        trKey("phone_offline"),
        trKey("phone_no_calls"),
        trKey("close_call"),
        trKey("close_call_confirmation"),
        trKey("yes"),
        trKey("no"),
        trKey("phone_my_tables"),
        trKey("phone_all_tables"),
        trKey("phone_others"),
        trKey("phone_tap_sound"),
        trKey("phone_locked_note"),
        trKey("phone_close_failed"),
        trKey("close_waiting_for"),
        trKey("close_not_confirmed_by"),
        trKey("banner_close_owner_away"),
        trKey("banner_close_refused"),
        trKey("phone_paired_out"),
        trKey("phone_done"),
        trKey("phone_new_call_below"),
        trKey("phone_new_calls_below"),
        trKey("card_taken_by"),
        trKey("phone_take"),
        trKey("phone_take_failed"),
        trKey("banner_take_already_taken"),
        trKey("banner_take_owner_away"),
        trKey("banner_take_refused"),
        trKey("service"),
        trKey("bill"),
        trKey("call"),
        trKey("duration_seconds"),
        trKey("duration_minutes"),
        trKey("duration_over_hour"),
        trKey("phone_for_you"),
        trKey("phone_for_managers"),
        trKey("card_no_phone"),
        trKey("card_everyone_alerted"),
        trKey("phone_who"),
        trKey("phone_pin"),
        trKey("phone_sign_in"),
        trKey("phone_sign_out"),
        trKey("phone_pin_wrong"),
        trKey("phone_pin_too_many"),
        trKey("phone_my_sections"),
        trKey("cancel"),
    };
    return keys;
}

} // namespace phonemsg
