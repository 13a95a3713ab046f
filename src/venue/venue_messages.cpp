// SPDX-License-Identifier: MIT
#include "venue/venue_messages.h"

#include "staff/staff_rules.h"
#include "venue/venue_settings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace venuemsg {

namespace {

// Turns calls, requests, presence and staff rows into compact JSON and back. Encoders finish in
// write(), which adds the version; decoders begin with open(), which checks size, JSON and
// version, and then read through a Fields object. Fields remembers the first field that does not
// fit and returns a fallback in its place, so a decoder can read straight on and ask result() at
// the end. Until that answer is good, a value read may be a fallback and not what the sender
// wrote.
constexpr qsizetype maxTextLength = 200;
constexpr int maxCount = 1000000;
// A hundred days, 8640000 seconds, which an int holds with ease.
constexpr int maxLateSeconds = 100 * 24 * 3600;
constexpr int maxPresses = 1000;
constexpr int maxBeatMs = 3600 * 1000;

// Works on its own copy of the object, so adding "v" leaves the caller's as it was; a "v" already
// there would be replaced.
QByteArray write(QJsonObject object) {
    object.insert(QStringLiteral("v"), version);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

Result<QJsonObject> open(const QByteArray& payload) {
    // Measured before parsing, so an oversized payload costs no parse. Exactly 16384 bytes still
    // pass.
    if (payload.size() > maxMessageBytes)
        return Result<QJsonObject>::failure(
            QStringLiteral("%1 bayttan büyük").arg(maxMessageBytes));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(payload, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return Result<QJsonObject>::failure(QStringLiteral("JSON nesnesi değil"));
    const QJsonObject object = document.object();
    const QJsonValue v = object.value(QStringLiteral("v"));
    // JSON has one kind of number, read as a double: 1 and 1.0 both pass, the string "1" does not.
    if (!v.isDouble() || v.toDouble() != version)
        return Result<QJsonObject>::failure(QStringLiteral("bilinmeyen sürüm"));
    return object;
}

/** Reads fields of one object; the first that does not fit is the reason for refusing all. */
class Fields {
public:
    explicit Fields(const QJsonObject& object)
        : object_(object) {}

    // The form has to carry its own anchors, since hasMatch() is content with a match anywhere in
    // the text.
    QString text(const char* name, const QRegularExpression& form) {
        const QJsonValue value = object_.value(QLatin1String(name));
        const bool fits = value.isString() && form.match(value.toString()).hasMatch();
        return fits ? value.toString() : fail(name, QString());
    }
    // An empty text fits; a caller that needs more than that must check it itself. The length is
    // counted in UTF-16 units.
    QString text(const char* name) {
        const QJsonValue value = object_.value(QLatin1String(name));
        const bool fits = value.isString() && value.toString().size() <= maxTextLength;
        return fits ? value.toString() : fail(name, QString());
    }
    int number(const char* name, int low, int high) {
        const QJsonValue value = object_.value(QLatin1String(name));
        const double n = value.toDouble();
        const bool fits = value.isDouble() && n >= low && n <= high && n == double(qint64(n));
        return fits ? int(n) : fail(name, 0);
    }
    /** Whether a field that older consoles leave out is there. */
    bool has(const char* name) const { return object_.contains(QLatin1String(name)); }
    // All or nothing: one item of the wrong type or form refuses the whole list, and so does one
    // item more than `most`. An empty array fits.
    QStringList texts(const char* name, qsizetype most, const QRegularExpression& form) {
        const QJsonValue value = object_.value(QLatin1String(name));
        if (!value.isArray() || value.toArray().size() > most)
            return fail(name, QStringList());
        QStringList found;
        for (const QJsonValue& item : value.toArray()) {
            if (!item.isString() || !form.match(item.toString()).hasMatch())
                return fail(name, QStringList());
            found << item.toString();
        }
        return found;
    }
    bool flag(const char* name) {
        const QJsonValue value = object_.value(QLatin1String(name));
        return value.isBool() ? value.toBool() : fail(name, false);
    }
    // When text() has already failed, its empty fallback fails isTopicName() too; the second
    // fail() changes nothing, as the first reason is kept.
    QString consoleName(const char* name) {
        const QString value = text(name);
        return isTopicName(value) ? value : fail(name, QString());
    }

    // Hands the value on only if every read so far fitted. Call it after the last read: a later
    // failure would go unnoticed.
    template <typename T> Result<T> result(T value) const {
        if (!failed_.isEmpty())
            return Result<T>::failure(failed_);
        return value;
    }

private:
    // Keeps the first reason and ignores later ones, so the console is told of the field that
    // failed first in reading order.
    template <typename T> T fail(const char* name, T fallback) {
        if (failed_.isEmpty())
            failed_ = QStringLiteral("alan uygun değil: ") + QLatin1String(name);
        return fallback;
    }

    // A reference, not a copy: the object from open() must outlive this reader, as it does in the
    // decoders, where both are locals and the object is declared first.
    const QJsonObject& object_;
    QString failed_;
};

// Like the forms below, a static built on first use, so the pattern is not built again for each
// message.
const QRegularExpression& codeForm() {
    static const QRegularExpression form(QStringLiteral("^[0-9]{1,20}$"));
    return form;
}

const QRegularExpression& keyForm() {
    static const QRegularExpression form(QStringLiteral("^[01]{4}$"));
    return form;
}

const QRegularExpression& pressForm() {
    static const QRegularExpression form(QStringLiteral("^[A-Za-z0-9-]{1,64}$"));
    return form;
}

// The sender's part may be empty, as it is for a renew on the older topic that names no sender:
// "/a-1" fits, "a-1" without the slash does not.
const QRegularExpression& countedForm() {
    static const QRegularExpression form(
        QStringLiteral("^[A-Za-z0-9_.-]{0,64}/[A-Za-z0-9-]{1,64}$"));
    return form;
}

// The same form that a topic's uid level must have in venue_topics.cpp. Change both together, or
// rows accepted by one are refused by the other.
const QRegularExpression& uidForm() {
    static const QRegularExpression form(QStringLiteral("^[0-9a-f]{32}$"));
    return form;
}

// Without the option a dot stops at a line break, and a text with one in its middle would be
// refused.
const QRegularExpression& anyText() {
    static const QRegularExpression form(QStringLiteral("^.{0,200}$"),
                                         QRegularExpression::DotMatchesEverythingOption);
    return form;
}

// The part that members and sections share. readStamp() reads back "at", "by" and "removed"; the
// decoders read uid and name themselves.
QJsonObject stampFields(const QString& uid, const QString& name, const RowStamp& stamp) {
    return {{QStringLiteral("uid"), uid},
            {QStringLiteral("name"), name},
            {QStringLiteral("at"), stamp.changedAt},
            {QStringLiteral("by"), stamp.changedBy},
            {QStringLiteral("removed"), stamp.removed}};
}

// Takes the caller's reader by reference, so a bad stamp is recorded there and the caller's
// result() refuses the row.
RowStamp readStamp(Fields& fields) {
    RowStamp stamp;
    stamp.changedAt = fields.text("at");
    stamp.changedBy = fields.text("by");
    stamp.removed = fields.flag("removed");
    return stamp;
}

} // namespace

QByteArray encodeCallState(const Cagri& call, int lateSeconds, const QString& heardBy,
                           const QString& pressedAt, const QStringList& counted) {
    QJsonObject object{
        {QStringLiteral("code"), call.butonkodu()}, {QStringLiteral("key"), call.tus()},
        {QStringLiteral("table"), call.masaadi()},  {QStringLiteral("request"), call.istek()},
        {QStringLiteral("time"), call.zaman()},     {QStringLiteral("count"), call.count()},
        {QStringLiteral("late"), lateSeconds},      {QStringLiteral("heardBy"), heardBy}};
    if (!pressedAt.isEmpty())
        object.insert(QStringLiteral("pressedAt"), pressedAt);
    // The decoder refuses more than maxCounted ids, so only the newest, at the end, are sent: of
    // 20, mid(4) keeps the last 16. With 5 the start is -11, and mid() returns the whole list.
    if (!counted.isEmpty())
        object.insert(QStringLiteral("counted"),
                      QJsonArray::fromStringList(counted.mid(counted.size() - maxCounted)));
    if (call.isTaken()) {
        object.insert(QStringLiteral("takenBy"), call.takenBy());
        object.insert(QStringLiteral("takenAt"), call.takenAt());
    }
    return write(object);
}

Result<CallState> decodeCallState(const QByteArray& payload) {
    const Result<QJsonObject> object = open(payload);
    if (!object.ok())
        return Result<CallState>::failure(object.error());
    Fields fields(*object);
    const QString code = fields.text("code", codeForm());
    const QString key = fields.text("key", keyForm());
    const QString table = fields.text("table");
    const QString request = fields.text("request");
    const QString time = fields.text("time");
    // The count starts at 1, since an open call has had at least one press.
    const int count = fields.number("count", 1, maxCount);
    const int late = fields.number("late", 0, maxLateSeconds);
    const QString heardBy = fields.consoleName("heardBy");
    const QString pressedAt = fields.has("pressedAt") ? fields.text("pressedAt") : QString();
    const QStringList counted =
        fields.has("counted") ? fields.texts("counted", maxCounted, countedForm()) : QStringList();
    Cagri::Changes taken;
    // One of the two is enough to require both: the missing one fails in text(). They are thus set
    // together, which lets the check further down read takenAt once takenBy is set.
    if (fields.has("takenBy") || fields.has("takenAt")) {
        taken.takenBy = fields.text("takenBy");
        taken.takenAt = fields.text("takenAt");
    }
    // Asked with a dummy value, because the checks below and the call itself must not work on
    // fallbacks.
    if (Result<int> checked = fields.result(0); !checked.ok())
        return Result<CallState>::failure(checked.error());
    // text() looked only at type and length; whether it is a time is settled here.
    if (!parseIsoDateTime(time))
        return Result<CallState>::failure(QStringLiteral("alan uygun değil: time"));
    if (!pressedAt.isEmpty() && !parseIsoDateTime(pressedAt))
        return Result<CallState>::failure(QStringLiteral("alan uygun değil: pressedAt"));
    // A taker without a time (or one without a taker) is no take.
    if (taken.takenBy && (taken.takenBy->isEmpty() || !parseIsoDateTime(*taken.takenAt)))
        return Result<CallState>::failure(QStringLiteral("alan uygun değil: takenAt"));
    // The message has no field for the state, so a decoded call is always Active. The local name
    // hides the function open() from here on.
    const Cagri open(code, table, time, Durum::Active, key, request, QString(), QString(), count);
    return CallState{std::make_shared<const Cagri>(open.copyWith(taken)), late, heardBy, pressedAt,
                     counted};
}

// An empty person is left out, and decodeClose() gives an empty one for a missing field, so both
// sides agree on what it means.
QByteArray encodeClose(const QString& by, const QString& person) {
    QJsonObject object{{QStringLiteral("by"), by}};
    if (!person.isEmpty())
        object.insert(QStringLiteral("person"), person);
    return write(object);
}

Result<CloseRequest> decodeClose(const QByteArray& payload) {
    const Result<QJsonObject> object = open(payload);
    if (!object.ok())
        return Result<CloseRequest>::failure(object.error());
    Fields fields(*object);
    const QString by = fields.consoleName("by");
    const QString person = fields.has("person") ? fields.text("person") : QString();
    return fields.result(CloseRequest{by, person});
}

QByteArray encodeTake(const QString& by, const QString& person) {
    return write({{QStringLiteral("by"), by}, {QStringLiteral("person"), person}});
}

Result<TakeRequest> decodeTake(const QByteArray& payload) {
    const Result<QJsonObject> object = open(payload);
    if (!object.ok())
        return Result<TakeRequest>::failure(object.error());
    Fields fields(*object);
    TakeRequest request;
    request.by = fields.consoleName("by");
    request.person = fields.text("person");
    // Spaces alone pass text() but name nobody. A missing person also ends here, as its fallback
    // is empty, and is then the reason given even if `by` failed before it.
    if (request.person.trimmed().isEmpty())
        return Result<TakeRequest>::failure(QStringLiteral("alan uygun değil: person"));
    return fields.result(request);
}

QByteArray encodeRenew(const RenewRequest& request) {
    return write({{QStringLiteral("by"), request.by},
                  {QStringLiteral("presses"), request.presses},
                  {QStringLiteral("press"), request.press},
                  {QStringLiteral("carried"), request.carried}});
}

Result<RenewRequest> decodeRenew(const QByteArray& payload) {
    const Result<QJsonObject> object = open(payload);
    if (!object.ok())
        return Result<RenewRequest>::failure(object.error());
    Fields fields(*object);
    RenewRequest request;
    request.by = fields.consoleName("by");
    // Read before presses, whose lower bound depends on it: 0 presses pass when carried is true
    // and are refused when it is false.
    request.carried = fields.flag("carried");
    // Only a hand-over may ask for its confirmation alone, without a press.
    request.presses = fields.number("presses", request.carried ? 0 : 1, maxPresses);
    request.press = fields.text("press", pressForm());
    return fields.result(request);
}

QByteArray encodePresence(bool online, int beatMs) {
    QJsonObject object{
        {QStringLiteral("status"), online ? QStringLiteral("online") : QStringLiteral("offline")}};
    // Zero is never sent: the reader takes a missing beat as 0.
    if (beatMs > 0)
        object.insert(QStringLiteral("beat"), beatMs);
    return write(object);
}

Result<Presence> decodePresenceState(const QByteArray& payload) {
    const Result<QJsonObject> object = open(payload);
    if (!object.ok())
        return Result<Presence>::failure(object.error());
    // A missing status, or one that is not a string, reads as empty and is refused by the next
    // test.
    const QString status = object->value(QStringLiteral("status")).toString();
    if (status != QStringLiteral("online") && status != QStringLiteral("offline"))
        return Result<Presence>::failure(QStringLiteral("alan uygun değil: status"));
    Fields fields(*object);
    // A beat that is present must be at least 1; 0 can only come from its absence.
    const int beatMs = fields.has("beat") ? fields.number("beat", 1, maxBeatMs) : 0;
    return fields.result(Presence{status == QStringLiteral("online"), beatMs});
}

Result<bool> decodePresence(const QByteArray& payload) {
    // Reads the whole message, so a beat out of range refuses it even though only the status is
    // wanted.
    const Result<Presence> presence = decodePresenceState(payload);
    if (!presence.ok())
        return Result<bool>::failure(presence.error());
    return presence->online;
}

QByteArray encodeMember(const StaffMember& member) {
    QJsonObject object = stampFields(member.uid, member.name, member.stamp);
    object.insert(QStringLiteral("role"), roleWord(member.role));
    object.insert(QStringLiteral("salt"), member.pinSalt);
    object.insert(QStringLiteral("hash"), member.pinHash);
    return write(object);
}

// The fields' own forms are checked here; what a row may hold (names, times, the PIN hash's
// form, counts) is the staff directory's to check, for a row from anywhere.
Result<StaffMember> decodeMember(const QByteArray& payload) {
    const Result<QJsonObject> object = open(payload);
    if (!object.ok())
        return Result<StaffMember>::failure(object.error());
    Fields fields(*object);
    StaffMember member;
    member.uid = fields.text("uid", uidForm());
    member.name = fields.text("name");
    // A word readRole() does not take ends the decoding at once, so role is the reason given even
    // when uid or name failed before it.
    if (const QString role = fields.text("role"); !readRole(role, member.role))
        return Result<StaffMember>::failure(QStringLiteral("alan uygun değil: role"));
    member.pinSalt = fields.text("salt");
    member.pinHash = fields.text("hash");
    member.stamp = readStamp(fields);
    return fields.result(member);
}

QByteArray encodeSection(const Section& section) {
    QJsonObject object = stampFields(section.uid, section.name, section.stamp);
    object.insert(QStringLiteral("tables"), QJsonArray::fromStringList(section.tables));
    object.insert(QStringLiteral("cover"), QJsonArray::fromStringList(section.cover));
    object.insert(QStringLiteral("backup"), section.backupUid);
    return write(object);
}

Result<Section> decodeSection(const QByteArray& payload) {
    const Result<QJsonObject> object = open(payload);
    if (!object.ok())
        return Result<Section>::failure(object.error());
    Fields fields(*object);
    Section section;
    section.uid = fields.text("uid", uidForm());
    section.name = fields.text("name");
    // Tables are free text, while cover holds uids and is held to their form.
    section.tables = fields.texts("tables", staffrules::maxTables, anyText());
    section.cover = fields.texts("cover", staffrules::maxCover, uidForm());
    // Read as plain text so that an empty backup fits; uidForm() would refuse it.
    section.backupUid = fields.text("backup");
    section.stamp = readStamp(fields);
    return fields.result(section);
}

} // namespace venuemsg
