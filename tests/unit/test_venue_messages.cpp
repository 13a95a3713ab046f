// SPDX-License-Identifier: MIT
// What the consoles of a venue say to each other: topics, payloads and the names in them.
#include "records/call_change.h"
#include "venue/venue_messages.h"
#include "venue/venue_settings.h"
#include "venue/venue_topics.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <functional>

using Decoder = std::function<QString(const QByteArray&)>;
// Test data tables keep their cells by Qt meta-type, so the std::function is registered here for
// addColumn<Decoder> and QFETCH(Decoder, ...). The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Decoder)

namespace {

// Turns any Result into text that can be compared: the empty string for success, the error
// otherwise. A refusal row whose payload is wrongly accepted therefore fails with an empty string
// against its reason.
template <typename T> QString errorOf(const Result<T>& result) {
    return result.ok() ? QString() : result.error();
}

// The decoders return different Result types. Wrapping each one behind errorOf gives them a single
// signature, so one table can choose the decoder per row.
const Decoder callState = [](const QByteArray& p) { return errorOf(venuemsg::decodeCallState(p)); };
const Decoder closeRequest = [](const QByteArray& p) { return errorOf(venuemsg::decodeClose(p)); };
const Decoder renewRequest = [](const QByteArray& p) { return errorOf(venuemsg::decodeRenew(p)); };
const Decoder presence = [](const QByteArray& p) { return errorOf(venuemsg::decodePresence(p)); };
const Decoder takeRequest = [](const QByteArray& p) { return errorOf(venuemsg::decodeTake(p)); };

// The base that callWith() alters. It has to decode without error as it stands, or a refusal row
// could fail for a reason other than the field it changes. The optional fields pressedAt, counted,
// takenBy and takenAt are left out.
QJsonObject goodCall() {
    return {{"v", 1},
            {"code", "21"},
            {"key", "1000"},
            {"table", "Masa 21"},
            {"request", "Servis"},
            {"time", "2025-03-05T12:00:00.000"},
            {"count", 2},
            {"late", 60},
            {"heardBy", "bar"}};
}

/** A good call state with one field changed, or left out when `value` is undefined. */
QByteArray callWith(const char* field, const QJsonValue& value) {
    QJsonObject call = goodCall();
    if (value.isUndefined())
        call.remove(QLatin1String(field));
    else
        call.insert(QLatin1String(field), value);
    return QJsonDocument(call).toJson(QJsonDocument::Compact);
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per row and reads its cells with QFETCH, so column names and
// types must agree in both.
class TestVenueMessages : public QObject {
    Q_OBJECT

private slots:
    void aCallTravelsWhole() {
        // The quotes and Turkish letters in the table name must survive JSON escaping and UTF-8,
        // and the key 0100 must keep its leading zero, which a number would lose.
        const Cagri call("21", "Masa 21 \"Bahçe\"", "2025-03-05T12:00:00.000", Durum::Active,
                         "0100", "Çağrı", "", "", 3);
        const Result<venuemsg::CallState> back =
            venuemsg::decodeCallState(venuemsg::encodeCallState(call, 300, "terrace"));
        // A failed check returns from the slot, so the dereferences below are reached only with a
        // decoded call.
        QVERIFY2(back.ok(), qPrintable(back.error()));
        QCOMPARE(*back->call, call);
        QCOMPARE(back->lateSeconds, 300);
        QCOMPARE(back->heardBy, "terrace");
        // The id joins code, key and the time with its separators dropped: 21, 0100 and
        // 2025-03-05T12:00:00.000 give 21-0100-20250305120000000.
        QCOMPARE(callId(*back->call), "21-0100-20250305120000000");

        const venuemsg::RenewRequest renew{"bar", 2, "abc-7", true};
        const Result<venuemsg::RenewRequest> again =
            venuemsg::decodeRenew(venuemsg::encodeRenew(renew));
        QVERIFY(again.ok());
        QCOMPARE(again->by, "bar");
        QCOMPARE(again->presses, 2);
        QCOMPARE(again->press, "abc-7");
        QVERIFY(again->carried);
        // The result is dereferenced because false is the decoded value here, not a failure to
        // decode.
        QCOMPARE(*venuemsg::decodePresence(venuemsg::encodePresence(false)), false);
        QCOMPARE(venuemsg::decodePresenceState(venuemsg::encodePresence(true, 1500))->beatMs, 1500);

        // What newer consoles add travels too, and what older ones send still reads.
        const QStringList counted{"upstairs/abc-7", "/old-1"};
        // The second counted entry has nothing before its slash; that form must come back
        // unchanged as well.
        const auto full = venuemsg::decodeCallState(
            venuemsg::encodeCallState(call, 0, "bar", "2025-03-05T12:00:04.000", counted));
        QCOMPARE(full->pressedAt, "2025-03-05T12:00:04.000");
        QCOMPARE(full->counted, counted);
        // goodCall() has no pressedAt, so this is the plain good call. It shows both that the
        // field may be absent and that the base of the refusal rows is accepted.
        QVERIFY(venuemsg::decodeCallState(callWith("pressedAt", QJsonValue::Undefined)).ok());
        // An absent beat reads as 0, while a beat sent as 0 is refused in the table below. A
        // beatMs of 0 thus means that the sender gave none.
        QCOMPARE(venuemsg::decodePresenceState(R"({"v":1,"status":"online"})")->beatMs, 0);
        QCOMPARE(venuemsg::decodeClose(venuemsg::encodeClose("upstairs"))->by, "upstairs");
    }

    // Who took a call travels with it; a console that knows nothing of takes still reads the
    // call, since a reader takes the fields it knows and passes over the others.
    void whoTookACallTravelsAndOlderConsolesReadPastIt() {
        Cagri::Changes taken;
        taken.takenBy = QStringLiteral("Ayşe Yılmaz");
        taken.takenAt = QStringLiteral("2025-03-05T12:00:09.000");
        const Cagri untaken("21", "Masa 21", "2025-03-05T12:00:00.000", Durum::Active, "0100",
                            "Çağrı", "", "", 3);
        // copyWith() gives a new call and leaves untaken as it was, which the check on the untaken
        // state further down relies on.
        const Cagri call = untaken.copyWith(taken);
        const auto back = venuemsg::decodeCallState(venuemsg::encodeCallState(call, 60, "bar"));
        QVERIFY2(back.ok(), qPrintable(back.error()));
        QCOMPARE(*back->call, call);
        // An untaken call's state is the one older consoles always sent.
        QVERIFY(!venuemsg::encodeCallState(untaken, 60, "bar").contains("taken"));
        QVERIFY(venuemsg::decodeCallState(callWith("somethingNewer", "x")).ok());

        const auto take = venuemsg::decodeTake(venuemsg::encodeTake("upstairs", "Ayşe Yılmaz"));
        QVERIFY(take.ok());
        QCOMPARE(take->by, "upstairs");
        QCOMPARE(take->person, "Ayşe Yılmaz");
        // The person is an optional second argument of encodeClose(); the close in
        // aCallTravelsWhole goes without one.
        const auto close = venuemsg::decodeClose(venuemsg::encodeClose("upstairs", "Mehmet"));
        QCOMPARE(close->person, "Mehmet");
    }

    // Each row pairs a decoder with a payload and the exact error text expected, so a change to
    // the wording in the decoders has to be made here too.
    void whatIsNotUnderstoodWhollyIsRefused_data() {
        QTest::addColumn<Decoder>("decode");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QString>("reason");
        // A QString, not a literal, so that field + "count" joins text; two plain C strings cannot
        // be added.
        const QString field = "alan uygun değil: ";
        QTest::newRow("not JSON") << callState << QByteArray("{\"v\":1,") << "JSON nesnesi değil";
        QTest::newRow("an array") << closeRequest << QByteArray("[1]") << "JSON nesnesi değil";
        // The length is given because the data starts with a zero byte; without it the array would
        // end there and be empty.
        QTest::newRow("binary") << presence << QByteArray("\x00\xff\xfe", 3)
                                << "JSON nesnesi değil";
        QTest::newRow("no version")
            << closeRequest << QByteArray(R"({"by":"bar"})") << "bilinmeyen sürüm";
        QTest::newRow("version 2") << callState << callWith("v", 2) << "bilinmeyen sürüm";
        QTest::newRow("version as text")
            << presence << QByteArray(R"({"v":"1","status":"online"})") << "bilinmeyen sürüm";
        // The table name alone fills 16384 bytes, so the payload is over the limit. The name would
        // also be too long as a field, yet the expected reason is the size: that check has to come
        // before the fields.
        QTest::newRow("over 16 KiB")
            << callState << callWith("table", QString(16 * 1024, 'x')) << "16384 bayttan büyük";
        QTest::newRow("a field missing")
            << callState << callWith("count", QJsonValue::Undefined) << field + "count";
        QTest::newRow("a count of 0") << callState << callWith("count", 0) << field + "count";
        // A fraction is refused, not cut down to 1.
        QTest::newRow("a count with a fraction")
            << callState << callWith("count", 1.5) << field + "count";
        QTest::newRow("a count as text") << callState << callWith("count", "2") << field + "count";
        QTest::newRow("a key pattern of five")
            << callState << callWith("key", "10000") << field + "key";
        QTest::newRow("a code with letters")
            << callState << callWith("code", "2a") << field + "code";
        // Far below the 16 KiB limit, so the payload gets as far as the check of the field itself.
        QTest::newRow("a table name of 201 letters")
            << callState << callWith("table", QString(201, 'x')) << field + "table";
        QTest::newRow("a time that is not one")
            << callState << callWith("time", "yesterday") << field + "time";
        QTest::newRow("a console name with a slash")
            << closeRequest << QByteArray(R"({"v":1,"by":"bar/x"})") << field + "by";
        QTest::newRow("no press id")
            << renewRequest << QByteArray(R"({"v":1,"by":"bar","presses":1,"carried":false})")
            << field + "press";
        QTest::newRow("a thousand and one presses")
            << renewRequest
            << QByteArray(R"({"v":1,"by":"bar","presses":1001,"press":"a","carried":false})")
            << field + "presses";
        // Zero presses are refused here with carried false, and the error names presses, not
        // carried.
        QTest::newRow("no press outside a hand-over")
            << renewRequest
            << QByteArray(R"({"v":1,"by":"bar","presses":0,"press":"a","carried":false})")
            << field + "presses";
        // An optional field may be missing, but once present it must be well formed; a bad one is
        // not passed over like an unknown field.
        QTest::newRow("a press time that is not one")
            << callState << callWith("pressedAt", "soon") << field + "pressedAt";
        QTest::newRow("seventeen counted renews")
            << callState << callWith("counted", QJsonArray::fromStringList(QStringList(17, "a/b")))
            << field + "counted";
        QTest::newRow("a counted renew of another shape")
            << callState << callWith("counted", QJsonArray{"a b"}) << field + "counted";
        QTest::newRow("a beat of none")
            << presence << QByteArray(R"({"v":1,"status":"online","beat":0})") << field + "beat";
        // Taker and time go together: takenBy alone is refused, and the error names the missing
        // takenAt.
        QTest::newRow("a taker without a time")
            << callState << callWith("takenBy", "Ayşe") << field + "takenAt";
        // Written out in full because callWith() changes a single field, and this case needs both
        // takenBy and a bad takenAt.
        QTest::newRow("a take time that is not one")
            << callState
            << QByteArray(R"({"v":1,"code":"21","key":"1000","table":"T","request":"S",)"
                          R"("time":"2025-03-05T12:00:00.000","count":1,"late":0,)"
                          R"("heardBy":"bar","takenBy":"Ayşe","takenAt":"soon"})")
            << field + "takenAt";
        // A name of spaces alone counts as no name.
        QTest::newRow("a take by nobody")
            << takeRequest << QByteArray(R"({"v":1,"by":"upstairs","person":" "})")
            << field + "person";
        QTest::newRow("a take from a console of another name form")
            << takeRequest << QByteArray(R"({"v":1,"by":"up/stairs","person":"Ayşe"})")
            << field + "by";
        // An unknown status is an error and is not read as offline.
        QTest::newRow("a presence of neither")
            << presence << QByteArray(R"({"v":1,"status":"away"})") << field + "status";
    }
    void whatIsNotUnderstoodWhollyIsRefused() {
        QFETCH(Decoder, decode);
        QFETCH(QByteArray, payload);
        QFETCH(QString, reason);
        QCOMPARE(decode(payload), reason);
    }

    void topicsOfOtherShapesAreNotTaken_data() {
        QTest::addColumn<QString>("topic");
        QTest::addColumn<QString>("taken"); // kind/console/call, or "" when refused
        // For a call the third level is the console that owns it. There is no sender, so the
        // expected text ends in a slash.
        QTest::newRow("another console's call") << "bistro/calls/upstairs/21-1000-20250305120000000"
                                                << "call/upstairs/21-1000-20250305120000000/";
        // For close, renew and take the third level is the console addressed and the last one the
        // sender.
        QTest::newRow("a close for this console") << "bistro/close/bar/5-0001-1/upstairs"
                                                  << "close/bar/5-0001-1/upstairs";
        QTest::newRow("a press for this console") << "bistro/renew/bar/5-0001-1/upstairs"
                                                  << "renew/bar/5-0001-1/upstairs";
        QTest::newRow("a take for this console") << "bistro/take/bar/5-0001-1/upstairs"
                                                 << "take/bar/5-0001-1/upstairs";
        // A take must name its sender, unlike the close of an older console below, which is
        // accepted without one.
        QTest::newRow("a take without its sender") << "bistro/take/bar/5-0001-1"
                                                   << "";
        // The third level decides: bar is only the sender here, so the take is not for this
        // console.
        QTest::newRow("a take for another console") << "bistro/take/upstairs/5-0001-1/bar"
                                                    << "";
        QTest::newRow("a close of an older console: no sender") << "bistro/close/bar/5-0001-1"
                                                                << "close/bar/5-0001-1/";
        QTest::newRow("a sender with a space") << "bistro/renew/bar/5-0001-1/up stairs"
                                               << "";
        QTest::newRow("a level after the sender") << "bistro/close/bar/5-0001-1/upstairs/x"
                                                  << "";
        // A presence has neither call nor sender, which leaves two empty parts at the end.
        QTest::newRow("a presence") << "bistro/consoles/terrace"
                                    << "presence/terrace//";
        QTest::newRow("a close for another console") << "bistro/close/upstairs/5-0001-1"
                                                     << "";
        QTest::newRow("another venue") << "cafe/calls/upstairs/5-0001-1"
                                       << "";
        QTest::newRow("a call id of letters") << "bistro/calls/upstairs/abc"
                                              << "";
        // A call topic has no sender level, so a fifth level is refused even though a close may
        // have one.
        QTest::newRow("a level too many") << "bistro/calls/upstairs/5-0001-1/x"
                                          << "";
        QTest::newRow("a console name with a space") << "bistro/consoles/up stairs"
                                                     << "";
        QTest::newRow("an unknown kind") << "bistro/orders/bar/5-0001-1"
                                         << "";
    }
    void topicsOfOtherShapesAreNotTaken() {
        QFETCH(QString, topic);
        QFETCH(QString, taken);
        const VenueTopics topics("bistro", "bar");
        const std::optional<VenueTopics::Topic> parsed = topics.parse(topic);
        QString seen;
        if (parsed) {
            // Indexed by the numeric value of the kind, so the names must follow the order of the
            // enum, and a new kind needs its name added here.
            const char* kinds[] = {"call", "close", "renew", "presence", "take"};
            seen = QStringLiteral("%1/%2/%3/%4")
                       .arg(QLatin1String(kinds[int(parsed->kind)]), parsed->console,
                            parsed->callId, parsed->sender);
        }
        // A refused topic leaves seen null, which compares equal to the empty string in the table.
        QCOMPARE(seen, taken);
    }

    void namesAndAddressesAreChecked_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::newRow("name and port") << "broker.local:1884"
                                       << "broker.local" << 1884;
        // Without a port the default handed to parseHostPort() applies, 1883 in this test.
        QTest::newRow("name alone") << "10.0.0.5"
                                    << "10.0.0.5" << 1883;
        QTest::newRow("v6 in brackets") << "[::1]:8883"
                                        << "::1" << 8883;
        QTest::newRow("port 0") << "host:0"
                                << "" << 0;
        // One above 65535, the highest port 16 bits can hold.
        QTest::newRow("port too high") << "host:65536"
                                       << "" << 0;
        // Without brackets a second colon leaves it unclear where the host ends, so the text is
        // refused.
        QTest::newRow("two colons") << "a:b:1"
                                    << "" << 0;
        QTest::newRow("empty") << ""
                               << "" << 0;
    }
    void namesAndAddressesAreChecked() {
        QFETCH(QString, text);
        QFETCH(QString, host);
        QFETCH(int, port);
        const auto parsed = parseHostPort(text, 1883);
        // A refusal is mapped to an empty host and port 0. Port 0 is itself refused, so it cannot
        // be mistaken for a parsed one.
        QCOMPARE(parsed ? parsed->first : QString(), host);
        QCOMPARE(parsed ? parsed->second : 0, port);
        QVERIFY(isTopicName("bar-2_upstairs.1"));
        // A slash would split the name into two topic levels, + and # are MQTT wildcards, and
        // topics starting with $ are set apart for the broker. The empty name, a letter outside
        // ASCII and a name of 65 letters are refused too.
        for (const QString& bad :
             QStringList{"", "a/b", "a+", "#", "$SYS", "çay", QString(65, QLatin1Char('a'))})
            QVERIFY2(!isTopicName(bad), qPrintable(bad));
    }
};

// Runs the slots on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestVenueMessages)
#include "test_venue_messages.moc"
