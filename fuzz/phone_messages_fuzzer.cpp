// SPDX-License-Identifier: MIT
// libFuzzer target: the messages the phones' page reads from its WebSocket. What they carry
// comes from outside: table names and requests typed by staff or sent by another console
// (whose JSON may hold any UTF-16, lone surrogates too), times and counts read from the file.
// Every message must be one JSON object, valid UTF-8, of its type, that gives back the
// texts exactly as they were (a lone surrogate, which UTF-8 cannot carry, goes escaped).
#include "fuzz_input.h"
#include "quiet_console_log.h"

#include "phone/phone_messages.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using fuzzinput::require;

namespace {

/** A text of the input: UTF-8, or raw UTF-16 (any code units) when `utf16`. */
QString textOf(fuzzinput::Reader& input, bool utf16) {
    const QByteArray bytes = input.field();
    if (!utf16)
        return QString::fromUtf8(bytes);
    return QString(reinterpret_cast<const QChar*>(bytes.constData()), bytes.size() / 2);
}

/**
 * A text as Qt's JSON reader gives it back from a message of its own. It is not always the
 * text written: the reader takes a U+FEFF that begins a raw string for a byte-order mark and
 * drops it (a browser's reader keeps it), so the checks compare with this.
 */
QString asRead(const QString& text) {
    const QJsonObject alone{{QStringLiteral("t"), text}};
    return QJsonDocument::fromJson(QJsonDocument(alone).toJson(QJsonDocument::Compact))
        .object()
        .value(QStringLiteral("t"))
        .toString();
}

QStringList asRead(const QStringList& texts) {
    QStringList out;
    for (const QString& text : texts)
        out << asRead(text);
    return out;
}

QJsonObject read(const QByteArray& message, const char* type) {
    require(QString::fromUtf8(message).toUtf8() == message, "a message that is not UTF-8");
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(message, &error);
    require(error.error == QJsonParseError::NoError && document.isObject(),
            "a message that is not a JSON object");
    const QJsonObject object = document.object();
    require(object.value(QStringLiteral("type")).toString() == QLatin1String(type),
            "a message of the wrong type");
    return object;
}

void checkCard(const QJsonObject& card, const Cagri& call) {
    require(card.value(QStringLiteral("id")).toString() == callId(call), "a card's id changed");
    require(card.value(QStringLiteral("table")).toString() == asRead(call.masaadi()),
            "a card's table changed");
    require(card.value(QStringLiteral("request")).toString() == asRead(call.istek()),
            "a card's request changed");
    require(card.value(QStringLiteral("count")).toInt() == call.count(), "a card's count changed");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzinput::Reader input(data, size);
    const bool utf16 = input.byte() & 1;
    const int count = int(input.byte()) * 256 + input.byte();
    const qint64 now = qint64(input.byte()) << 32 | input.byte() << 16;
    const QString code = textOf(input, utf16);
    const QString table = textOf(input, utf16);
    const QString time = textOf(input, utf16);
    const QString key = textOf(input, utf16);
    const QString request = textOf(input, utf16);
    const auto call = std::make_shared<const Cagri>(code, table, time, Durum::Active, key, request,
                                                    QString(), QString(), count);

    const QJsonObject opened =
        read(*phonemsg::change({CallChange::Kind::Opened, call}, now), "call");
    checkCard(opened.value(QStringLiteral("call")).toObject(), *call);
    const QJsonObject closed =
        read(*phonemsg::change({CallChange::Kind::Closed, call}, now), "closed");
    require(closed.value(QStringLiteral("id")).toString() == callId(*call), "a closed id changed");

    phonemsg::PageState state;
    state.lateSeconds = count;
    state.locale = textOf(input, utf16);
    state.tables = {table, textOf(input, utf16)};
    state.texts.insert(textOf(input, utf16), textOf(input, utf16));
    state.closeToken = input.rest();
    const QJsonObject snapshot = read(phonemsg::snapshot({call}, state, now), "snapshot");
    const QJsonArray cards = snapshot.value(QStringLiteral("calls")).toArray();
    require(cards.size() == 1, "a snapshot without its call");
    checkCard(cards.first().toObject(), *call);
    require(snapshot.value(QStringLiteral("tables")).toVariant().toStringList() ==
                asRead(state.tables),
            "a snapshot's tables changed");
    require(snapshot.value(QStringLiteral("token")).toString() ==
                QString::fromLatin1(state.closeToken),
            "a snapshot's token changed");
    (void)read(phonemsg::texts(state.locale, state.texts, now), "texts");
    return 0;
}
